/** A party member wants a fifth move: forget one of its moves for it, or give it up. Stays until the server resolves it. */
import type { MoveLearnDecision } from "../../protocol/rpg";
import type { PendingMoveLearn } from "./hubRules";
import type { RpgHubPanelProps } from "./hubTypes";
import { monsterName, moveName } from "../../data/gameNames";
import { HubButton } from "./hubUi";
import { answerSilenceLimitMs, useAwaitedAnswer } from "../../ui/useAwaitedAnswer";

export interface MoveLearnDialogProps extends Pick<RpgHubPanelProps, "onResolveMoveLearn"> {
  pending: PendingMoveLearn;
}

export function MoveLearnDialog({ pending: { member, moveId }, onResolveMoveLearn }: MoveLearnDialogProps) {
  const learned = moveName(moveId);
  // one decision per record: the next RPG state brings the member anew
  const answer = useAwaitedAnswer([member, moveId], answerSilenceLimitMs);
  const decide = (...decision: [MoveLearnDecision, number?]) => () =>
    answer.sendOnce(() => onResolveMoveLearn(member.id, moveId, ...decision));
  return (
    <div className="fixed inset-0 z-[70] flex items-center justify-center bg-slate-950/75 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-label="升级习得新招式！"
        className="w-full max-w-md rounded-2xl border border-indigo-400 bg-slate-900 p-4 text-slate-100 shadow-2xl"
      >
        <h3 className="mb-2 text-base font-semibold text-indigo-200">升级习得新招式！</h3>
        <p className="text-sm">
          {monsterName(member)} 想要学习新招式 「{learned}」，但已经记住了 4 个招式。请选择一个招式遗忘并替换，或放弃学习：
        </p>
        <fieldset disabled={answer.awaiting}>
          <div className="mt-3 grid grid-cols-2 gap-2">
            {member.moves.map((move, slot) => (
              <HubButton key={slot} onClick={decide("replace", slot)}>
                {moveName(move.moveId)} PP {move.currentPp}/{move.maxPp}
              </HubButton>
            ))}
          </div>
          <HubButton className="mt-3 w-full" onClick={decide("skip")}>
            放弃学习「{learned}」
          </HubButton>
        </fieldset>
      </div>
    </div>
  );
}
