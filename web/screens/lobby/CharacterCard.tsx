/** One character of the account, with its enter and delete buttons. */
import { mapDisplayName } from "../../data/displayName";
import { formatPlayTime } from "../../panels/trainerCard/trainerCard";
import { speciesName } from "../../data/gameNames";
import type { Character } from "../../protocol/account";
import { primaryButton, secondaryButton } from "../../ui/FormField";

export interface CharacterCardProps {
  character: Character;
  /** holds the live session lease on the server */
  active: boolean;
  /** this character's entry runs */
  entering: boolean;
  /** any entry runs */
  anyEntering: boolean;
  deletable: boolean;
  onEnter(): void;
  onDelete(): void;
}

function leadLine(character: Character): string {
  const lead = character.leadVarnok;
  if (lead === null) return "空队伍（前往hollin研究所领取）";
  return `#${lead.speciesId} ${speciesName(lead.speciesId)} Lv.${lead.level}`;
}

export function CharacterCard(props: CharacterCardProps) {
  const { character } = props;
  const heading = `Slot ${character.slotIndex} · ${character.name}`;
  return (
    <article aria-label={heading} className="flex flex-col gap-2 rounded-lg border border-slate-800 bg-slate-900/70 p-4">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="text-sm font-semibold text-slate-100">{heading}</h3>
        <span className="rounded bg-slate-800 px-2 py-0.5 text-xs text-slate-300">
          {character.avatarPreset === "kesh_male" ? "kesh外观" : "ivra外观"}
        </span>
      </div>
      {props.active && (
        <p className="text-xs text-amber-300">该角色当前持有活跃会话租约（进入将原子存盘并顶下旧窗口）</p>
      )}
      <ul className="flex flex-col gap-1 text-xs text-slate-300">
        <li>起始地区：velmora（Velmora） · 宿敌：{character.rivalName}</li>
        <li>
          位置：{mapDisplayName(character.mapId)} ({character.x}, {character.y})
        </li>
        <li>
          金币：¥{character.gold} · 时长：{formatPlayTime(character.playTimeSeconds)}
        </li>
        <li>
          徽章：{character.badgeCount}/8 · 图鉴：已拥 {character.varndexCaughtCount} / 已遇 {character.varndexSeenCount}
        </li>
        <li>队首：{leadLine(character)}</li>
      </ul>
      <div className="mt-1 flex flex-wrap gap-2">
        <button type="button" className={primaryButton} disabled={props.anyEntering} onClick={props.onEnter}>
          {props.entering ? "正在定线进图…" : "进入velmora大世界"}
        </button>
        <button type="button" className={secondaryButton} disabled={!props.deletable} onClick={props.onDelete}>
          删除
        </button>
      </div>
    </article>
  );
}
