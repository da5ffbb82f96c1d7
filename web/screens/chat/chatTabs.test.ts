import { describe, expect, it } from "vitest";
import { customChatTabSchema, type CustomChatTab } from "../../settings/clientSettings";
import {
  maxCustomChatTabs,
  sanitizeTabName,
  saveCustomTab,
  tabChannelsMissingText,
  tabLimitText,
  tabNameInvalidText,
  tabNameSpecialText,
  tabNameTakenText,
  validateChatTabName,
} from "./chatTabs";

describe("sanitizeTabName", () => {
  it.each([
    ["a\nb", "a b"],
    ["\t交易\r\n 频道 ", "交易 频道"],
    ["x\u0007y\u007fz", "xyz"],
    ["a    b", "a b"],
  ])("%j becomes %j", (input, expected) => expect(sanitizeTabName(input)).toBe(expected));
});

describe("validateChatTabName", () => {
  const inUse = ["本地", "全服", "交易", "私聊", "战斗", "MyTab"];
  it.each([
    { name: "", result: { ok: false, message: tabNameInvalidText } },
    { name: " \n ", result: { ok: false, message: tabNameInvalidText } },
    { name: "一二三四五六七八九十一二三四五六", result: { ok: true, name: "一二三四五六七八九十一二三四五六" } },
    { name: "一二三四五六七八九十一二三四五六七", result: { ok: false, message: tabNameInvalidText } },
    // nine code points but eighteen UTF-16 units: the stored settings would refuse it
    { name: "😀😀😀😀😀😀😀😀😀", result: { ok: false, message: tabNameInvalidText } },
    { name: "😀😀😀😀😀😀😀😀", result: { ok: true, name: "😀😀😀😀😀😀😀😀" } },
    { name: "a/b", result: { ok: false, message: tabNameSpecialText } },
    { name: "[队]", result: { ok: false, message: tabNameSpecialText } },
    { name: " 本地 ", result: { ok: false, message: tabNameTakenText("本地") } },
    { name: "mytab", result: { ok: false, message: tabNameTakenText("mytab") } },
    { name: "公会\n闲聊", result: { ok: true, name: "公会 闲聊" } },
  ])("$name", ({ name, result }) => expect(validateChatTabName(name, inUse)).toEqual(result));

  it("accepts only names the stored schema accepts", () => {
    for (const name of ["😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀", "一二三四五六七八九十一二三四五六"]) {
      const check = validateChatTabName(name, []);
      const stored = customChatTabSchema.safeParse({ id: "custom-1", name, channels: ["normal"] }).success;
      expect(check.ok).toBe(stored);
    }
  });
});

describe("saveCustomTab", () => {
  const tab = (n: number): CustomChatTab => ({ id: `custom-${n}`, name: `T${n}`, channels: ["normal"] });

  it("appends a new tab with the time as its id and edits one in place", () => {
    const added = saveCustomTab([tab(1)], { editingId: undefined, name: "新", channels: ["trade"] }, 42);
    expect(added).toMatchObject({ ok: true, saved: { id: "custom-42", name: "新", channels: ["trade"] } });
    const edited = saveCustomTab([tab(1), tab(2)], { editingId: "custom-1", name: "t1", channels: ["guild"] }, 43);
    expect(edited.ok && edited.tabs).toEqual([{ id: "custom-1", name: "t1", channels: ["guild"] }, tab(2)]);
  });

  it.each([
    { name: "no channel", tabs: [], draft: { name: "x", channels: [] }, message: tabChannelsMissingText },
    { name: "another tab's name", tabs: [tab(1), tab(2)], draft: { name: "t2", channels: ["normal"] }, message: tabNameTakenText("t2") },
    {
      name: "a ninth tab",
      tabs: Array.from({ length: maxCustomChatTabs }, (_, i) => tab(i)),
      draft: { name: "第九", channels: ["normal"] },
      message: tabLimitText,
    },
  ] as const)("refuses $name", ({ tabs, draft, message }) => {
    expect(saveCustomTab(tabs, { editingId: undefined, ...draft, channels: [...draft.channels] }, 1)).toEqual({ ok: false, message });
  });

  it("still edits a tab when eight exist", () => {
    const tabs = Array.from({ length: maxCustomChatTabs }, (_, i) => tab(i));
    expect(saveCustomTab(tabs, { editingId: "custom-3", name: "改", channels: ["normal"] }, 1).ok).toBe(true);
  });
});
