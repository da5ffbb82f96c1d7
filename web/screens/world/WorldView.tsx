/**
 * The world view: toolbar, developer row, starter picker, the canvas, the hotbar and the HUD, the
 * panels over the world, and the footer. Hiding the HUD keeps the canvas, the panels, the developer
 * row and the starter picker.
 */
import type { ReactNode, RefObject } from "react";
import type { StringPack } from "../../data/stringPack";
import type { ConnectionStatus, WorldSnapshot } from "../../net/worldSession";
import type { KeybindingConfig } from "../../overworld/keybindings";
import type { AccountRole } from "../../protocol/enums";
import type { GuildOverview } from "../../protocol/guild";
import type { RpgState } from "../../protocol/rpg";
import type { SocialOverview } from "../../protocol/social";
import type { ChannelOccupancy } from "../../protocol/world";
import type { ClientSettings, QolPrefs } from "../../settings/clientSettings";
import type { FeedItem } from "../chat/chatFeed";
import { HotbarStrip } from "./HotbarStrip";
import { StarterPicker } from "./StarterPicker";
import type { WhisperTargetRequest } from "../chat/useChatFeed";
import type { ChatDraftState } from "../chat/useChatDraft";
import { WorldDevRow } from "./WorldDevRow";
import { WorldFooter } from "./WorldFooter";
import { WorldHud } from "./WorldHud";
import { WorldToolbar } from "./WorldToolbar";
import type { WorldViewIntents } from "./worldViewIntents";

export interface WorldViewProps {
  snapshot: WorldSnapshot;
  connectionStatus: ConnectionStatus;
  rpgState: RpgState | undefined;
  mapChannels: readonly ChannelOccupancy[];
  accountRole: AccountRole;
  nativeRuntime: boolean;
  /** the cache manifest says "ready" */
  cacheReady: boolean;
  settings: ClientSettings;
  keybindings: KeybindingConfig;
  qolPrefs: QolPrefs;
  customStringPack: StringPack | undefined;
  socialOverview: SocialOverview | undefined;
  guildOverview: GuildOverview | undefined;
  feedItems: readonly FeedItem[];
  whisperTargetRequest: WhisperTargetRequest | undefined;
  /** the key that last played the chat's keyword cue */
  lastCuedKey: RefObject<string | undefined>;
  /** the chat composer's draft, kept across world entries */
  chatDraft?: ChatDraftState;
  stringPackEditorRequestSeq: number;
  devRowOpen: boolean;
  starterPickerOpen: boolean;
  virtualRunHeld: boolean;
  /** the overworld canvas */
  canvas?: ReactNode;
  /** the panels over the world, in this order: the hub panel, the four dialogs, the battle overlay */
  overlays?: ReactNode;
  /** the string-pack editor, mounted with the HUD so its draft lasts, and drawn while `open` */
  renderStringPackEditor?(open: boolean, onClose: () => void): ReactNode;
  intents: WorldViewIntents;
}

export function WorldView(props: WorldViewProps) {
  const { snapshot, settings, intents } = props;
  const hudShown = !settings.interface.hideGui;
  const hudOpacity = settings.interface.hudOpacity;
  const me = snapshot.localPlayer;
  const allowRunningOnMap = snapshot.mapBundle.allowRunning;
  return (
    <div className="flex flex-col gap-2">
      {hudShown && (
        <div style={{ opacity: hudOpacity }}>
          <WorldToolbar {...props} />
        </div>
      )}
      {snapshot.devToolsEnabled && props.devRowOpen && <WorldDevRow onDevSetLead={intents.onDevSetLead} />}
      {props.starterPickerOpen && (
        <StarterPicker
          nativeRuntime={props.nativeRuntime}
          cacheReady={props.cacheReady}
          onClaimStarter={intents.onClaimStarter}
          onClose={intents.onCloseStarterPicker}
        />
      )}
      <div className="grid gap-2 lg:grid-cols-[minmax(0,1fr)_27rem]">
        <div className="flex min-w-0 flex-col gap-2">
          {props.canvas}
          {hudShown && (
            <HotbarStrip
              slots={props.rpgState?.hotbarSlots ?? []}
              keybindings={props.keybindings}
              mobileSettings={settings.mobile}
              hudOpacity={hudOpacity}
              onTriggerSlot={intents.onTriggerHotbarSlot}
              onUnregisterSlot={intents.onUnregisterHotbarSlot}
            />
          )}
        </div>
        {hudShown && (
          <WorldHud
            {...props}
            {...intents}
            mapId={snapshot.mapId}
            localCharacterId={me?.characterId ?? ""}
            allowRunningOnMap={allowRunningOnMap}
            shinyCounter={props.rpgState?.shinyCounter}
            chatSettings={settings.chat}
            mobileSettings={settings.mobile}
            hudOpacity={hudOpacity}
            stringPackModalOpenExternalSeq={props.stringPackEditorRequestSeq}
          />
        )}
      </div>
      {props.overlays}
      {hudShown && (
        <WorldFooter
          presetId={props.keybindings.presetId}
          allowRunningOnMap={allowRunningOnMap}
          lastEventNote={snapshot.lastEventNote}
          mapChannels={props.mapChannels}
          virtualRunHeld={props.virtualRunHeld}
          intents={intents}
        />
      )}
    </div>
  );
}
