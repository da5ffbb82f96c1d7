/** The stack of open modals that the input manager routes keys by; the last entry is the top. */

import type { ModalId } from "../../overworld/inputManager";

/** What is open; the stack follows from these, so it never disagrees with what is shown. */
export interface OpenModals {
  battle: boolean;
  hubPanel: boolean;
  /** the creature index, the trainer card, the social panel or the guild panel */
  restPanel: boolean;
  starterPicker: boolean;
  settings: boolean;
}

const stackOrder: readonly (readonly [keyof OpenModals, ModalId])[] = [
  ["battle", "battle"],
  ["hubPanel", "rpg_panel"],
  ["restPanel", "rpg_panel"],
  ["starterPicker", "dialog"],
  ["settings", "settings"],
];

/** Bottom first, as the input manager's setModalStack takes it. */
export function modalStackOf(open: OpenModals): readonly ModalId[] {
  return stackOrder.filter(([flag]) => open[flag]).map(([, id]) => id);
}
