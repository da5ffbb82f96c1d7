// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { audioManager } from "../../overworld/audioManager";
import { button, buttons, click, mount, pressKey, textOf, typeText, unmountAll } from "../../../tests/web/support/domHarness";
import { defaultSettings, type ChatSettings, type CustomChatTab } from "../../settings/clientSettings";
import { feedFromHistory, appendGmResult, type FeedItem } from "./chatFeed";
import { chatMessage } from "../../../tests/web/support/chatFixtures";
import { ChatPanel, type ChatPanelProps } from "./ChatPanel";
import { tabLimitText, tabNameTakenText } from "./chatTabs";

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

function render(change: Partial<ChatPanelProps> = {}, chat: Partial<ChatSettings> = {}, cueMemory = { current: undefined as string | undefined }) {
  const onSendChatOrGm = vi.fn();
  const onUpdateChatSettings = vi.fn();
  const props = (next: Partial<ChatPanelProps>, nextChat: Partial<ChatSettings>): ChatPanelProps => ({
    feedItems: [],
    chatSettings: { ...defaultSettings().chat, showTimestamps: false, ...nextChat },
    accountRole: "player",
    localCharacterId: "me",
    mapId: "MAP_ROUTE1",
    whisperTargetRequest: undefined,
    connectionStatus: "connected",
    lastCuedKey: cueMemory,
    onUpdateChatSettings,
    onSendChatOrGm,
    ...next,
  });
  const mounted = mount(<ChatPanel {...props(change, chat)} />);
  const $ = <T extends Element>(selector: string) => mounted.container.querySelector(selector) as T;
  return {
    ...mounted,
    $,
    onSendChatOrGm,
    onUpdateChatSettings,
    update: (next: Partial<ChatPanelProps>, nextChat: Partial<ChatSettings> = chat) =>
      mounted.rerender(<ChatPanel {...props({ ...change, ...next }, nextChat)} />),
    message: () => $<HTMLInputElement>('input[maxlength="180"]'),
    channel: () => $<HTMLSelectElement>("select"),
    lines: () => [...mounted.container.querySelectorAll("ol li")].map(textOf),
    nameField: () => $<HTMLInputElement>('input[placeholder="输入选项卡名称（1～16 字符）"]'),
  };
}

describe("sending", () => {
  it("sends the trimmed text on the channel with Enter or the button, and nothing when empty", () => {
    const view = render();
    typeText(view.message(), "  你好  ");
    pressKey(view.message(), "Enter");
    typeText(view.message(), "   ");
    click(button(view.container, "发送"));
    expect(view.onSendChatOrGm.mock.calls).toEqual([["global", "你好", undefined]]);
    expect(view.message().value).toBe("   ");
  });

  it.each([
    ["reconnecting", "正在重连服务器，消息未发送，已保留在输入框，连接恢复后请再发送。"],
    ["transferring", "正在切换地图，消息未发送，已保留在输入框，连接恢复后请再发送。"],
    ["disconnected", "未连接服务器，消息未发送，已保留在输入框。"],
  ] as const)("keeps the text and says why while %s, and sends it once connected", (connectionStatus, why) => {
    const view = render({ connectionStatus });
    expect(view.container.querySelector('[role="status"]')).toBeNull();
    typeText(view.message(), "等等我");
    pressKey(view.message(), "Enter");
    click(button(view.container, "发送"));
    expect(view.onSendChatOrGm).not.toHaveBeenCalled();
    expect(view.message().value).toBe("等等我");
    expect(textOf(view.$('[role="status"]'))).toBe(why);
    view.update({ connectionStatus: "connected" });
    expect(view.container.querySelector('[role="status"]')).toBeNull();
    click(button(view.container, "发送"));
    expect(view.onSendChatOrGm.mock.calls).toEqual([["global", "等等我", undefined]]);
    expect(view.message().value).toBe("");
  });

  it("sends a whisper's target only when given, and keeps it after sending", () => {
    const view = render();
    typeText(view.channel(), "whisper");
    const target = view.$<HTMLInputElement>('input[placeholder="私聊目标角色名"]');
    expect(target.maxLength).toBe(24);
    typeText(view.message(), "在吗");
    click(button(view.container, "发送"));
    typeText(target, " 小林 ");
    typeText(view.message(), "在吗");
    click(button(view.container, "发送"));
    expect(view.onSendChatOrGm.mock.calls).toEqual([
      ["whisper", "在吗", undefined],
      ["whisper", "在吗", "小林"],
    ]);
    expect(target.value).toBe(" 小林 ");
  });

  it.each([
    { role: "player" as const, disabled: ["系统公告", "战斗（只读）", "系统消息（只读）", "组队（三期置灰）"] },
    { role: "gm" as const, disabled: ["战斗（只读）", "系统消息（只读）", "组队（三期置灰）"] },
  ])("$role cannot choose $disabled", ({ role, disabled }) => {
    const view = render({ accountRole: role });
    const options = [...view.channel().options];
    expect(options.filter((option) => option.disabled).map((option) => option.textContent)).toEqual(disabled);
  });

  it("offers GM templates to a GM only and names the verbs in the empty list", () => {
    const gm = render({ accountRole: "gm" });
    click(button(gm.container, "//givevarn 闪光zibbet"));
    expect(gm.message().value).toBe("//givevarn 25 25 shiny");
    expect(gm.lines()).toEqual([
      "当前页签暂无聊天消息。可在下方切换 11 频道发言，或输入 //givevarn / //giveitem / //heal / //tp / //setgold 执行 GM 指令。",
    ]);
    gm.unmount();
    const player = render();
    expect(buttons(player.container, "//heal")).toHaveLength(0);
    expect(player.lines()).toEqual(["当前页签暂无聊天消息。可在下方切换 11 频道发言。"]);
  });
});

