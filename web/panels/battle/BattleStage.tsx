/** The upper half of the battle overlay's body: both sides with sprites and cards, then the event log. */
import { useEffect, useRef } from "react";
import type { BattleState } from "../../protocol/battle";
import { PixelIcon } from "../../ui/PixelIcon";
import { battleSides, damageChip, ownActiveMember, showsDamagePercent, statusChip, type DamageChip, type SideView } from "./battleDisplay";
import { BattleSpriteSlot } from "./BattleSpriteSlot";
import { genderMark } from "../../data/gameNames";
import { HpBar } from "../../ui/HpBar";

interface SideCardProps {
  view: SideView;
  own: boolean;
  hpText: string;
  chip: DamageChip | undefined;
}

function SideCard({ view, own, hpText, chip }: SideCardProps) {
  const active = view.active;
  const status = statusChip(active);
  const percent = active?.hpPercent ?? 0;
  return (
    <div
      data-testid={own ? "own-side-card" : "foe-side-card"}
      className="w-64 rounded-xl border border-slate-600/70 bg-slate-900/85 px-3 py-2 shadow-lg backdrop-blur"
    >
      <div className="flex items-center gap-1.5">
        <span className="truncate font-semibold text-slate-50">{active?.displayName ?? "---"}</span>
        {active?.isShiny ? <span className="text-amber-300">{own ? "★" : "★闪光"}</span> : null}
        {active ? <span className="text-sky-300">{genderMark(active.gender)}</span> : null}
        {status ? (
          <span data-testid="status-chip" className={`inline-flex items-center gap-0.5 rounded px-1.5 text-xs ${status.bg}`}>
            <PixelIcon kind={status.icon} size={11} />
            {status.text}
          </span>
        ) : null}
        <span className="ml-auto font-mono text-sm text-slate-300">{`Lv.${active?.level ?? "--"}`}</span>
      </div>
      <HpBar percent={percent} className="mt-1.5 h-2" />
      <div className="mt-1 flex items-center justify-between text-xs">
        <span className="font-mono text-slate-200">{hpText}</span>
        {chip ? (
          <span
            data-testid="damage-chip"
            className={`rounded px-1.5 font-mono ${chip.tone === "rose" ? "bg-rose-600/80 text-rose-50" : "bg-emerald-600/80 text-emerald-50"}`}
          >
            {chip.text}
          </span>
        ) : null}
      </div>
      <div className="mt-0.5 truncate text-xs text-slate-400">{`${view.name} (${view.remaining}/${view.total})`}</div>
    </div>
  );
}

export interface BattleStageProps {
  shown: BattleState;
  nativeRuntime: boolean;
  cacheReady: boolean;
  showDamagePercentageLevel: number;
  battleBackgroundEnabled: boolean;
}

export function BattleStage({ shown, nativeRuntime, cacheReady, showDamagePercentageLevel, battleBackgroundEnabled }: BattleStageProps) {
  const { own, foe } = battleSides(shown);
  const member = ownActiveMember(shown);
  const chips = showsDamagePercent(showDamagePercentageLevel, shown.kind);
  const chipOf = (view: SideView) => (chips ? damageChip(shown.lastTurnDamageEvents, view.side) : undefined);
  const background = battleBackgroundEnabled
    ? "bg-gradient-to-b from-sky-900 via-emerald-900/80 to-emerald-950"
    : "bg-slate-950";
  return (
    <div
      data-testid="battle-stage"
      className={`landscape-compact-battle-stage relative grid h-60 grid-rows-2 rounded-xl px-6 py-3 ${background}`}
    >
      <div className="flex items-start justify-end gap-6">
        <SideCard view={foe} own={false} hpText={`HP ${foe.active?.hpPercent ?? 0}%`} chip={chipOf(foe)} />
        <BattleSpriteSlot monster={foe.active} orientation="front" nativeRuntime={nativeRuntime} cacheReady={cacheReady} />
      </div>
      <div className="flex items-end justify-start gap-6">
        <BattleSpriteSlot monster={own.active} orientation="back" nativeRuntime={nativeRuntime} cacheReady={cacheReady} />
        <SideCard
          view={own}
          own
          hpText={member ? `HP ${member.currentHp} / ${member.maxHp}` : `HP ${own.active?.hpPercent ?? 0}%`}
          chip={chipOf(own)}
        />
      </div>
    </div>
  );
}

/** The server decides how long the log is; drawing only its newest lines keeps the cost bounded. */
export const battleLogLineBound = 1_000;

/**
 * The narration of the battle; follows its end whenever lines are added. Lines have one fixed
 * height and the list holds four of them, so the newest lines show uncut at the end.
 */
export function BattleEventLog({ lines, fastText }: { lines: readonly string[]; fastText: boolean }) {
  const list = useRef<HTMLOListElement>(null);
  // the whole log's length: past the bound the drawn count stays while lines still arrive
  const count = lines.length;
  const drawnFrom = Math.max(0, count - battleLogLineBound);
  useEffect(() => {
    const element = list.current;
    if (count > 0 && element !== null && typeof element.scrollTo === "function") {
      element.scrollTo({ top: element.scrollHeight, behavior: fastText ? "instant" : "smooth" });
    }
  }, [count, fastText]);
  return (
    // the frame carries the inset: a scrolling box would show part of a line in its own padding
    <div className="landscape-compact-battle-log rounded-xl border border-slate-700 bg-slate-950/80 px-3 py-2">
      <ol ref={list} aria-label="战斗记录" className="h-20 overflow-y-auto text-sm leading-5 text-slate-200">
        {lines.slice(drawnFrom).map((line, index) => (
          <li key={drawnFrom + index}>{line}</li>
        ))}
      </ol>
    </div>
  );
}
