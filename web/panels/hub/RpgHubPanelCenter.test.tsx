// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ids } from "../../../tests/server/fixtures";
import { pvpChallengeInviteFixture } from "../../../tests/server/roomFixtures";
import { pvpChallengeInviteSchema } from "../../protocol/battle";
import { button, buttons, click, mount, pressKey, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { speciesName } from "../../data/gameNames";
import { boxed, leadId, monster, monsterId, pcState, rpgState } from "../../../tests/web/support/hubFixtures";
import { centerMap, clickWith, dialog, enter, hubProps, player, rightClick, row, touch } from "../../../tests/web/support/hubHarness";
import type { HubPlayer, RpgHubPanelProps } from "./hubTypes";
import { RpgHubPanel } from "./RpgHubPanel";

const lead = speciesName(4);

function show(change: Partial<RpgHubPanelProps> = {}) {
  const props = hubProps({ openTab: "center_pc", mapId: centerMap, ...change });
  mount(<RpgHubPanel {...props} />);
  return props;
}

const hub = () => dialog("RPG 中心") as HTMLElement;
const select = (label: string) => hub().querySelector(`select[aria-label="${label}"]`) as HTMLSelectElement;
/** Boxes without names, so that headings read "存储箱 #n". */
const boxes = (varnok: unknown[], change: Record<string, unknown> = {}) => pcState({ boxNames: {}, varnok, ...change });
const options = (label: string) => [...select(label).options].map((option) => option.textContent);

afterEach(() => unmountAll());

describe("the centre tab", () => {
  it("asks the player to go to a centre elsewhere", () => {
    show({ mapId: "MAP_FERROW_CITY" });
    expect(textOf(hub())).toContain("请先进入ferrow市或grisk市的「varnok中心 1F」：走到mireth护士柜台前可一键恢复全队");
    expect(buttons(hub(), "一键满状态恢复")).toHaveLength(0);
  });

  it("heals the party at the nurse and refreshes the boxes", () => {
    const props = show();
    click(button(hub(), "一键满状态恢复"));
    click(button(hub(), "刷新箱子"));
    expect(props.calls()).toEqual([["onNurseMirethHeal"], ["onOpenPcStorage"]]);
  });

  it("offers eight empty boxes before the PC state arrives", () => {
    show({ pcState: null });
    expect(options("存储箱")).toEqual(Array.from({ length: 8 }, (_, index) => `存储箱 #${index + 1}`));
    expect(textOf(hub())).toContain("存储箱 #1 中的varnok（勾选或 Shift+左键多选 · Ctrl+左键快捷取出）");
    expect(textOf(hub())).toContain("当前存储箱为空（点击右上角“刷新箱子”可同步数据）。");
  });

  it("names the named boxes in the selectors and the heading", () => {
    show({ pcState: pcState({ unlockedBoxes: 3, boxNames: { "1": "草系" } }) });
    expect(options("存储箱")).toEqual(["存储箱 #1", "箱 #2 · 草系", "存储箱 #3"]);
    expect(options("批量目标箱")).toEqual(["移至箱 #1", "移至箱 #2 (草系)", "移至箱 #3"]);
    enter(select("存储箱"), "1");
    expect(textOf(hub())).toContain("箱 #2「草系」 中的varnok");
  });

  it.each<[string, string, unknown[][]]>([
    ["slot", "持久化排当前箱", [["onSortPcBoxes", "single_box", "level", 2]]],
    ["dex", "持久化排当前箱", [["onSortPcBoxes", "single_box", "species_id", 2]]],
    ["iv_total", "持久化全箱重排", [["onSortPcBoxes", "all_boxes", "iv_total"]]],
    ["name", "持久化全箱重排", [["onSortPcBoxes", "all_boxes", "name"]]],
  ])("persists view %s with %s", (view, choice, expected) => {
    const props = show();
    enter(select("存储箱"), "2");
    enter(select("视图/排序依据"), view);
    click(button(hub(), choice));
    expect(props.calls()).toEqual(expected);
  });

  it("orders the box rows by the view chosen", () => {
    const varnok = [
      boxed(1, { boxSlot: 2, level: 9, nickname: "甲" }),
      boxed(2, { boxSlot: 0, level: 30, nickname: "乙" }),
      boxed(3, { boxSlot: 1, level: 12, nickname: "丙" }),
    ];
    show({ pcState: pcState({ varnok }) });
    const names = () => [...hub().querySelectorAll("section:last-of-type li")].map((item) => item.getAttribute("aria-label"));
    expect(names()).toEqual(["乙", "丙", "甲"]);
    enter(select("视图/排序依据"), "level");
    expect(names()).toEqual(["乙", "丙", "甲"]);
    enter(select("视图/排序依据"), "name");
    expect(names()).toEqual(["丙", "甲", "乙"]);
    expect(textOf(row("乙"))).toBe("[格1] 乙 Lv.30取出换队首");
  });

  it("renames the box shown with the trimmed text and empties the field", () => {
    const props = show();
    enter(select("存储箱"), "3");
    const field = hub().querySelector("input[aria-label='箱名']") as HTMLInputElement;
    expect(field.placeholder).toBe("自定义箱 #4 名称...");
    expect(field.maxLength).toBe(20);
    enter(field, "   ");
    expect(button(hub(), "保存箱名").disabled).toBe(true);
    enter(field, "  草系 ");
    click(button(hub(), "保存箱名"));
    expect(props.calls()).toEqual([["onRenamePcBox", 3, "草系"]]);
    expect(field.value).toBe("");
  });

  it("moves a selection made in both tabs, party monsters too, to the target box and empties it", () => {
    const props = hubProps({ openTab: "party", mapId: centerMap, pcState: pcState({ varnok: [boxed(1, { nickname: "甲" }), boxed(2, { nickname: "乙" })] }) });
    const mounted = mount(<RpgHubPanel {...props} />);
    clickWith(row(lead), { shiftKey: true });
    mounted.rerender(<RpgHubPanel {...props} openTab="center_pc" />);
    click(row("甲").querySelector("input[type=checkbox]") as HTMLElement);
    clickWith(row("乙"), { shiftKey: true });
    enter(select("批量目标箱"), "5");
    expect(textOf(hub())).toContain("已多选 3 只");
    click(button(hub(), "批量跨箱移动"));
    expect(props.calls()).toEqual([["onBatchMovePcVarnok", [leadId, monsterId(1), monsterId(2)], 5]]);
    expect(textOf(hub())).toContain("已多选 0 只");
    expect(button(hub(), "批量跨箱移动").disabled).toBe(true);
    expect(buttons(hub(), "清空选择")).toHaveLength(0);
  });

  it.each([
    [30, true],
    [31, false],
  ])("with %i selected, a batch move is sent: %s; a refused one keeps the selection and says why", (count, sent) => {
    // a box holds 30: the 31st sits in the second box
    const many = Array.from({ length: count }, (_, index) =>
      boxed(index + 1, { nickname: `甲${index + 1}`, boxIndex: Math.floor(index / 30), boxSlot: index % 30 }),
    );
    const props = show({ pcState: boxes(many) });
    for (const index of many.keys()) {
      if (index === 30) enter(select("存储箱"), "1");
      clickWith(row(`甲${index + 1}`), { shiftKey: true });
    }
    const move = button(hub(), "批量跨箱移动");
    expect(move.disabled).toBe(!sent);
    click(move);
    expect(props.calls().length).toBe(sent ? 1 : 0);
    expect(textOf(hub())).toContain(sent ? "已多选 0 只" : `已多选 ${count} 只`);
    const refusal = `一次最多批量移动 30 只varnok，请先减少选择（当前 ${count} 只）。`;
    expect(textOf(hub()).includes(refusal)).toBe(!sent);
  });

  it("moves to the second box unless told otherwise", () => {
    const props = show({ pcState: boxes([boxed(1, { nickname: "甲" })]) });
    clickWith(row("甲"), { shiftKey: true });
    click(button(hub(), "批量跨箱移动"));
    expect(props.calls()).toEqual([["onBatchMovePcVarnok", [monsterId(1)], 1]]);
  });

  it("clears the selection on request", () => {
    show({ pcState: boxes([boxed(1, { nickname: "甲" })]) });
    clickWith(row("甲"), { shiftKey: true });
    expect(row("甲").className).toContain("amber");
    click(button(hub(), "清空选择"));
    expect(row("甲").className).not.toContain("amber");
  });

  it.each<[string, { shiftKey?: boolean; ctrlKey?: boolean; altKey?: boolean }, unknown[][], string]>([
    ["Ctrl+click withdraws", { ctrlKey: true }, [["onPcTransfer", { operation: "withdraw_to_party", varnokId: monsterId(1) }]], "存储箱 #1 中"],
    ["Alt+Shift+click only shows the next box", { altKey: true, shiftKey: true }, [], "存储箱 #2 中"],
    ["Ctrl+Shift+click asks to release", { ctrlKey: true, shiftKey: true }, [], "存储箱 #1 中"],
  ])("box row: %s", (_case, modifiers, expected, heading) => {
    const props = show({ pcState: boxes([boxed(1, { nickname: "甲" })]) });
    clickWith(row("甲"), modifiers);
    expect(props.calls()).toEqual(expected);
    expect(textOf(hub())).toContain(heading);
    expect(dialog("确认放生varnok？") !== null).toBe(modifiers.ctrlKey === true && modifiers.shiftKey === true);
  });

  it("wraps from the last box to the first", () => {
    show({ pcState: boxes([boxed(1, { nickname: "甲", boxIndex: 1 })], { unlockedBoxes: 2 }) });
    enter(select("存储箱"), "1");
    clickWith(row("甲"), { altKey: true });
    expect(textOf(hub())).toContain("存储箱 #1 中");
  });

  it("withdraws and swaps with the lead from a box row's buttons", () => {
    const props = show({ pcState: boxes([boxed(1, { nickname: "甲" })]) });
    click(button(row("甲"), "取出"));
    click(button(row("甲"), "换队首"));
    expect(props.calls()).toEqual([
      ["onPcTransfer", { operation: "withdraw_to_party", varnokId: monsterId(1) }],
      ["onPcTransfer", { operation: "swap", firstVarnokId: leadId, secondVarnokId: monsterId(1) }],
    ]);
  });

  it("offers no swap without a party", () => {
    show({ rpgState: rpgState({ party: [] }), pcState: boxes([boxed(1, { nickname: "甲" })]) });
    expect(buttons(row("甲"), "换队首")).toHaveLength(0);
  });

  it("deposits from the party column, never the last member", () => {
    const party = [monster(), monster({ id: monsterId(2), nickname: "阿蓝", partySlot: 2 })];
    const props = show({ rpgState: rpgState({ party }) });
    const partyRow = () => hub().querySelector<HTMLElement>(`section li[aria-label="阿蓝"]`) as HTMLElement;
    expect(textOf(partyRow())).toBe("#2 阿蓝 Lv.5存入箱子 →");
    click(button(partyRow(), "存入箱子 →"));
    clickWith(partyRow(), { ctrlKey: true });
    clickWith(partyRow(), { shiftKey: true });
    expect(props.calls()).toEqual([
      ["onPcTransfer", { operation: "deposit_to_box", varnokId: monsterId(2) }],
      ["onPcTransfer", { operation: "deposit_to_box", varnokId: monsterId(2) }],
    ]);
    unmountAll();
    show();
    expect(button(hub(), "存入箱子 →").disabled).toBe(true);
  });

  it("opens the slot menu of a boxed monster with its withdraw entry", () => {
    const props = show({ pcState: boxes([boxed(1, { nickname: "甲" })]) });
    rightClick(row("甲"));
    const menu = dialog("varnok格子菜单") as HTMLElement;
    expect(buttons(menu, "选为跟随")).toHaveLength(0);
    click(button(menu, "取出至队伍首个空格（Ctrl+左键）"));
    expect(props.calls()).toEqual([["onPcTransfer", { operation: "withdraw_to_party", varnokId: monsterId(1) }]]);
  });
});

describe("the players tab", () => {
  const others: HubPlayer[] = [
    player({ characterId: ids.character, name: "我自己" }),
    player({ leadSpeciesId: 25 }),
    player({ characterId: ids.blocked, name: "阿凯", battleMode: "pve" }),
    player({ characterId: ids.member, name: "小雨", battleMode: "pvp", battleRoomId: "battle-room-1" }),
  ];
  const showPlayers = (change: Partial<RpgHubPanelProps> = {}) =>
    show({ openTab: "players_pvp", onlinePlayers: others, ...change });
  const menu = () => dialog("玩家菜单") as HTMLElement;

  it("lists the others in snapshot order, never the own player", () => {
    showPlayers();
    expect([...hub().querySelectorAll("li")].map((item) => item.getAttribute("aria-label"))).toEqual(["莉娜", "阿凯", "小雨"]);
    expect(textOf(row("莉娜"))).toBe(`莉娜坐标 (4, 7) · 跟随 #25 ${speciesName(25)}玩家菜单切磋`);
    expect(textOf(row("阿凯"))).toBe("阿凯PvE 对战中坐标 (4, 7)玩家菜单切磋");
    expect(textOf(row("小雨"))).toBe("小雨PvP 切磋中坐标 (4, 7)玩家菜单观战");
    unmountAll();
    showPlayers({ onlinePlayers: [others[0] as HubPlayer] });
    expect(textOf(hub())).toContain("当前地图分线暂无其他同屏在线玩家。");
  });

  it("challenges with the level mode chosen and spectates a battle, closing the hub", () => {
    const props = showPlayers();
    click(button(row("莉娜"), "切磋"));
    click(button(hub(), "当前真实等级"));
    click(button(row("阿凯"), "切磋"));
    click(button(row("小雨"), "观战"));
    expect(props.calls()).toEqual([
      ["onSendPvpChallenge", ids.friend, "flat_50"],
      ["onSendPvpChallenge", ids.blocked, "unscaled"],
      ["onSpectateBattle", ids.member],
      ["onChangeTab", null],
    ]);
  });

  it("opens the player menu on right click, Enter and a held touch", () => {
    vi.useFakeTimers();
    try {
      showPlayers();
      rightClick(row("莉娜"));
      expect(textOf(menu())).toContain("玩家菜单 · 莉娜");
      click(button(menu(), "取消"));
      pressKey(row("莉娜"), "Enter");
      click(button(menu(), "取消"));
      touch(row("莉娜"), "touchstart");
      act(() => vi.advanceTimersByTime(420));
      expect(menu()).not.toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });

  it.each<[string, string, Partial<RpgHubPanelProps>, unknown[][]]>([
    ["莉娜", "挑战（1v1 PvP）", {}, [["onSendPvpChallenge", ids.friend, "flat_50"]]],
    ["小雨", "观战", {}, [["onSpectateBattle", ids.member], ["onChangeTab", null]]],
    ["莉娜", "私聊 / 私聊窗口", {}, [["onStartWhisperPlayer", "莉娜"], ["onChangeTab", null]]],
    ["莉娜", "复制名字", {}, [["onCopyPlayerName", "莉娜"]]],
    ["莉娜", "添加好友", {}, [["onAddFriendPlayer", ids.friend, "莉娜"]]],
    ["莉娜", "移除好友", { friendCharacterIds: new Set([ids.friend]) }, [["onRemoveFriendPlayer", ids.friend, "莉娜"]]],
    ["莉娜", "拉黑", {}, [["onBlockPlayer", ids.friend, "莉娜"]]],
    ["莉娜", "解除拉黑", { blockedCharacterIds: new Set([ids.friend]) }, [["onUnblockPlayer", ids.friend, "莉娜"]]],
    ["莉娜", "邀请加入公会", { canInviteToGuild: true }, [["onInviteGuildPlayer", ids.friend, "莉娜"]]],
  ])("%s: %s", (name, choice, change, expected) => {
    const props = showPlayers(change);
    click(button(row(name), "玩家菜单"));
    click(button(menu(), choice));
    expect(props.calls()).toEqual(expected);
    expect(dialog("玩家菜单")).toBeNull();
  });

  it("disables what does not apply to the player", () => {
    showPlayers();
    click(button(row("阿凯"), "玩家菜单"));
    expect(button(menu(), "挑战（1v1 PvP）").disabled).toBe(true);
    expect(button(menu(), "观战").disabled).toBe(true);
    expect(button(menu(), "邀请加入公会需会长/副会长").disabled).toBe(true);
    expect(button(menu(), "交易 二期 2B-2 开放").disabled).toBe(true);
    expect(button(menu(), "邀请组队 三期开放").disabled).toBe(true);
  });

  it("closes the menu on a click on its backdrop", () => {
    showPlayers();
    click(button(row("莉娜"), "玩家菜单"));
    expect(menu()).not.toBeNull();
    click(menu().parentElement as HTMLElement);
    expect(dialog("玩家菜单")).toBeNull();
  });
});

describe("the invitation card", () => {
  it.each<[string, string, boolean]>([
    ["flat_50", "接受对战", true],
    ["unscaled", "婉拒", false],
  ])("%s: %s", (levelMode, choice, accept) => {
    const invite = pvpChallengeInviteSchema.parse({ ...pvpChallengeInviteFixture(), levelMode });
    const props = show({ openTab: null, incomingInvite: invite });
    const card = document.querySelector("[role=alertdialog]") as HTMLElement;
    const rule = levelMode === "flat_50" ? "平级 Lv.50 标准赛" : "当前真实等级赛";
    expect(textOf(card)).toBe(`收到同屏 1v1 切磋挑战！玩家 莉娜 邀请你进行实时对战（赛制：${rule}，无损沙盒模式）。接受对战婉拒`);
    click(button(card, choice));
    expect(props.calls()).toEqual([["onRespondPvpChallenge", "challenge-01", accept], ["onDismissInvite"]]);
  });

  it("answers once, however often it is pressed", () => {
    const invite = pvpChallengeInviteSchema.parse(pvpChallengeInviteFixture());
    const props = show({ openTab: null, incomingInvite: invite });
    const card = document.querySelector("[role=alertdialog]") as HTMLElement;
    click(button(card, "接受对战"));
    click(button(card, "接受对战"));
    click(button(card, "婉拒"));
    expect(props.calls()).toEqual([["onRespondPvpChallenge", "challenge-01", true], ["onDismissInvite"]]);
    expect(buttons(card).map((b) => b.disabled)).toEqual([true, true]);
  });
});
