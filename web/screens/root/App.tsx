/**
 * The root component: owns the long-lived state (in the hooks below), decides the first screen,
 * draws the page frame and routes between the ROM screens and the online route.
 */
import { useMemo, useState, useSyncExternalStore } from "react";
import { OverworldCanvas } from "../../overworld/OverworldCanvas";
import { mapBundleCache } from "../../net/mapBundleCache";
import { BattleOverlay } from "../../panels/battle/BattleOverlay";
import { themeClassName } from "../../settings/settingsEffects";
import { getAppConstants } from "./appConstants";
import type { AppScreen } from "./appScreen";
import { CachePanel } from "../wizard/CachePanel";
import { canvasIntents } from "./canvasIntents";
import { useFeedback } from "../../ui/feedback";
import { LobbyScreen } from "../lobby/LobbyScreen";
import { isNativeRuntime } from "../../shell/nativeBridge";
import { PageHeader } from "./PageHeader";
import { ErrorBanner, ErrorBannerSlot, HudHiddenButton, KickBanner, PreviewNotice, ToastNotice } from "./PageNotices";
import { RomWizard } from "../wizard/RomWizard";
import { SettingsModal } from "../settingsDialog/SettingsModal";
import { StringPackEditor } from "../settingsDialog/StringPackEditor";
import { useAccount } from "../lobby/useAccount";
import { useEndpointInForce } from "../lobby/useEndpointInForce";
import { useChatFeed } from "../chat/useChatFeed";
import { useChatDraft } from "../chat/useChatDraft";
import { useInputWiring } from "./useInputWiring";
import { useLobby } from "../lobby/useLobby";
import { useMapChannels } from "./useMapChannels";
import { usePanelFlags } from "../world/usePanelFlags";
import { useRomCache, type RomCache } from "./useRomCache";
import { useSettingsInForce } from "../settingsDialog/useSettingsInForce";
import { useSocialOverview } from "../world/useSocialOverview";
import { useVirtualControls } from "../world/useVirtualControls";
import { useWorldSession } from "../world/useWorldSession";
import { applyWorldExit } from "./worldExit";
import { WorldDialogs } from "../world/WorldDialogs";
import { WorldHub } from "../world/WorldHub";
import { WorldView } from "../world/WorldView";
import { worldViewIntents } from "../world/worldViewIntents";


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
  const account = useAccount(feedback.actions);
  const settings = useSettingsInForce({
    feedback: feedback.actions,
    setChatDnd: (dnd) => world.current()?.setChatDnd(dnd.enabled, dnd.autoReply),
  });
  const chat = useChatFeed(() => settings.latest().settings.chat.showChatBubbles);
  const chatDraft = useChatDraft();
  const world = useWorldSession({
    feedback: feedback.actions,
    chat: chat.sink,
    isFastText: () => settings.latest().qol.fastTextSkipMirethDialogue,
    stringPack: () => settings.latest().stringPack,
    onWorldClosed: (exit) =>
      applyWorldExit(exit, {
        closeWorldPanels: panels.closeWorldPanels,
        clearChat: chat.clear,
        clearChatDraft: chatDraft.clear,
        reloadAccount: account.reload,
        forgetAccount: account.forget,
        clearEndpointNotice: endpoint.clearNotice,
        showError: feedback.actions.showError,
      }),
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
  const mapChannels = useMapChannels(account.token, snapshot?.mapId, snapshot?.channelId);
  const worldIntents = worldViewIntents({
    session: world.current,
    panels,
    settings,
    virtual,
    triggerActionA: input.triggerActionA,
    leaveWorld: () => void world.leave(),
  });
  const canvasCallbacks = canvasIntents({
    session: world.current,
    snapshot: () => snapshot,
    isFastText: () => settings.latest().qol.fastTextSkipMirethDialogue,
    stringPack: () => settings.latest().stringPack,
    feedback: feedback.actions,
    panels,
  });
  const prefetchedMapBundles = useSyncExternalStore(subscribeMapBundles, mapBundleCount);

  const inWorld = snapshot !== undefined;
  const localCharacterId = world.world.snapshot?.localPlayer?.characterId || undefined;
  const social = useSocialOverview({ accessToken: account.token, characterId: localCharacterId, feedback: feedback.actions });
  const lobby = useLobby({
    account,
    world,
    endpoint,
    feedback: feedback.actions,
    inView: screen === "online_lobby" && !inWorld,
    chatDnd: () => settings.latest().settings.chat,
  });
  const hudHidden = inWorld && settings.settings.interface.hideGui;
  const cacheReady = romCache.state.manifest?.ready === true;
  const battle = inWorld ? world.world.battleState : undefined;
  const battleOverlay = battle && (
    <BattleOverlay
      battle={battle}
      nativeRuntime={nativeRuntime}
      cacheReady={cacheReady}
      fastText={settings.qol.fastTextSkipMirethDialogue}
      battleBackgroundEnabled={settings.settings.video.battleBackgroundEnabled}
      showDamagePercentageLevel={settings.settings.gameplay.showDamagePercentageLevel}
      fastBattleReplay={settings.settings.gameplay.fastBattleReplay}
      keybindings={settings.keybindings}
      customStringPack={settings.stringPack}
      onSendAction={(action) => world.current()?.sendBattleAction(action)}
      refusalCount={world.world.battleRefusals}
      onCloseOrLeave={() => void world.current()?.leaveBattleView()}
    />
  );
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
      {feedback.toast && (
        // over a battle the toast floats above the overlay, where the server's refusals must be read
        <div className={battle ? "fixed inset-x-3 top-3 z-50 mx-auto max-w-xl rounded-md bg-slate-950 shadow-lg" : "contents"}>
          <ToastNotice toast={feedback.toast} onClose={feedback.actions.clearToast} />
        </div>
      )}
      {inWorld ? (
        feedback.errorBanner !== undefined && <ErrorBanner text={feedback.errorBanner} />
      ) : (
        <ErrorBannerSlot text={feedback.errorBanner} />
      )}
      {screen === "rom_cache" && <RomScreen romCache={romCache} nativeRuntime={nativeRuntime} />}
      {screen === "online_lobby" && !snapshot && <LobbyScreen account={account} lobby={lobby} endpoint={endpoint} />}
      {screen === "online_lobby" && snapshot && (
        <WorldView
          snapshot={snapshot}
          connectionStatus={world.world.connectionStatus}
          rpgState={world.world.rpgState}
          mapChannels={mapChannels}
          accountRole={account.account?.role ?? "player"}
          nativeRuntime={nativeRuntime}
          cacheReady={cacheReady}
          settings={settings.settings}
          keybindings={settings.keybindings}
          qolPrefs={settings.qol}
          customStringPack={settings.stringPack}
          socialOverview={social.social}
          guildOverview={social.guild}
          feedItems={chat.feed.items}
          whisperTargetRequest={chat.whisperTargetRequest}
          lastCuedKey={chat.lastCuedKey}
          chatDraft={chatDraft.state}
          stringPackEditorRequestSeq={panels.stringPackEditorSeq}
          devRowOpen={panels.devRow}
          starterPickerOpen={panels.starterPicker}
          virtualRunHeld={virtual.runHeld}
          intents={worldIntents}
          canvas={
            <OverworldCanvas
              snapshot={snapshot}
              lastRejection={world.world.moveRejection}
              virtualDirectionHeld={virtual.direction}
              virtualRunHeld={virtual.runHeld}
              heldKeyboardMovement={input.heldMovement}
              autoSprint={settings.settings.gameplay.autoSprint}
              showSelfName={settings.settings.interface.showSelfName}
              showFpsCounter={settings.settings.video.showFpsCounter}
              virtualActionTriggerSeq={input.virtualActionSeq}
              latestNearbyBubble={chat.nearbyBubble}
              captureHandleRef={input.canvasHandle}
              {...canvasCallbacks}
            />
          }
          renderStringPackEditor={(open, onClose) => (
            <StringPackEditor
              open={open}
              customStringPack={settings.stringPack}
              onApplyCustomStringPack={settings.applyCustomStringPack}
              onClose={onClose}
            />
          )}
          overlays={
            <>
              <WorldHub
                world={world}
                panels={panels}
                social={social}
                accessToken={account.token}
                feedback={feedback.actions}
                onStartWhisperPlayer={chat.requestWhisper}
              />
              <WorldDialogs
                panels={panels}
                accessToken={account.token}
                characterId={localCharacterId}
                currentGold={world.world.rpgState?.gold}
                overviews={social}
                feedback={feedback.actions}
                onStartWhisper={chat.requestWhisper}
              />
              {battleOverlay}
            </>
          }
        />
      )}
      <SettingsModal
        open={panels.settings}
        settings={settings.settings}
        keybindings={settings.keybindings}
        nativeRuntime={nativeRuntime}
        cacheReady={cacheReady}
        serverHttpUrl={endpoint.endpoint.httpBaseUrl}
        customStringPack={settings.stringPack}
        socialPreferences={social.social?.preferences}
        onUpdateSocialPreferences={social.updateSocialPreferences}
        capturedKeyEvent={input.capturedKey}
        captureCancelSeq={input.captureCancelSeq}
        onApplySettings={settings.applySettings}
        onPreviewAudioSettings={settings.previewAudioSettings}
        onOpenStringPackEditor={() => {
          if (inWorld) panels.requestStringPackEditor();
          else feedback.actions.showToast("请先登录并进入velmora大世界地图后再打开字串包编辑器。", "info");
        }}
        onResetAllLocalCaches={settings.resetAllLocalCaches}
        onCapturingKeybindChange={input.setCapturing}
        onClose={() => panels.setSettings(false)}
      />
    </main>
  );
}
