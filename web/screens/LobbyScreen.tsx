/** The online route. Its login, character and server-status forms arrive with the lobby itself. */
export function LobbyScreen() {
  return (
    <section aria-label="velmora大世界联机" className="rounded-lg border border-slate-800 bg-slate-900/70 p-4">
      <h2 className="text-sm font-semibold text-slate-100">velmora大世界联机</h2>
    </section>
  );
}
