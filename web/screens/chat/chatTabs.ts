/** Custom chat tabs: name rules and the edits the tab editor saves. */
import type { ChatChannel } from "../../protocol/chat";
import type { CustomChatTab } from "../../settings/clientSettings";
import { defaultChatTabs } from "./chatChannels";

/** What the stored settings accept: more tabs, or longer names (in UTF-16 units), would fail the save. */
export const maxCustomChatTabs = 8;
const maxTabNameLength = 16;

export const tabNameInvalidText = "选项卡名称无效（长度需为 1～16 个字符）。";
export const tabNameSpecialText = "选项卡名称包含非法特殊字符。";
export const tabChannelsMissingText = "请至少勾选 1 个显示频道。";
export const tabLimitText = `自定义选项卡最多 ${maxCustomChatTabs} 个。`;
export const tabNameTakenText = (name: string): string => `选项卡名称「${name}」已存在。`;

export function sanitizeTabName(text: string): string {
  return text
    .replace(/[\t\n\r]/g, " ")
    .replace(/[\u0000-\u001f\u007f]/g, "")
    .replace(/\s+/g, " ")
    .trim();
}

export type TabNameCheck = { ok: true; name: string } | { ok: false; message: string };

export function validateChatTabName(text: string, namesInUse: readonly string[]): TabNameCheck {
  const name = sanitizeTabName(text);
  // A name within 16 code points can still exceed 16 UTF-16 units (characters outside the BMP).
  if (name.length === 0 || [...name].length > maxTabNameLength || name.length > maxTabNameLength) {
    return { ok: false, message: tabNameInvalidText };
  }
  if (/[<>[\]{}\\/]/.test(name)) return { ok: false, message: tabNameSpecialText };
  const folded = name.toLowerCase();
  if (namesInUse.some((used) => used.trim().toLowerCase() === folded)) {
    return { ok: false, message: tabNameTakenText(name) };
  }
  return { ok: true, name };
}

export interface TabDraft {
  /** the tab being edited; none for a new tab */
  editingId: string | undefined;
  name: string;
  channels: readonly ChatChannel[];
}

export type TabSave = { ok: true; tabs: CustomChatTab[]; saved: CustomChatTab } | { ok: false; message: string };

/** The list with the draft saved in place (or appended with a new id), or the editor's refusal. */
export function saveCustomTab(tabs: readonly CustomChatTab[], draft: TabDraft, nowMs: number): TabSave {
  const namesInUse = [
    ...defaultChatTabs.map((tab) => tab.labelZh),
    ...tabs.filter((tab) => tab.id !== draft.editingId).map((tab) => tab.name),
  ];
  const check = validateChatTabName(draft.name, namesInUse);
  if (!check.ok) return check;
  if (draft.channels.length === 0) return { ok: false, message: tabChannelsMissingText };
  const channels = [...draft.channels];
  if (draft.editingId !== undefined && tabs.some((tab) => tab.id === draft.editingId)) {
    const saved = { id: draft.editingId, name: check.name, channels };
    return { ok: true, saved, tabs: tabs.map((tab) => (tab.id === draft.editingId ? saved : tab)) };
  }
  if (tabs.length >= maxCustomChatTabs) return { ok: false, message: tabLimitText };
  const saved = { id: `custom-${nowMs}`, name: check.name, channels };
  return { ok: true, saved, tabs: [...tabs, saved] };
}
