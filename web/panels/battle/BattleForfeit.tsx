/** The forfeit button and its confirmation. */
import type { BattleKind } from "../../protocol/battle";
import type { ForfeitOffer } from "./battleChoices";
import { ModalBackdrop } from "../../ui/ModalBackdrop";
import { useEscapeGuard } from "../../overworld/escapeGuard";

export interface ForfeitButtonProps {
  offer: ForfeitOffer;
  /** the tab row titles the enabled button with its entry number, the wait line does not */
  place: "tabs" | "wait";
  onPress: () => void;
}

export function ForfeitButton({ offer, place, onPress }: ForfeitButtonProps) {
  const enabledTitle = place === "tabs" ? "投降此对战（词条 5116）" : "投降此对战";
  return (
    <button
      type="button"
      disabled={!offer.enabled}
      title={offer.enabled ? enabledTitle : "第 1 回合结束前无法投降（词条 5038）"}
      className="rounded-md border border-rose-500/60 bg-rose-900/40 px-3 py-1.5 text-sm text-rose-100 hover:bg-rose-800/60 disabled:cursor-not-allowed disabled:opacity-40"
      onClick={onPress}
    >
      {offer.enabled ? "投降此对战" : "投降（需第2回合）"}
    </button>
  );
}

const forfeitBodies: Readonly<Partial<Record<BattleKind, string>>> = {
  pvp_duel: "投降后本场 1v1 切磋将立即判定对手获胜。",
  trainer: "训练家对战投降将按战败处理，队伍恢复满状态并送回最近varnok中心。",
};

export interface ForfeitConfirmProps {
  kind: BattleKind;
  onConfirm: () => void;
  onCancel: () => void;
}

export function ForfeitConfirm({ kind, onConfirm, onCancel }: ForfeitConfirmProps) {
  useEscapeGuard(onCancel);
  return (
    <ModalBackdrop className="z-[70] p-4" onDismiss={onCancel}>
      <div
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="forfeit-confirm-title"
        className="w-full max-w-md space-y-3 rounded-2xl border border-rose-500/50 bg-slate-900 p-5 text-slate-100 shadow-2xl"
      >
        <h3 id="forfeit-confirm-title" className="text-lg font-bold text-rose-200">
          确认投降此对战？（词条 5039）
        </h3>
        <p className="text-sm text-slate-300">{forfeitBodies[kind]}</p>
        <div className="flex justify-end gap-2">
          <button type="button" className="rounded-md bg-slate-700 px-4 py-1.5 text-sm hover:bg-slate-600" onClick={onCancel}>
            继续战斗
          </button>
          <button type="button" className="rounded-md bg-rose-600 px-4 py-1.5 text-sm font-semibold text-white hover:bg-rose-500" onClick={onConfirm}>
            确认投降
          </button>
        </div>
      </div>
    </ModalBackdrop>
  );
}
