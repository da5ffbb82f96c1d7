/**
 * "复制名字" of the hub's player menu, carried out by the root component: the name goes to the
 * clipboard, and the toast says whether it got there. A refused or missing clipboard is no success.
 */

export interface CopyNameEffects {
  toast(text: string, tone: "success" | "warning"): void;
}

type ClipboardWriter = Pick<Clipboard, "writeText">;

const platformClipboard = (): ClipboardWriter | undefined =>
  typeof navigator === "undefined" ? undefined : navigator.clipboard;

export const copiedNameText = (name: string): string => `已复制玩家名称「${name}」`;
export const copyNameFailedText = (name: string): string => `无法写入剪贴板，请手动复制玩家名称「${name}」`;

/** Never throws: every outcome is a toast. */
export async function copyPlayerName(
  name: string,
  effects: CopyNameEffects,
  clipboard: ClipboardWriter | undefined = platformClipboard(),
): Promise<void> {
  try {
    if (clipboard === undefined) throw new Error("no clipboard");
    await clipboard.writeText(name);
  } catch {
    effects.toast(copyNameFailedText(name), "warning");
    return;
  }
  effects.toast(copiedNameText(name), "success");
}
