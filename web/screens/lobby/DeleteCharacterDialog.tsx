/** The deletion dialog: the character's full name must be typed again. */
import { useEscapeGuard } from "../../overworld/escapeGuard";
import { ModalBackdrop } from "../../ui/ModalBackdrop";
import { closeOnOwnEscape } from "../../ui/ownEscape";
import type { Character } from "../../protocol/account";
import { dangerButton, secondaryButton } from "../../ui/FormField";
import { useRuleMessage } from "../../ui/ruleMessage";
import { deletionConfirmed } from "./lobbyRules";

export interface DeleteCharacterDialogProps {
  character: Character;
  confirmationText: string;
  deleting: boolean;
  onConfirmationChange(text: string): void;
  onConfirm(): void;
  onClose(): void;
}

export function DeleteCharacterDialog(props: DeleteCharacterDialogProps) {
  const { character } = props;
  const canConfirm = !props.deleting && deletionConfirmed(props.confirmationText, character);
  const ruled = useRuleMessage("请输入完整角色名以确认", props.confirmationText);
  // Escape closes the dialog and nothing else: with a preset that binds it, not the game menu too.
  useEscapeGuard(props.onClose);
  return (
    <ModalBackdrop className="z-40 p-4" onDismiss={props.onClose}>
      <form
        role="dialog"
        aria-modal="true"
        aria-labelledby="delete-character-heading"
        className="flex w-full max-w-md flex-col gap-3 rounded-lg border border-rose-800 bg-slate-900 p-5"
        onKeyDown={closeOnOwnEscape(props.onClose)}
        onSubmit={(event) => {
          event.preventDefault();
          if (canConfirm) props.onConfirm();
        }}
      >
        <h3 id="delete-character-heading" className="text-base font-semibold text-rose-200">
          永久删除角色确认
        </h3>
        <p className="text-sm leading-relaxed text-slate-300">
          此操作将永久删除角色 {character.name} 及其全部varnok、背包、图鉴与训练家名片，无法恢复。请输入完整角色名以确认：
        </p>
        <input
          aria-label="完整角色名"
          required
          autoFocus
          placeholder={character.name}
          value={props.confirmationText}
          onChange={(event) => props.onConfirmationChange(event.target.value)}
          {...ruled}
          className="rounded-md border border-slate-700 bg-slate-950 px-3 py-2 text-sm text-slate-100 placeholder:text-slate-500 focus:border-rose-500 focus:outline-none"
        />
        <div className="flex justify-end gap-2">
          <button type="button" className={secondaryButton} onClick={props.onClose}>
            取消
          </button>
          <button type="submit" className={dangerButton} disabled={!canConfirm}>
            {props.deleting ? "删除中..." : "确认永久删除"}
          </button>
        </div>
      </form>
    </ModalBackdrop>
  );
}
