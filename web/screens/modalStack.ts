/** The stack of open modals that the input manager routes keys by; the last entry is the top. */

export type ModalKind = "battle" | "rpg_panel" | "dialog" | "settings";

/** What is open; the stack follows from these, so it never disagrees with what is shown. */
export interface OpenModals {
  battle: boolean;
  hubPanel: boolean;
  /** the creature index, the trainer card, the social panel or the guild panel */
  restPanel: boolean;
  starterPicker: boolean;
  settings: boolean;
}

const stackOrder: readonly (readonly [keyof OpenModals, ModalKind])[] = [
  ["battle", "battle"],
  ["hubPanel", "rpg_panel"],
  ["restPanel", "rpg_panel"],
  ["starterPicker", "dialog"],
  ["settings", "settings"],
];

/** Bottom first. */
export function modalStackOf(open: OpenModals): readonly ModalKind[] {
  return stackOrder.filter(([flag]) => open[flag]).map(([, kind]) => kind);
}

export function topModal(stack: readonly ModalKind[]): ModalKind | undefined {
  return stack.at(-1);
}
