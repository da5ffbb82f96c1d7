/** The end of a battle in place of the action area: outcome, capture, gold, badge, evolutions, replay and return. */
import type { BattleSettlement, BattleState } from "../../protocol/battle";
import { PixelIcon } from "../../ui/PixelIcon";
import { capturedDestination, evolutionLine, settlementHeadline, settlementIcon } from "./battleSettlement";
import { firstBadgeAwardText, firstGymBadgeFlag } from "../../data/firstGymBadge";

export interface BattleSettlementViewProps {
  battle: BattleState;
  settlement: BattleSettlement;
  frameCount: number;
  onOpenReplay: () => void;
  onCloseOrLeave: () => void;
}

export function BattleSettlementView({ battle, settlement, frameCount, onOpenReplay, onCloseOrLeave }: BattleSettlementViewProps) {
  return (
    <section aria-label="战斗结算" className="space-y-2 rounded-xl border border-amber-400/40 bg-slate-900/80 p-4">
      <h3 className="flex items-center gap-2 text-lg font-bold text-amber-200">
        <PixelIcon kind={settlementIcon(settlement.outcome)} size={20} />
        {settlementHeadline(settlement.outcome, battle)}
      </h3>
      <ul className="space-y-1 text-sm text-slate-200">
        {settlement.capturedVarnok !== null ? <li>{capturedDestination(settlement.capturedVarnok)}</li> : null}
        {settlement.goldAwarded > 0 ? <li>{`战利品奖金：+₽${settlement.goldAwarded}`}</li> : null}
        {settlement.badgeAwarded === firstGymBadgeFlag ? (
          <li className="flex items-center gap-1 text-amber-200">
            <PixelIcon kind="trophy" size={14} />
            {firstBadgeAwardText()}
          </li>
        ) : null}
        {settlement.evolutions.map((evolution) => (
          <li key={`${evolution.varnokId}-${evolution.toSpeciesId}`}>{evolutionLine(evolution)}</li>
        ))}
      </ul>
      <div className="flex flex-wrap gap-2 pt-1">
        {frameCount > 1 ? (
          <button type="button" className="rounded-md bg-slate-700 px-3 py-1.5 text-sm hover:bg-slate-600" onClick={onOpenReplay}>
            {`快速回放 (${frameCount} 帧)`}
          </button>
        ) : null}
        <button type="button" className="rounded-md bg-emerald-600 px-4 py-1.5 text-sm font-semibold text-white hover:bg-emerald-500" onClick={onCloseOrLeave}>
          确认并返回大世界
        </button>
      </div>
    </section>
  );
}
