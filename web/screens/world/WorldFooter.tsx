/** The footer under the world: key hints of the preset, the room's status and channels, a direction pad. */
import { keybindPresets, type KeybindPresetId } from "../../overworld/keybindings";
import type { ChannelOccupancy } from "../../protocol/world";
import { DirectionButton } from "./OnScreenControls";
import type { WorldViewIntents } from "./worldViewIntents";

export interface WorldFooterProps {
  presetId: KeybindPresetId;
  allowRunningOnMap: boolean;
  lastEventNote: string;
  mapChannels: readonly ChannelOccupancy[];
  virtualRunHeld: boolean;
  intents: Pick<WorldViewIntents, "onVirtualDirectionChange" | "onToggleVirtualRun">;
}

/** The hints name the preset's own keys, not the user's bindings. */
const presetHints: ReadonlyMap<KeybindPresetId, string> = new Map([
  ["varnmmo_classic", "↑↓←→ 移动 · Z 交互 · B 背包 · D 设置 · F11 截图 · F12 隐藏GUI"],
  ["wasd_modern", "WASD / ↑↓←→ 移动 · Z / Space 交互 · B 背包 · Esc 设置 · F11 截图 · F12 隐藏GUI"],
]);

const arrows = [
  { direction: "up", label: "↑" },
  { direction: "left", label: "←" },
  { direction: "down", label: "↓" },
  { direction: "right", label: "→" },
] as const;

export function WorldFooter(props: WorldFooterProps) {
  const preset = keybindPresets.find((candidate) => candidate.id === props.presetId);
  const channels = props.mapChannels.map((c) => ` ${c.channelId}线(${c.onlineCount}/${c.maxClients})`).join(" ·");
  return (
    <footer className="landscape-hide-in-world flex flex-col gap-1 text-xs text-slate-400">
      <p>
        {`当前预设：${preset?.labelZh ?? props.presetId} · ${presetHints.get(props.presetId) ?? ""}`}
        {props.allowRunningOnMap ? "（室外自动奔跑已就绪）" : "（室内禁止跑步）"}
      </p>
      <p>{`状态：${props.lastEventNote} · 活跃分线：${channels}`}</p>
      <div className="flex items-center gap-1">
        {arrows.map((arrow) => (
          <DirectionButton
            key={arrow.direction}
            direction={arrow.direction}
            label={arrow.label}
            className="size-8 rounded bg-slate-800 text-base text-slate-100 active:bg-sky-700"
            onDirectionChange={props.intents.onVirtualDirectionChange}
          >
            {arrow.label}
          </DirectionButton>
        ))}
        <button type="button" className="ml-2 rounded bg-slate-800 px-2 py-1 text-slate-100" onClick={props.intents.onToggleVirtualRun}>
          {`B 跑步 ${props.virtualRunHeld ? "ON" : "OFF"}`}
        </button>
      </div>
    </footer>
  );
}
