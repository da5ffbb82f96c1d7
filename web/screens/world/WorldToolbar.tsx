/** The world's toolbar: where the player is, the connection, the lead, channel switching and the panel buttons. */
import type { StringPack } from "../../data/stringPack";
import type { ConnectionStatus, WorldSnapshot } from "../../net/worldSession";
import type { GuildOverview } from "../../protocol/guild";
import type { RpgState } from "../../protocol/rpg";
import type { SocialOverview } from "../../protocol/social";
import { ChannelSwitcher } from "./ChannelSwitcher";
import { LeadBadge } from "./LeadBadge";
import { PixelIcon, type HudIconKind } from "../../ui/PixelIcon";
import type { WorldViewIntents } from "./worldViewIntents";

export const starterLabMapId = "MAP_CORVIN_TOWN_PROFESSOR_HOLLINS_LAB";

export interface WorldToolbarProps {
  snapshot: WorldSnapshot;
  connectionStatus: ConnectionStatus;
  rpgState: RpgState | undefined;
  nativeRuntime: boolean;
  cacheReady: boolean;
  customStringPack: StringPack | undefined;
  socialOverview: SocialOverview | undefined;
  guildOverview: GuildOverview | undefined;
  intents: WorldViewIntents;
}

function connectionLabel(status: ConnectionStatus, snapshot: WorldSnapshot): { text: string; ok: boolean } {
  if (status === "connected") return { text: `${snapshot.channelId} 线 · 同图 ${snapshot.players.length}/60 人`, ok: true };
  if (status === "transferring") return { text: "无缝跨图切房中…", ok: false };
  return { text: "20s 闪断自动重连中…", ok: false };
}

const withCount = (label: string, count: number | undefined): string => (count ? `${label} (${count})` : label);

function ToolButton(props: { icon?: HudIconKind; onClick(): void; children: string }) {
  return (
    <button type="button" className="flex items-center gap-1 rounded bg-slate-800 px-2 py-1 hover:bg-slate-700" onClick={props.onClick}>
      {props.icon && <PixelIcon kind={props.icon} size={14} />}
      {props.children}
    </button>
  );
}

/** A label of fixed width, so the buttons after it keep their places; a longer text ends in "…" and shows whole as its tooltip. */
function FixedLabel(props: { className: string; text: string }) {
  return (
    <span title={props.text} className={`shrink-0 truncate ${props.className}`}>
      {props.text}
    </span>
  );
}

export function WorldToolbar(props: WorldToolbarProps) {
  const { snapshot, rpgState, intents } = props;
  const me = snapshot.localPlayer;
  const connection = connectionLabel(props.connectionStatus, snapshot);
  const gold = rpgState?.gold ?? me?.gold ?? 0;
  const others = Math.max(0, snapshot.players.length - 1);
  const guild = props.guildOverview?.guild;
  const guildLabel = withCount(guild ? `公会 [${guild.tag}]` : "公会 (G)", props.guildOverview?.incomingInvites.length);
  return (
    <nav aria-label="大世界工具栏" className="landscape-compact-toolbar flex flex-wrap items-center gap-2 rounded-lg bg-slate-900 p-2 text-sm text-slate-100">
      <FixedLabel className="w-48 font-semibold" text={`${snapshot.mapBundle.name["zh-Hans"]} (${me?.x ?? 0}, ${me?.y ?? 0})`} />
      <FixedLabel className={`w-40 ${connection.ok ? "text-emerald-300" : "text-amber-300"}`} text={connection.text} />
      <LeadBadge
        leadSpeciesId={me?.leadSpeciesId ?? 0}
        leadIsShiny={me?.leadIsShiny ?? false}
        nativeRuntime={props.nativeRuntime}
        cacheReady={props.cacheReady}
      />
      <ChannelSwitcher key={`${snapshot.mapId}-${snapshot.channelId}`} channelId={snapshot.channelId} onSwitchChannel={intents.onSwitchChannel} />
      {snapshot.mapId === starterLabMapId && <ToolButton onClick={intents.onOpenStarterPicker}>领取hollin博士御三家</ToolButton>}
      <ToolButton icon="party" onClick={() => intents.onOpenHub("party")}>{`队伍 (${rpgState?.party.length ?? 0}/6)`}</ToolButton>
      <ToolButton icon="bag" onClick={() => intents.onOpenHub("bag")}>{`背包 · ₽${gold}`}</ToolButton>
      {snapshot.mapId.endsWith("_MART") && (
        <ToolButton icon="coin" onClick={() => intents.onOpenHub("mart")}>
          友好商店
        </ToolButton>
      )}
      {snapshot.mapId.endsWith("_VARNOK_CENTER_1F") && (
        <ToolButton
          icon="pc"
          onClick={() => {
            intents.onOpenPcStorage();
            intents.onOpenHub("center_pc");
          }}
        >
          mireth恢复 / PC箱
        </ToolButton>
      )}
      <ToolButton icon="pvp" onClick={() => intents.onOpenHub("players_pvp")}>{`同屏切磋/观战 (${others})`}</ToolButton>
      <ToolButton icon="dex" onClick={intents.onOpenCreatureIndex}>
        图鉴 (N)
      </ToolButton>
      <ToolButton icon="trainer" onClick={intents.onOpenTrainerCard}>
        名片 (C)
      </ToolButton>
      <ToolButton icon="friends" onClick={intents.onOpenSocial}>
        {withCount("好友 (V)", props.socialOverview?.incomingRequests.length)}
      </ToolButton>
      <ToolButton icon="community" onClick={intents.onOpenGuild}>
        {guildLabel}
      </ToolButton>
      <ToolButton icon="settings" onClick={intents.onOpenSettings}>
        设置
      </ToolButton>
      {snapshot.devToolsEnabled && <ToolButton onClick={intents.onToggleDevRow}>DEV 跟随联调</ToolButton>}
      <ToolButton onClick={intents.onSimulateNetworkDrop}>模拟闪断</ToolButton>
      <ToolButton onClick={intents.onLeaveWorld}>存盘返回选角</ToolButton>
    </nav>
  );
}