describe("the feed", () => {
  const items: readonly FeedItem[] = appendGmResult(
    feedFromHistory([
      chatMessage(1, { channel: "world", senderRole: "gm", senderName: "管理员", content: "欢迎" }),
      chatMessage(2, { channel: "whisper", targetName: "小林", content: "私信" }),
      chatMessage(3, { channel: "guild", guildTag: "ABC", content: "集合" }),
      chatMessage(4, { channel: "normal", channelId: 3, content: "附近" }),
    ]),
    { ok: false, verb: "//tp", code: "E", message: "地图不存在", auditId: "1234567890ab" } as never,
    1,
  ).items;

  it.each([
    ["全服", ["全服 GM 管理员 @1号道路: 欢迎", "公会·[ABC] 路人 @1号道路: 集合", "[GM //tp] 地图不存在(audit:12345678)"]],
    ["私聊", ["私聊 路人 → 小林: 私信", "[GM //tp] 地图不存在(audit:12345678)"]],
    ["本地", ["公会·[ABC] 路人 @1号道路: 集合", "正常·3线 路人 @1号道路: 附近", "[GM //tp] 地图不存在(audit:12345678)"]],
  ])("tab %s shows its channels and GM results", (tab, lines) => {
    const view = render({ feedItems: items });
    click(button(view.container, tab));
    expect(view.lines().map((line) => line.replace(/@\S+:/, "@1号道路:"))).toEqual(lines);
  });

  it("scrolls to the newest line when a capped feed takes a new one at the same length", () => {
    const capped = (from: number) => feedFromHistory(Array.from({ length: 80 }, (_, i) => chatMessage(from + i))).items;
    const view = render({ feedItems: capped(1) });
    const list = view.$<HTMLOListElement>("ol");
    Object.defineProperty(list, "scrollHeight", { configurable: true, value: 1600 });
    list.scrollTop = 0;
    view.update({ feedItems: capped(2) });
    expect(list.scrollTop).toBe(1600);
  });

  it("picks the send channel of a tab", () => {
    const view = render();
    click(button(view.container, "交易"));
    expect(view.channel().value).toBe("trade");
    expect(view.message().placeholder).toBe("输入交易频道发言（受速率限制）…");
  });

  it("plays the keyword cue once for someone else's newest message", () => {
    const ping = vi.spyOn(audioManager, "playUiCue").mockImplementation(() => {});
    const view = render({}, { wordPingKeywords: ["Zibbet"] });
    const first = feedFromHistory([chatMessage(1, { content: "收 zibbet" })]).items;
    view.update({ feedItems: first });
    view.update({ feedItems: [...first] });
    view.update({ feedItems: feedFromHistory([chatMessage(2, { content: "zibbet", senderCharacterId: "me" })]).items });
    expect(ping.mock.calls).toEqual([["ping"]]);
    expect(view.$("li.bg-yellow-500\\/25")).not.toBeNull();
  });

  it("does not cue a message again when the panel is shown again", () => {
    const ping = vi.spyOn(audioManager, "playUiCue").mockImplementation(() => {});
    const cueMemory = { current: undefined as string | undefined };
    const feedItems = feedFromHistory([chatMessage(1, { content: "收 zibbet" })]).items;
    render({ feedItems }, { wordPingKeywords: ["zibbet"] }, cueMemory).unmount();
    render({ feedItems }, { wordPingKeywords: ["zibbet"] }, cueMemory);
    expect(ping.mock.calls).toEqual([["ping"]]);
  });

  it("answers a new whisper request, not one that was there before it mounted", () => {
    const view = render({ whisperTargetRequest: { seq: 1, playerName: "旧人" } });
    expect(view.channel().value).toBe("global");
    click(button(view.container, "收起"));
    view.update({ whisperTargetRequest: { seq: 2, playerName: "小林" } });
    expect(view.channel().value).toBe("whisper");
    expect(view.$<HTMLInputElement>('input[placeholder="私聊目标角色名"]').value).toBe("小林");
    expect(buttons(view.container, "收起")).toHaveLength(1);
  });

  it("toggles do-not-disturb through the chat settings", () => {
    const view = render({}, { dndEnabled: true });
    click(button(view.container, "勿扰 ON"));
    expect(view.onUpdateChatSettings).toHaveBeenCalledWith({ dndEnabled: false });
  });
});

