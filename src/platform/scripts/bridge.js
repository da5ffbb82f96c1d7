/*
 * Ferry shell bridge: injected into the application's pages before any page script runs.
 * Its presence on `window.__FERRY__` says that the page runs inside the native shell.
 *
 *   window.__FERRY__.invoke(cmd, args = {}) -> Promise<any>
 *       Calls a native command with an argument object; one answer per call. Resolves with the
 *       command's JSON answer, rejects with its error value (a JSON error object or a plain text
 *       from the shell, for example for an unknown command or a missing argument).
 *   window.__FERRY__.listen(event, handler) -> Promise<number>
 *       Subscribes to a native event; resolves with the listener id once registered. The handler
 *       receives { event, id, payload } with the event's JSON payload.
 *   window.__FERRY__.unlisten(id) -> Promise<void>
 *       Removes the listener at once; the promise settles when the shell has acknowledged it.
 *   window.__FERRY__.dialogOpen(options) -> Promise<string | null>
 *       The file-open dialog for one file: options { title?, filters?: [{ name, extensions }] }.
 *       Resolves with the chosen path, or null when the user cancels.
 *   window.__FERRY__.setFullscreen(fullscreen) -> Promise<void>
 *       Switches the current window into or out of full screen.
 *
 * The same API as a TypeScript declaration: src/platform/bridge-api.d.ts.
 */
(() => {
  "use strict";
  if (window.__FERRY__) return;
  const channel = window.webkit.messageHandlers.ferry;
  const listeners = new Map();
  let nextListenerId = 1;

  async function invoke(cmd, args = {}) {
    const reply = await channel.postMessage(JSON.stringify({ cmd: String(cmd), args }));
    const answer = JSON.parse(reply);
    if (answer.ok) return answer.value;
    throw answer.error;
  }

  async function listen(event, handler) {
    await invoke("plugin:event|listen", { event });
    const id = nextListenerId++;
    listeners.set(id, { event, handler });
    return id;
  }

  async function unlisten(id) {
    const listener = listeners.get(id);
    if (!listener) return;
    listeners.delete(id);
    await invoke("plugin:event|unlisten", { event: listener.event, eventId: id });
  }

  // Called by the shell for every event it emits to this page.
  function dispatch(event, payloadJson) {
    const payload = JSON.parse(payloadJson);
    for (const [id, listener] of listeners) {
      if (listener.event !== event) continue;
      try {
        listener.handler({ event, id, payload });
      } catch (error) {
        console.error(error);
      }
    }
  }

  const bridge = Object.freeze({
    invoke,
    listen,
    unlisten,
    dialogOpen: (options = {}) => invoke("plugin:dialog|open", { options }),
    setFullscreen: async (fullscreen) => {
      await invoke("plugin:window|set_fullscreen", { value: Boolean(fullscreen) });
    },
  });
  Object.defineProperty(window, "__FERRY__", { value: bridge, enumerable: false });
  Object.defineProperty(window, "__FERRY_DISPATCH__", { value: dispatch, enumerable: false });
})();
