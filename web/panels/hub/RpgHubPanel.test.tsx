// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { pvpChallengeInviteFixture } from "../../../tests/server/roomFixtures";
import { InputManager, type InputCallbacks } from "../../overworld/inputManager";
import { createPresetKeybindings } from "../../overworld/keybindings";
import { pvpChallengeInviteSchema } from "../../protocol/battle";
import { button, buttons, click, mount, pressKey, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { firstGymBadgeNameZh } from "../../data/firstGymBadge";
import { itemName, moveName, speciesName } from "../../data/gameNames";
import { leadId, monster, monsterId, rpgState } from "../../../tests/web/support/hubFixtures";
import { centerMap, clickWith, dialog, enter, hubProps, martMap, rightClick, row, touch } from "../../../tests/web/support/hubHarness";
import type { HubSummaryProps, RpgHubPanelProps } from "./hubTypes";
import { RpgHubPanel } from "./RpgHubPanel";

const lead = speciesName(4);
const second = (change: Record<string, unknown> = {}) =>
  monster({ id: monsterId(2), speciesId: 7, nickname: "阿蓝", partySlot: 2, ...change });

function show(change: Partial<RpgHubPanelProps> = {}) {
  const props = hubProps(change);
  const mounted = mount(<RpgHubPanel {...props} />);
  return { props, rerender: (next: Partial<RpgHubPanelProps>) => mounted.rerender(<RpgHubPanel {...props} {...next} />) };
}

const hub = () => dialog("RPG 中心");

/** The page's input manager with the hub open, as the root component sets it up; detached after the test. */
let detachInput: (() => void) | undefined;
function withInputManager() {
  const modal = vi.fn<NonNullable<InputCallbacks["onModalAction"]>>();
  const manager = new InputManager(createPresetKeybindings("varnmmo_classic"), { onModalAction: modal });
  manager.setModalStack(["rpg_panel"]);
  detachInput = manager.attach(window);
  return modal;
}

beforeEach(() => vi.useRealTimers());
afterEach(() => {
  detachInput?.();
  detachInput = undefined;
  unmountAll();
});

describe("the frame", () => {
  it("switches tabs, asks for the PC on a centre map, and closes", () => {
    const { props } = show({ mapId: centerMap });
    click(button(document.body, "背包"));
    click(button(document.body, "mireth / PC箱"));
    click(button(document.body, "关闭"));
    expect(props.calls()).toEqual([
      ["onChangeTab", "bag"],
      ["onChangeTab", "center_pc"],
      ["onOpenPcStorage"],
      ["onChangeTab", null],
    ]);
  });

  it("closes on a click on the backdrop, not on the panel", () => {
    const { props } = show();
    click(hub() as HTMLElement);
    clickWith(hub()?.parentElement as HTMLElement);
    expect(props.calls()).toEqual([["onChangeTab", null]]);
  });

  it("shows the gold and the first badge, and 0 without a state", () => {
    show();
    expect(textOf(hub())).toContain(`₽ 3000${firstGymBadgeNameZh}`);
    unmountAll();
    show({ rpgState: null });
    expect(textOf(hub())).toContain("₽ 0关闭");
    expect(textOf(hub())).toContain("随身队伍为空。");
  });

  it("hides the main modal without a tab, but keeps the invitation and the move to learn", () => {
    const invite = pvpChallengeInviteSchema.parse(pvpChallengeInviteFixture());
    show({ openTab: null, incomingInvite: invite, rpgState: rpgState({ party: [monster({ pendingLearnMoves: [33] })] }) });
    expect(hub()).toBeNull();
    expect(document.querySelector("[role=alertdialog]")).not.toBeNull();
    expect(dialog("升级习得新招式！")).not.toBeNull();
  });
});

describe("the party tab", () => {
  const party = () => [monster({ statusCondition: "psn", moves: [{ moveId: 10, currentPp: 30, maxPp: 35 }] }), second()];

  it("shows each member with its moves and the follower", () => {
    show({ rpgState: rpgState({ party: party() }) });
    expect(textOf(row(lead))).toBe(
      `#1${lead}Lv.5跟随中PSNHP 20/20 · EXP 135/179 · 性格 hardy${moveName(10)} (30/35)操作菜单↓ 下移`,
    );
    expect(textOf(row("阿蓝"))).toContain("#2阿蓝Lv.5HP");
    expect(buttons(row("阿蓝"), "↓ 下移")).toHaveLength(0);
  });

  it("moves a member up or down by swapping it with its neighbour", () => {
    const { props } = show({ rpgState: rpgState({ party: party() }) });
    click(button(row(lead), "↓ 下移"));
    click(button(row("阿蓝"), "↑ 上移"));
    expect(props.calls()).toEqual([
      ["onReorderParty", leadId, monsterId(2)],
      ["onReorderParty", monsterId(2), leadId],
    ]);
  });

  it.each<[string, Partial<RpgHubPanelProps>, { shiftKey?: boolean; ctrlKey?: boolean }, unknown[][], string | null]>([
    ["Shift+Ctrl+click asks to release", {}, { shiftKey: true, ctrlKey: true }, [], "确认放生varnok？"],
    ["Ctrl+click on a centre map deposits", { mapId: centerMap }, { ctrlKey: true }, [["onPcTransfer", { operation: "deposit_to_box", varnokId: leadId }]], null],
    ["Ctrl+click elsewhere does nothing", {}, { ctrlKey: true }, [], null],
    ["a plain click does nothing", {}, {}, [], null],
  ])("%s", (_case, change, modifiers, expected, opened) => {
    const { props } = show({ rpgState: rpgState({ party: party() }), ...change });
    clickWith(row(lead), modifiers);
    expect(props.calls()).toEqual(expected);
    expect(document.querySelectorAll("[role=dialog]")).toHaveLength(opened === null ? 1 : 2);
    if (opened !== null) expect(dialog(opened)).not.toBeNull();
  });

  it("Shift+click toggles the multi-selection", () => {
    show({ rpgState: rpgState({ party: party() }) });
    clickWith(row(lead), { shiftKey: true });
    clickWith(row("阿蓝"), { shiftKey: true });
    expect(textOf(hub())).toContain("Shift+Ctrl+左键=放生确认已多选 2 只");
    expect(row(lead).className).toContain("amber");
    clickWith(row(lead), { shiftKey: true });
    expect(textOf(hub())).toContain("已多选 1 只");
    expect(row(lead).className).not.toContain("amber");
  });

  it("opens the slot menu on right click, Enter, Space and a touch held 420 ms", () => {
    vi.useFakeTimers();
    show();
    const menu = () => dialog("varnok格子菜单");
    const event = rightClick(row(lead));
    expect(event.defaultPrevented).toBe(true);
    expect(textOf(menu())).toContain(`varnok格子菜单 · ${lead} (Lv.5)`);
    click(button(menu() as HTMLElement, "取消"));
    for (const code of ["Enter", "Space"]) {
      pressKey(row(lead), code);
      expect(menu()).not.toBeNull();
      click(button(menu() as HTMLElement, "取消"));
    }
    touch(row(lead), "touchstart");
    act(() => vi.advanceTimersByTime(419));
    expect(menu()).toBeNull();
    touch(row(lead), "touchend");
    act(() => vi.advanceTimersByTime(10));
    expect(menu()).toBeNull();
    touch(row(lead), "touchstart");
    act(() => vi.advanceTimersByTime(420));
    expect(menu()).not.toBeNull();
  });

  it("Ctrl+right click and the menu's first entry open the summary, which follows the latest record", () => {
    const summaries: HubSummaryProps[] = [];
    const renderMonsterSummary = (summaryProps: HubSummaryProps) => {
      summaries.push(summaryProps);
      return <div role="dialog" aria-label="summary" />;
    };
    const { props, rerender } = show({ renderMonsterSummary, accessToken: "token-1" });
    rightClick(row(lead), { ctrlKey: true });
    expect(dialog("varnok格子菜单")).toBeNull();
    expect(summaries.at(-1)?.target).toEqual({ kind: "instance", mon: props.rpgState?.party[0] });
    expect(summaries.at(-1)).toMatchObject({ accessToken: "token-1", bagItems: props.rpgState?.bag, onGiveHeldItem: props.onGiveHeldItem });
    rerender({ renderMonsterSummary, rpgState: rpgState({ party: [monster({ level: 6 })] }) });
    expect(summaries.at(-1)?.target.mon.level).toBe(6);
    act(() => summaries.at(-1)?.onClose());
    expect(dialog("summary")).toBeNull();
    rightClick(row(lead));
    click(button(document.body, "资料（Ctrl+右键）"));
    expect(dialog("varnok格子菜单")).toBeNull();
    expect(dialog("summary")).not.toBeNull();
  });
});

describe("the slot menu", () => {
  const openMenu = (label: string, change: Partial<RpgHubPanelProps>) => {
    const shown = show(change);
    rightClick(row(label));
    return shown;
  };
  const menu = () => dialog("varnok格子菜单") as HTMLElement;

  it.each<[string, Partial<RpgHubPanelProps>, string, string, unknown[]]>([
    ["the follower can be called back", {}, lead, "收回跟随", ["onHideFollowerVarnok"]],
    ["another member can follow", { rpgState: rpgState({ party: [monster(), second()] }) }, "阿蓝", "选为跟随", ["onSetFollowerVarnok", monsterId(2)]],
    ["with followers off the lead can follow", { rpgState: rpgState({ followerEnabled: false }) }, lead, "选为跟随", ["onSetFollowerVarnok", leadId]],
    ["a later member moves to the front", { rpgState: rpgState({ party: [monster(), second()] }) }, "阿蓝", "移前（设为队首）", ["onReorderParty", monsterId(2), leadId]],
    ["a member goes to the PC on a centre map", { mapId: centerMap }, lead, "移至 PC 首个空格（Ctrl+左键）", ["onPcTransfer", { operation: "deposit_to_box", varnokId: leadId }]],
  ])("%s", (_case, change, label, choice, expected) => {
    const { props } = openMenu(label, change);
    click(button(menu(), choice));
    expect(props.calls()).toEqual([expected]);
    expect(dialog("varnok格子菜单")).toBeNull();
  });

  it("offers no move to the front for the first member and no PC entry off a centre map", () => {
    openMenu(lead, {});
    expect(buttons(menu(), "移前（设为队首）")).toHaveLength(0);
    expect(buttons(menu(), /PC/)).toHaveLength(0);
  });

  it("closes on Escape without closing the hub beneath it", () => {
    const modal = withInputManager();
    openMenu(lead, {});
    click(menu());
    pressKey(window, "Escape");
    expect(modal).not.toHaveBeenCalled();
    expect(dialog("varnok格子菜单")).toBeNull();
    expect(hub()).not.toBeNull();
    pressKey(window, "Escape");
    expect(modal).toHaveBeenCalledWith("rpg_panel", "escape", expect.anything());
  });

  it("closes the summary, not the hub, on Escape", () => {
    const modal = withInputManager();
    show({ renderMonsterSummary: () => <div role="dialog" aria-label="summary" /> });
    rightClick(row(lead), { ctrlKey: true });
    pressKey(window, "Escape");
    expect(dialog("summary")).toBeNull();
    expect(modal).not.toHaveBeenCalled();
  });
});

describe("releasing", () => {
  it("refuses the only monster, with the reason", () => {
    const { props } = show({ pcState: null });
    rightClick(row(lead));
    expect(button(document.body, "放生（Shift+Ctrl+左键）").disabled).toBe(true);
    clickWith(row(lead), { shiftKey: true, ctrlKey: true });
    const confirm = dialog("确认放生varnok？") as HTMLElement;
    expect(textOf(confirm)).toContain(`确定要放生 ${lead} (Lv.5) 吗？放生后将无法找回。`);
    expect(textOf(confirm)).toContain("无法放生唯一剩余的可战斗varnok（服务端同样会硬拦截）。");
    expect(button(confirm, "确认放生").disabled).toBe(true);
    click(button(confirm, "确认放生"));
    expect(props.calls()).toEqual([]);
  });

  it("releases a fainted member after confirmation and closes the confirmation and the menu", () => {
    const { props } = show({ rpgState: rpgState({ party: [monster(), second({ currentHp: 0 })] }) });
    rightClick(row("阿蓝"));
    click(button(document.body, "放生（Shift+Ctrl+左键）"));
    expect(dialog("varnok格子菜单")).not.toBeNull();
    const confirm = dialog("确认放生varnok？") as HTMLElement;
    expect(textOf(confirm)).not.toContain("无法放生");
    click(button(confirm, "确认放生"));
    expect(props.calls()).toEqual([["onReleaseVarnok", monsterId(2)]]);
    expect(dialog("确认放生varnok？")).toBeNull();
    expect(dialog("varnok格子菜单")).toBeNull();
  });
});

describe("the move to learn", () => {
  const waiting = () =>
    monster({
      pendingLearnMoves: [33],
      moves: [10, 11, 12, 13].map((moveId) => ({ moveId, currentPp: 5, maxPp: 10 })),
    });

  it("replaces a chosen move or gives the new one up", () => {
    const { props, rerender } = show({ openTab: null, rpgState: rpgState({ party: [waiting()] }) });
    const learn = () => dialog("升级习得新招式！") as HTMLElement;
    expect(textOf(learn())).toContain(`${lead} 想要学习新招式 「${moveName(33)}」，但已经记住了 4 个招式。`);
    click(button(learn(), `${moveName(12)} PP 5/10`));
    // the server kept the move waiting: the next state asks again
    rerender({ openTab: null, rpgState: rpgState({ party: [waiting()] }) });
    click(button(learn(), `放弃学习「${moveName(33)}」`));
    expect(props.calls()).toEqual([
      ["onResolveMoveLearn", leadId, 33, "replace", 2],
      ["onResolveMoveLearn", leadId, 33, "skip"],
    ]);
  });

  it("sends one decision per RPG state, however often it is pressed", () => {
    const { props } = show({ openTab: null, rpgState: rpgState({ party: [waiting()] }) });
    const learn = dialog("升级习得新招式！") as HTMLElement;
    click(button(learn, `${moveName(12)} PP 5/10`));
    click(button(learn, `${moveName(12)} PP 5/10`));
    click(button(learn, `放弃学习「${moveName(33)}」`));
    expect(props.calls()).toEqual([["onResolveMoveLearn", leadId, 33, "replace", 2]]);
    expect(learn.querySelector("fieldset")?.disabled).toBe(true);
  });
});

describe("the bag tab", () => {
  const bag = [
    { itemId: 17, quantity: 3, category: "medicine", sellUnitPrice: 150 },
    { itemId: 76, quantity: 2, category: "items", sellUnitPrice: 0 },
    { itemId: 343, quantity: 1, category: "items", sellUnitPrice: 0, destroyable: false, tradeable: false },
    { itemId: 999, quantity: 1, category: "items", sellUnitPrice: 10 },
    { itemId: 4, quantity: 12000, category: "items", sellUnitPrice: 100 },
    { itemId: 500, quantity: 1, category: "key_items", sellUnitPrice: 0 },
  ];
  const hotbarSlots = [
    { slotKind: "general", slotIndex: 1, itemId: 17, quantity: 3, category: "medicine" },
    { slotKind: "battle", slotIndex: 4, itemId: 17, quantity: 3, category: "medicine" },
  ];
  const fourMoves = [10, 11, 12, 13].map((moveId) => ({ moveId, currentPp: 5, maxPp: 10 }));
  const showBag = (change: Record<string, unknown> = {}, pocket = "道具") => {
    const shown = show({ openTab: "bag", rpgState: rpgState({ bag, hotbarSlots, ...change }) });
    click(button(hub() as HTMLElement, new RegExp(`^${pocket}$`)));
    return shown;
  };
  const bagMenu = () => dialog("道具操作菜单") as HTMLElement;

  it("lists a pocket's items with their hotbar slots and prices", () => {
    showBag({}, "药品");
    expect(textOf(row(itemName(17)))).toBe(`${itemName(17)}快捷#1对战#4数量 ×3 · 回收价 ₽150使用操作`);
    click(button(hub() as HTMLElement, "道具"));
    expect(textOf(row(itemName(343)))).toBe(`${itemName(343)}不可销毁数量 ×1 · 不可交易/非卖品使用操作`);
    expect(buttons(row(itemName(999)), "使用")).toHaveLength(0);
    click(button(hub() as HTMLElement, "时装"));
    expect(textOf(hub())).toContain("时装口袋（二期开放）");
    click(button(hub() as HTMLElement, "战斗道具"));
    expect(textOf(hub())).toContain("该分类口袋暂无道具（右键或点击「操作」可注册热键 / 销毁）。");
    expect(button(hub() as HTMLElement, "活动背包（二期）").disabled).toBe(true);
  });

  it("shows the steps left of a used spray", () => {
    showBag({ shunnetStepsRemaining: 42 });
    expect(textOf(hub())).toContain("shunnet剩余 42 步");
  });

  it("uses a spray at once, without a target", () => {
    const { props } = showBag();
    click(button(row(itemName(76)), "使用"));
    expect(props.calls()).toEqual([["onUseBagItem", 76]]);
  });

  it("asks which member a medicine is for", () => {
    const { props } = showBag({ party: [monster({ statusCondition: "psn", currentHp: 0 })] }, "药品");
    click(button(row(itemName(17)), "使用"));
    expect(textOf(hub())).toContain(`选择使用「${itemName(17)}」的随身varnok：`);
    click(button(hub() as HTMLElement, `${lead} HP 0/20 [psn]`));
    expect(props.calls()).toEqual([["onUseBagItem", 17, leadId]]);
    expect(buttons(hub() as HTMLElement, "使用")).toHaveLength(1);
  });

  it("uses the machine on a member with three moves directly", () => {
    const { props } = showBag({ party: [monster({ moves: fourMoves.slice(0, 3) })] });
    click(button(row(itemName(343)), "使用"));
    click(button(hub() as HTMLElement, /^德佩卡 HP/));
    expect(props.calls()).toEqual([["onUseBagItem", 343, leadId]]);
  });

  it("asks a member with four moves which one the machine replaces", () => {
    const { props } = showBag({ party: [monster({ moves: fourMoves })] });
    click(button(row(itemName(343)), "使用"));
    click(button(hub() as HTMLElement, /^德佩卡 HP/));
    expect(props.calls()).toEqual([]);
    click(button(hub() as HTMLElement, `替换槽位 4：${moveName(13)}`));
    expect(props.calls()).toEqual([["onUseBagItem", 343, leadId, 3]]);
    expect(buttons(hub() as HTMLElement, "操作").length).toBeGreaterThan(0);
  });

  it("drops a pending use when another pocket is chosen", () => {
    showBag({}, "药品");
    click(button(row(itemName(17)), "使用"));
    click(button(hub() as HTMLElement, "道具"));
    click(button(hub() as HTMLElement, "药品"));
    expect(row(itemName(17))).not.toBeNull();
  });

  it("registers and unregisters hotbar slots from the bag menu", () => {
    const { props } = showBag({}, "药品");
    rightClick(row(itemName(17)));
    const general = bagMenu().querySelector("[aria-label='注册到通用快捷键 (#1..9)']") as HTMLElement;
    const battle = bagMenu().querySelector("[aria-label='注册对战快捷键 (#1..9)']") as HTMLElement;
    expect(button(general, "1").getAttribute("aria-pressed")).toBe("true");
    click(button(general, "3"));
    rightClick(row(itemName(17)));
    click(button(bagMenu(), "取消注册(#1)"));
    rightClick(row(itemName(17)));
    click(button(bagMenu().querySelector("[aria-label='注册对战快捷键 (#1..9)']") as HTMLElement, "9"));
    rightClick(row(itemName(17)));
    click(button(bagMenu(), "取消注册对战(#4)"));
    expect(battle).not.toBeNull();
    expect(props.calls()).toEqual([
      ["onRegisterHotbarSlot", "general", 3, 17],
      ["onUnregisterHotbarSlot", "general", 1],
      ["onRegisterHotbarSlot", "battle", 9, 17],
      ["onUnregisterHotbarSlot", "battle", 4],
    ]);
  });

  it.each<[number, boolean, boolean]>([
    [999, true, true],
    [4, true, false],
    [76, false, true],
  ])("item %i: general slots disabled %s, battle slots disabled %s", (itemId, generalOff, battleOff) => {
    showBag();
    rightClick(row(itemName(itemId)));
    const slotOne = (heading: string) => button(bagMenu().querySelector(`[aria-label='${heading}']`) as HTMLElement, "1");
    expect(slotOne("注册到通用快捷键 (#1..9)").disabled).toBe(generalOff);
    expect(slotOne("注册对战快捷键 (#1..9)").disabled).toBe(battleOff);
  });

  it("gives a holdable item to a member, not a key item", () => {
    const { props } = showBag({ party: [monster({ heldItemId: 4 })] }, "重要道具");
    rightClick(row(itemName(500)));
    expect(textOf(button(bagMenu(), /^给予/))).toBe("给予（varnok携带） 不可携带");
    expect(button(bagMenu(), /^给予/).disabled).toBe(true);
    click(button(bagMenu(), "取消"));
    click(button(hub() as HTMLElement, "药品"));
    rightClick(row(itemName(17)));
    click(button(bagMenu(), "给予（varnok携带） 实战生效"));
    expect(textOf(hub())).toContain(`选择要携带「${itemName(17)}」的随身varnok：`);
    click(button(hub() as HTMLElement, `${lead} · 当前携带：${itemName(4)}`));
    expect(props.calls()).toEqual([["onGiveHeldItem", leadId, 17]]);
  });

  it("cannot destroy an item marked so", () => {
    showBag();
    rightClick(row(itemName(343)));
    expect(textOf(bagMenu())).toContain("不可销毁不可交易");
    expect(button(bagMenu(), "不可销毁（重要道具）").disabled).toBe(true);
  });

  it.each<[string, number]>([
    ["0", 1],
    ["-4", 1],
    ["", 1],
    ["2.5", 2],
    ["9", 3],
  ])("destroys after two steps; %j typed gives %i", (typed, expected) => {
    const { props } = showBag({}, "药品");
    rightClick(row(itemName(17)));
    click(button(bagMenu(), "销毁道具"));
    const step = dialog("选择销毁数量") as HTMLElement;
    expect(textOf(step)).toContain(`道具：${itemName(17)} （当前持有 ×3）`);
    const field = step.querySelector("input") as HTMLInputElement;
    expect(field.value).toBe("1");
    enter(field, typed);
    expect(field.value).toBe(String(expected));
    click(button(step, "下一步确认"));
    const confirm = dialog("二次确认销毁道具") as HTMLElement;
    expect(textOf(confirm)).toContain(`确定永久销毁 ${itemName(17)} ×${expected}？若归零将同时清空绑定的快捷键槽。`);
    click(button(confirm, "永久销毁"));
    expect(props.calls()).toEqual([["onDestroyBagItem", 17, expected]]);
    expect(dialog("二次确认销毁道具")).toBeNull();
    expect(dialog("道具操作菜单")).toBeNull();
  });

  it("never destroys more than one request carries, even with 全部", () => {
    const { props } = showBag();
    rightClick(row(itemName(4)));
    click(button(bagMenu(), "销毁道具"));
    const step = dialog("选择销毁数量") as HTMLElement;
    click(button(step, "全部 (12000)"));
    expect((step.querySelector("input") as HTMLInputElement).value).toBe("9999");
    click(button(step, "下一步确认"));
    click(button(dialog("二次确认销毁道具") as HTMLElement, "永久销毁"));
    expect(props.calls()).toEqual([["onDestroyBagItem", 4, 9999]]);
  });

  it("Escape typed in the quantity field closes the destroy dialog only", () => {
    withInputManager();
    showBag({}, "药品");
    rightClick(row(itemName(17)));
    click(button(bagMenu(), "销毁道具"));
    const field = (dialog("选择销毁数量") as HTMLElement).querySelector("input") as HTMLInputElement;
    field.focus();
    pressKey(field, "Escape");
    expect(dialog("选择销毁数量")).toBeNull();
    expect(dialog("道具操作菜单")).not.toBeNull();
  });

  it("cancelling the destroy dialog keeps the bag menu", () => {
    showBag({}, "药品");
    rightClick(row(itemName(17)));
    click(button(bagMenu(), "销毁道具"));
    click(button(dialog("选择销毁数量") as HTMLElement, "取消"));
    expect(dialog("道具操作菜单")).not.toBeNull();
  });
});

describe("the mart tab", () => {
  it("asks the player to go to a mart elsewhere", () => {
    show({ openTab: "mart" });
    expect(textOf(hub())).toContain("请先进入ferrow市或grisk市的「友好商店」并走到店员柜台前（服务端启用位置防作弊校验）。");
  });

  it("buys from the shelf and sells from the bag at the server's prices", () => {
    const bag = [
      { itemId: 17, quantity: 3, category: "medicine", sellUnitPrice: 150 },
      { itemId: 343, quantity: 1, category: "items", sellUnitPrice: 0 },
    ];
    const { props } = show({ openTab: "mart", mapId: martMap, rpgState: rpgState({ bag }) });
    const shelf = row(itemName(4));
    expect(textOf(shelf)).toBe(`${itemName(4)}单价 ₽200买 ×1买 ×5`);
    click(button(shelf, "买 ×1"));
    click(button(shelf, "买 ×5"));
    const sellRows = [...document.querySelectorAll<HTMLElement>(`li[aria-label="${itemName(17)}"]`)];
    click(button(sellRows.at(-1) as HTMLElement, "卖 ×1"));
    expect(textOf(row(itemName(343)))).toBe(`${itemName(343)} ×1不可出售`);
    expect(props.calls()).toEqual([
      ["onMartBuy", 4, 1],
      ["onMartBuy", 4, 5],
      ["onMartSell", 17, 1],
    ]);
  });
});