describe("the tab editor", () => {
  const tab = (n: number): CustomChatTab => ({ id: `custom-${n}`, name: `页${n}`, channels: ["trade"] });

  function saveNew(view: ReturnType<typeof render>, name: string) {
    click(button(view.container, "+ 选项卡"));
    typeText(view.nameField(), name);
    click(button(view.container, "保存选项卡"));
  }

  it("saves a new tab with a blank for a tab character and the default channels, and shows it", () => {
    vi.spyOn(Date, "now").mockReturnValue(1_700_000_000_123);
    const view = render();
    saveNew(view, "好友\t闲聊");
    const saved: CustomChatTab = { id: "custom-1700000000123", name: "好友 闲聊", channels: ["normal", "global"] };
    expect(view.onUpdateChatSettings).toHaveBeenCalledWith({ customTabs: [saved] });
    view.update({}, { customTabs: [saved] });
    expect(view.nameField()).toBeNull();
    expect(button(view.container, "好友 闲聊").className).toContain("bg-sky-700");
  });

  it.each([
    { name: "a built-in label with blanks", tabs: [], typed: " 本地 ", untick: [], message: tabNameTakenText("本地") },
    { name: "another tab in other case", tabs: [{ ...tab(1), name: "Trade" }], typed: "TRADE", untick: [], message: tabNameTakenText("TRADE") },
    { name: "no channel", tabs: [], typed: "空", untick: ["正常", "全服"], message: "请至少勾选 1 个显示频道。" },
    { name: "a ninth tab", tabs: Array.from({ length: 8 }, (_, i) => tab(i)), typed: "第九", untick: [], message: tabLimitText },
    { name: "a name of 17 UTF-16 units", tabs: [], typed: "😀😀😀😀😀😀😀😀x", untick: [], message: "选项卡名称无效（长度需为 1～16 个字符）。" },
  ])("refuses $name and saves nothing", ({ tabs, typed, untick, message }) => {
    const view = render({}, { customTabs: tabs });
    click(button(view.container, "+ 选项卡"));
    typeText(view.nameField(), typed);
    for (const label of untick) {
      const box = [...view.container.querySelectorAll("label")].find((l) => textOf(l) === label)?.querySelector("input");
      click(box as HTMLInputElement);
    }
    click(button(view.container, "保存选项卡"));
    expect(textOf(view.$('[role="alert"]'))).toBe(message);
    expect(view.onUpdateChatSettings).not.toHaveBeenCalled();
  });

  it("keeps the deferred channel unticked, edits in place and deleting the active tab shows 全服", () => {
    const view = render({}, { customTabs: [tab(1), tab(2)] });
    click(buttons(view.container, "✎")[1] as HTMLButtonElement);
    expect(textOf(view.$("h4"))).toBe("编辑聊天选项卡");
    const team = [...view.container.querySelectorAll("label")].find((l) => textOf(l) === "组队(三期)");
    expect(team?.querySelector("input")?.disabled).toBe(true);
    typeText(view.nameField(), "页1");
    click(button(view.container, "保存选项卡"));
    expect(textOf(view.$('[role="alert"]'))).toBe(tabNameTakenText("页1"));
    click(button(view.container, "取消"));
    click(button(view.container, "页2"));
    expect(view.channel().value).toBe("trade");
    click(buttons(view.container, "×")[1] as HTMLButtonElement);
    expect(view.onUpdateChatSettings).toHaveBeenCalledWith({ customTabs: [tab(1)] });
    expect(button(view.container, "全服").className).toContain("bg-sky-700");
  });
});
