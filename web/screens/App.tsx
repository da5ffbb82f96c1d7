/**
 * The root component: owns the long-lived state (in the hooks below), decides the first screen,
 * draws the page frame and routes between the ROM screens and the online route.
 */
import { useMemo, useRef, useState } from "react";
import { enterWorld, type WorldSession, type WorldSnapshot } from "../net/worldSession";
import { getAppConstants } from "./appConstants";
import type { AppScreen } from "./appScreen";
import { CachePanel } from "./CachePanel";
import { useFeedback } from "./feedback";
import { LobbyScreen } from "./LobbyScreen";
import { isNativeRuntime } from "./nativeBridge";
import { PageHeader } from "./PageHeader";
import { ErrorBanner, PreviewNotice, ToastNotice } from "./PageNotices";
import { RomWizard } from "./RomWizard";
import { useAccount } from "./useAccount";
import { useEndpointInForce } from "./useEndpointInForce";
import { useLobby, type LobbyWorld } from "./useLobby";
import { useRomCache, type RomCache } from "./useRomCache";

function RomScreen(props: { romCache: RomCache; nativeRuntime: boolean }) {
  const { state } = props.romCache;
  if (state.manifest) {
    return (
      <CachePanel
        manifest={state.manifest}
        cacheRootText={state.cacheRootText}
        previewSpecies={state.previewSpecies}
        previewShiny={state.previewShiny}
        onChangePreview={props.romCache.changePreview}
        onPlayCry={props.romCache.playCry}
        onClear={() => void props.romCache.clear()}
      />
    );
  }
  return (
    <RomWizard
      state={state}
      nativeRuntime={props.nativeRuntime}
      onSelectSlot={(slot) => void props.romCache.selectSlot(slot)}
      onBake={() => void props.romCache.bake()}
    />
  );
}

export function App() {
  const [constants] = useState(getAppConstants);
  const [nativeRuntime] = useState(isNativeRuntime);
  const [screen, setScreen] = useState<AppScreen>("rom_cache");
  const feedback = useFeedback();
  const routes = useMemo(
    () => ({ openLobby: () => setScreen("online_lobby"), openRomScreen: () => setScreen("rom_cache") }),
    [],
  );
  const romCache = useRomCache(feedback.actions, routes);
  const endpoint = useEndpointInForce();
  const account = useAccount(feedback.actions);
  // Until the root's world control lands: one session, its snapshot, nothing else.
  const sessionRef = useRef<WorldSession | undefined>(undefined);
  const [snapshot, setSnapshot] = useState<WorldSnapshot | undefined>(undefined);
  const world: LobbyWorld = {
    enter: async (options) => {
      await sessionRef.current?.logout().catch(() => undefined);
      sessionRef.current = undefined;
      sessionRef.current = await enterWorld({
        ...options,
        callbacks: {
          onSnapshotChange: setSnapshot,
          onConnectionStatusChange: () => undefined,
          onMoveRejected: () => undefined,
          onToastMessage: feedback.actions.showToast,
          onDisconnected: () => setSnapshot(undefined),
          onKickedByDuplicateLogin: () => setSnapshot(undefined),
        },
      });
    },
    current: () => sessionRef.current,
    leave: async () => {
      await sessionRef.current?.logout().catch(() => undefined);
      sessionRef.current = undefined;
      setSnapshot(undefined);
    },
    clearKick: () => undefined,
  };
  const lobby = useLobby({
    account,
    world,
    endpoint,
    feedback: feedback.actions,
    inView: screen === "online_lobby" && snapshot === undefined,
    chatDnd: () => ({ dndEnabled: false, dndAutoReply: "" }),
  });

  return (
    <main className="mx-auto flex min-h-screen max-w-7xl flex-col gap-4 px-6 py-4">
      <PageHeader
        cacheProtocolVersion={constants.cacheProtocolVersion}
        goldenMapCount={constants.goldenMapCount}
        httpBaseUrl={endpoint.endpoint.httpBaseUrl}
        endpointOverrideStored={endpoint.overrideStored}
        screen={screen}
        manifestKnown={romCache.state.manifest !== undefined}
        onShowScreen={setScreen}
      />
      {!nativeRuntime && <PreviewNotice />}
      {feedback.toast && <ToastNotice toast={feedback.toast} onClose={feedback.actions.clearToast} />}
      {feedback.errorBanner !== undefined && <ErrorBanner text={feedback.errorBanner} />}
      {screen === "rom_cache" ? <RomScreen romCache={romCache} nativeRuntime={nativeRuntime} /> : snapshot === undefined ? (
        <LobbyScreen account={account} lobby={lobby} endpoint={endpoint} />
      ) : (
        <section aria-label="velmora大世界" />
      )}
    </main>
  );
}
