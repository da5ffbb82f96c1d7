/**
 * The root component: owns the long-lived state (in the hooks below), decides the first screen,
 * draws the page frame and routes between the ROM screens and the online route.
 */
import { useMemo, useState, useSyncExternalStore } from "react";
import { mapBundleCache } from "../net/mapBundleCache";
import { themeClassName } from "../settings/settingsEffects";
import { getAppConstants } from "./appConstants";
import type { AppScreen } from "./appScreen";
import { CachePanel } from "./CachePanel";
import { useFeedback } from "./feedback";
import { LobbyScreen } from "./LobbyScreen";
import { isNativeRuntime } from "./nativeBridge";
import { PageHeader } from "./PageHeader";
import { ErrorBanner, HudHiddenButton, KickBanner, PreviewNotice, ToastNotice } from "./PageNotices";
import { RomWizard } from "./RomWizard";
import { useEndpointInForce } from "./useEndpointInForce";
import { useChatFeed } from "./useChatFeed";
import { useInputWiring } from "./useInputWiring";
import { useMapChannels } from "./useMapChannels";
import { usePanelFlags } from "./usePanelFlags";
import { useRomCache, type RomCache } from "./useRomCache";
import { useSettingsInForce } from "./useSettingsInForce";
import { useVirtualControls } from "./useVirtualControls";
import { useWorldSession } from "./useWorldSession";
import { WorldView } from "./WorldView";
import { worldViewIntents } from "./worldViewIntents";

const subscribeMapBundles = (listener: () => void) => mapBundleCache.subscribe(listener);
const mapBundleCount = () => mapBundleCache.size;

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
  const panels = usePanelFlags();
  const settings = useSettingsInForce({
    feedback: feedback.actions,
    setChatDnd: (dnd) => world.current()?.setChatDnd(dnd.enabled, dnd.autoReply),
  });
  const chat = useChatFeed(() => settings.latest().settings.chat.showChatBubbles);
  const world = useWorldSession({
    feedback: feedback.actions,
    chat: chat.sink,
    isFastText: () => settings.latest().qol.fastTextSkipMirethDialogue,
    stringPack: () => settings.latest().stringPack,
    onWorldClosed: panels.closeWorldPanels,
    onBattleStarted: () => {
      panels.setHubTab(undefined);
      panels.setStarterPicker(false);
    },
  });
  const input = useInputWiring({
    keybindings: settings.keybindings,
    panels,
    world,
    feedback: feedback.actions,
    toggleHideGui: settings.toggleHideGui,
  });
  const virtual = useVirtualControls();
  const snapshot = world.world.snapshot;
  const mapChannels = useMapChannels(undefined, snapshot?.mapId, snapshot?.channelId);
  const worldIntents = worldViewIntents({
    session: world.current,
    panels,
    settings,
    virtual,
    triggerActionA: input.triggerActionA,
    leaveWorld: () => {
      chat.clear();
      void world.leave();
    },
  });
  const prefetchedMapBundles = useSyncExternalStore(subscribeMapBundles, mapBundleCount);

  const inWorld = world.world.snapshot !== undefined;
  const hudHidden = inWorld && settings.settings.interface.hideGui;
  const pageClasses = [
    "mx-auto flex min-h-screen max-w-7xl flex-col gap-4 px-6 py-4",
    themeClassName(settings.settings.interface.themeTone),
    inWorld ? "landscape-compact-main" : undefined,
  ];
  return (
    <main className={pageClasses.filter(Boolean).join(" ")}>
      {hudHidden && <HudHiddenButton onShow={() => settings.toggleHideGui()} />}
      {!hudHidden && (
        <PageHeader
          cacheProtocolVersion={constants.cacheProtocolVersion}
          goldenMapCount={constants.goldenMapCount}
          httpBaseUrl={endpoint.endpoint.httpBaseUrl}
          endpointOverrideStored={endpoint.overrideStored}
          prefetchedMapBundles={prefetchedMapBundles}
          screen={screen}
          manifestKnown={romCache.state.manifest !== undefined}
          onShowScreen={setScreen}
          onOpenSettings={() => panels.setSettings(true)}
        />
      )}
      {!nativeRuntime && !inWorld && <PreviewNotice />}
      {world.world.kick && <KickBanner kick={world.world.kick} onDismiss={world.clearKick} />}
      {feedback.toast && <ToastNotice toast={feedback.toast} onClose={feedback.actions.clearToast} />}
      {feedback.errorBanner !== undefined && <ErrorBanner text={feedback.errorBanner} />}
      {screen === "rom_cache" && <RomScreen romCache={romCache} nativeRuntime={nativeRuntime} />}
      {screen === "online_lobby" && !snapshot && <LobbyScreen />}
      {screen === "online_lobby" && snapshot && (
        <WorldView
          snapshot={snapshot}
          connectionStatus={world.world.connectionStatus}
          rpgState={world.world.rpgState}
          mapChannels={mapChannels}
          accountRole="player"
          nativeRuntime={nativeRuntime}
          cacheReady={romCache.state.manifest?.ready === true}
          settings={settings.settings}
          keybindings={settings.keybindings}
          qolPrefs={settings.qol}
          customStringPack={settings.stringPack}
          socialOverview={undefined}
          guildOverview={undefined}
          feedItems={chat.feed.items}
          whisperTargetRequest={chat.whisperTargetRequest}
          stringPackEditorRequestSeq={panels.stringPackEditorSeq}
          devRowOpen={panels.devRow}
          starterPickerOpen={panels.starterPicker}
          virtualRunHeld={virtual.runHeld}
          intents={worldIntents}
        />
      )}
    </main>
  );
}
