// @vitest-environment happy-dom
import { createPresetKeybindings } from "../../overworld/keybindings";
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { battleActiveSummaryFixture, battlePartyMemberFixture, battleSettlementFixture, hotbarSlotFixture } from "../../../tests/server/roomFixtures";
import { audioManager } from "../../overworld/audioManager";
import type { BattleAction } from "../../protocol/battle";
import { battleState } from "../../../tests/web/support/battleFixtures";
import { BattleOverlay, type BattleOverlayProps } from "./BattleOverlay";
import { button, buttons, click, mount, pressKey, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { itemName, moveName, speciesName } from "../../data/gameNames";

const member = (partySlotIndex: number, change: Record<string, unknown> = {}) => ({
  ...battlePartyMemberFixture(),
  id: `member-${partySlotIndex}`,
  partySlotIndex,
  active: partySlotIndex === 1,
  ...change,
});

const bag = (itemId: number, quantity = 1) => ({ itemId, quantity, category: "items", sellUnitPrice: 0 });

const ownParty = [
  member(1, {
    moves: [
      { slotIndex: 1, moveId: 10, identifier: "gor-edge", currentPp: 30, maxPp: 30, disabled: false },
      { slotIndex: 2, moveId: 186, identifier: "zetsev-fang", currentPp: 25, maxPp: 25, disabled: false },
      { slotIndex: 3, moveId: 150, identifier: "rock", currentPp: 0, maxPp: 10, disabled: true },
    ],
  }),
  member(2, { nickname: "小火" }),
  member(3, { nickname: "倒下", fainted: true, currentHp: 0, hpPercent: 0 }),
];

const wild = (change: Record<string, unknown> = {}) =>
  battleState({
    ownParty,
    p2Active: { ...battleActiveSummaryFixture(), types: ["Grass"] },
    usableBagItems: [bag(4, 3), bag(17, 2), bag(28), bag(55), bag(126)],
    battleHotbarSlots: [{ ...hotbarSlotFixture(), slotKind: "battle", slotIndex: 1 }],
    ...change,
  });

let sent: BattleAction[];
let closed: number;

function overlay(props: Partial<BattleOverlayProps> = {}) {
  return (
    <BattleOverlay
      battle={wild()}
      nativeRuntime={false}
      cacheReady={false}
      onSendAction={(action) => sent.push(action)}
      onCloseOrLeave={() => (closed += 1)}
      {...props}
    />
  );
}

beforeEach(() => {
  sent = [];
  closed = 0;
});

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("every choice leaves as one action with exactly its keys", () => {
  it.each<[string, Partial<BattleOverlayProps>, (scope: HTMLElement) => void, BattleAction]>([
    ["a move", {}, (scope) => click(button(scope, /^戈刃/)), { actionType: "move", moveSlotIndex: 1 }],
    ["a switch", {}, (scope) => {
      click(button(scope, "切换"));
      click(button(scope, /^小火 Lv\.5/));
    }, { actionType: "switch", partySlotIndex: 2 }],
    ["a capture item", {}, (scope) => {
      click(button(scope, "varn_sphere (3)"));
      click(button(scope, "投掷 瓦恩球 (剩余 ×3)"));
    }, { actionType: "bag_item", itemId: 4 }],
    ["a battle item, at once", {}, (scope) => {
      click(button(scope, "背包 (5)"));
      click(button(scope, `${itemName(55)} ×1`));
    }, { actionType: "bag_item", itemId: 55 }],
    ["a medicine on its target", {}, (scope) => {
      click(button(scope, "背包 (5)"));
      click(button(scope, `${itemName(17)} ×2`));
      click(button(scope, /^小火/));
    }, { actionType: "bag_item", itemId: 17, targetPartySlotIndex: 2 }],
    ["a hotbar slot with the own active as target", {}, (scope) => {
      click(button(scope, "对战快捷键 (1)"));
      click(buttons(scope).find((b) => textOf(b).includes("×3") && textOf(b).startsWith("1"))!);
    }, { actionType: "hotbar_slot", slotIndex: 1, targetPartySlotIndex: 1 }],
    ["a hotbar slot without an own active", { battle: wild({ ownParty: [member(2, { active: false })] }) }, (scope) => {
      click(button(scope, "对战快捷键 (1)"));
      click(buttons(scope).find((b) => textOf(b).includes("×3") && textOf(b).startsWith("1"))!);
    }, { actionType: "hotbar_slot", slotIndex: 1 }],
    ["run", {}, (scope) => click(button(scope, "逃跑")), { actionType: "run" }],
    ["forfeit after confirmation", { battle: wild({ kind: "trainer", turn: 2 }) }, (scope) => {
      click(button(scope, "投降此对战"));
      click(button(document.body, "确认投降"));
    }, { actionType: "forfeit" }],
  ])("%s", (_, props, act, expected) => {
    const { container } = mount(overlay(props));
    act(container);
    expect(sent).toHaveLength(1);
    expect(sent[0]).toStrictEqual(expected);
    expect(Object.keys(sent[0]!)).toEqual(Object.keys(expected));
  });

  it("keeps the active, fainted and disabled choices closed", () => {
    const { container } = mount(overlay());
    expect(button(container, new RegExp(`^${moveName(150)}`)).disabled).toBe(true);
    click(button(container, "切换"));
    expect(button(container, new RegExp(`^${speciesName(4)} Lv\\.5`)).disabled).toBe(true);
    expect(button(container, /^倒下 Lv\.5/).disabled).toBe(true);
    expect(textOf(container)).toContain("HP 20/20 (场上) 存活");
  });

  it("offers revival items to fainted members only", () => {
    const { container } = mount(overlay());
    click(button(container, "背包 (5)"));
    click(button(container, `${itemName(28)} ×1`));
    expect(textOf(container)).toContain(`选择要使用「${itemName(28)}」的varnok：`);
    expect(button(container, /^小火/).disabled).toBe(true);
    expect(button(container, /^倒下/).disabled).toBe(false);
    click(button(container, "返回列表"));
    expect(buttons(container, /^倒下/)).toHaveLength(0);
    click(button(container, `${itemName(126)} ×1`));
    expect(button(container, /^小火/).disabled).toBe(false);
    expect(button(container, /^倒下/).disabled).toBe(true);
  });

  it("labels the move with its type and effectiveness, and nothing for a type outside the chart", () => {
    const { container } = mount(overlay());
    const flying = button(container, /^戈刃/);
    expect(textOf(flying)).toContain("飞行");
    expect(flying.querySelector("[data-testid=effectiveness-badge]")?.getAttribute("title")).toBe("2× (效果绝佳)");
    expect(textOf(flying)).toContain("物理 · 威力 215 · 命中 50");
    const outside = button(container, /^泽塞牙/);
    expect(outside.querySelector("[data-testid=effectiveness-badge]")).toBeNull();
    expect(outside.className).toContain("border-slate-600");
  });

  it("shows the key bound to a hotbar slot in its corner", () => {
    const { container } = mount(
      overlay({ keybindings: withHotbarKey("KeyQ") }),
    );
    click(button(container, "对战快捷键 (1)"));
    const slots = buttons(container).filter((b) => b.className.includes("h-16"));
    expect(slots.map((slot) => textOf(slot))).toEqual([`Q${itemName(17)}×3`, "2空槽", "3空槽", "4空槽", "5空槽", "6空槽", "7空槽", "8空槽", "9空槽"]);
    expect(slots.slice(1).every((slot) => slot.disabled)).toBe(true);
  });
});

function withHotbarKey(code: string) {
  const classic = createPresetKeybindings("varnmmo_classic");
  return { ...classic, bindings: { ...classic.bindings, hotbar_1: [code] } };
}

describe("one action per turn", () => {
  const battle = wild();
  const moveButton = (scope: HTMLElement) => button(scope, /^戈刃/);
  // the choices sit in one fieldset that is disabled while the answer is awaited
  const offered = (choice: HTMLElement) => choice.closest("fieldset")?.disabled === false;
  const pressMoveTwice = (scope: HTMLElement) => {
    click(moveButton(scope));
    click(moveButton(scope));
  };

  it("sends a double-clicked move once and offers nothing more until an answer comes", () => {
    const view = mount(overlay({ battle }));
    pressMoveTwice(view.container);
    // a render without an answer changes nothing
    view.rerender(overlay({ battle, refusalCount: 0 }));
    click(button(view.container, "逃跑"));
    expect(sent).toEqual([{ actionType: "move", moveSlotIndex: 1 }]);
    expect([moveButton(view.container), button(view.container, "逃跑")].map(offered)).toEqual([false, false]);
  });

  it.each<[string, Partial<BattleOverlayProps>]>([
    ["the next battle state", { battle: wild({ turn: 2 }) }],
    ["a refusal", { battle, refusalCount: 1 }],
  ])("offers the choices again on %s", (_, answer) => {
    const view = mount(overlay({ battle }));
    pressMoveTwice(view.container);
    view.rerender(overlay(answer));
    expect(offered(moveButton(view.container))).toBe(true);
    pressMoveTwice(view.container);
    expect(sent).toHaveLength(2);
  });

  it("offers the choices again when the server stays silent for 10 s", () => {
    vi.useFakeTimers();
    const view = mount(overlay({ battle }));
    click(moveButton(view.container));
    act(() => vi.advanceTimersByTime(9_999));
    click(moveButton(view.container));
    act(() => vi.advanceTimersByTime(1));
    click(moveButton(view.container));
    expect(sent).toHaveLength(2);
  });
});

describe("tabs follow the request", () => {
  const selected = (scope: HTMLElement) => textOf(scope.querySelector("[role=tab][aria-selected=true]"));

  it("selects the switch tab for a switch request and the moves tab again for a move request", () => {
    const { container, rerender } = mount(overlay());
    click(button(container, "背包 (5)"));
    click(button(container, `${itemName(17)} ×2`));
    rerender(overlay({ battle: wild({ turn: 2, requestState: "switch" }) }));
    expect(selected(container)).toBe("切换（必选）");
    expect(buttons(container, "战斗")).toHaveLength(0);
    rerender(overlay({ battle: wild({ turn: 3 }) }));
    expect(selected(container)).toBe("战斗");
    click(button(container, "背包 (5)"));
    expect(buttons(container, "返回列表")).toHaveLength(0);
  });

  it("leaves another tab alone on a move request", () => {
    const { container, rerender } = mount(overlay());
    click(button(container, "对战快捷键 (1)"));
    rerender(overlay({ battle: wild({ turn: 2, requestState: "wait" }) }));
    rerender(overlay({ battle: wild({ turn: 3 }) }));
    expect(selected(container)).toBe("对战快捷键 (1)");
  });
});

describe("forfeit", () => {
  it("asks first and goes on fighting on 继续战斗 or Escape", () => {
    const { container } = mount(overlay({ battle: wild({ kind: "pvp_duel", turn: 3 }) }));
    click(button(container, "投降此对战"));
    expect(textOf(document.body)).toContain("确认投降此对战？（词条 5039）");
    expect(textOf(document.body)).toContain("投降后本场 1v1 切磋将立即判定对手获胜。");
    click(button(document.body, "继续战斗"));
    expect(buttons(document.body, "确认投降")).toHaveLength(0);
    click(button(container, "投降此对战"));
    pressKey(document.body, "Escape");
    expect(buttons(document.body, "确认投降")).toHaveLength(0);
    expect(sent).toEqual([]);
  });

  it.each<[string, Record<string, unknown>, string | undefined]>([
    ["disabled before the second turn", { kind: "trainer", turn: 1 }, "投降（需第2回合）"],
    ["never offered in the wild", { kind: "wild", turn: 5, canForfeit: true }, undefined],
  ])("is %s", (_, change, label) => {
    const { container } = mount(overlay({ battle: wild(change) }));
    const found = buttons(container, /投降/);
    if (label === undefined) {
      expect(found).toHaveLength(0);
    } else {
      expect(found.map((b) => [textOf(b), b.disabled, b.title])).toEqual([[label, true, "第 1 回合结束前无法投降（词条 5038）"]]);
    }
  });

  it("stays reachable while waiting for the opponent", () => {
    const { container } = mount(overlay({ battle: wild({ kind: "trainer", turn: 2, requestState: "wait" }) }));
    expect(textOf(container)).toContain("已提交本回合行动，正在等待对手选择…");
    expect(container.querySelector("[role=tablist]")).toBeNull();
    expect(button(container, "投降此对战").title).toBe("投降此对战");
  });
});

describe("roles", () => {
  it("shows p2's side as the own side", () => {
    const battle = wild({
      role: "p2",
      p1Name: "甲方",
      p2Name: "乙方",
      p2RemainingCount: 1,
      p2TotalCount: 2,
      ownParty: undefined,
    });
    const { container } = mount(overlay({ battle }));
    const own = container.querySelector("[data-testid=own-side-card]");
    expect(textOf(own)).toContain("小鸟");
    expect(textOf(own)).toContain("乙方 (1/2)");
    expect(textOf(container.querySelector("[data-testid=foe-side-card]"))).toContain("甲方");
  });

  it("gives a spectator a read-only view that sends nothing", () => {
    const { ownParty: _, ...spectating } = wild({ role: "spectator" });
    const { container } = mount(overlay({ battle: { ...spectating } }));
    expect(textOf(container)).toContain("只读观战视角（迷雾防透视保护中）");
    expect(textOf(container)).toContain("正在实时同步双方权威回合演出…");
    expect(container.querySelector("[role=tablist]")).toBeNull();
    expect(buttons(container).map((b) => textOf(b))).toEqual(["退出观战", "离开观战"]);
    for (const each of buttons(container)) click(each);
    expect(sent).toEqual([]);
    expect(closed).toBe(2);
  });
});

describe("side cards", () => {
  it("shows a fainted active as 濒死 and its HP from the party record", () => {
    const battle = wild({ p1Active: { ...battleActiveSummaryFixture(), displayName: "焰崽", fainted: true, statusCondition: "par", hpPercent: 0 } });
    const { container } = mount(overlay({ battle }));
    const own = container.querySelector("[data-testid=own-side-card]");
    expect(textOf(own?.querySelector("[data-testid=status-chip]") ?? null)).toBe("濒死");
    expect(textOf(own)).toContain("HP 20 / 20");
    expect(textOf(container.querySelector("[data-testid=foe-side-card]"))).toContain("HP 100%");
  });

  it.each<[number, string, number]>([
    [0, "pvp_duel", 0],
    [1, "wild", 0],
    [1, "pvp_duel", 2],
    [2, "wild", 2],
  ])("damage level %i in a %s battle shows %i chips", (level, kind, chips) => {
    const events = [
      { seq: 0, turn: 1, side: "p2", targetSpeciesId: 16, targetName: "小鸟", deltaPercent: -12.34, remainingHpPercent: 87.66 },
      { seq: 1, turn: 1, side: "p1", targetSpeciesId: 4, targetName: "焰崽", deltaPercent: 7.26, remainingHpPercent: 100 },
    ];
    const { container } = mount(overlay({ battle: wild({ kind, lastTurnDamageEvents: events }), showDamagePercentageLevel: level }));
    const found = [...container.querySelectorAll("[data-testid=damage-chip]")].map((chip) => textOf(chip));
    expect(found).toHaveLength(chips);
    if (chips > 0) expect(found).toEqual(["-12.3%", "+7.3%"]);
  });

  it("draws the number-and-name card until sprites can be loaded, then the image", () => {
    const { container, rerender } = mount(overlay());
    expect(container.querySelectorAll("img")).toHaveLength(0);
    expect(textOf(container.querySelector("[data-testid=battle-stage]"))).toContain("#016");
    rerender(overlay({ nativeRuntime: true, cacheReady: true }));
    vi.spyOn(audioManager, "playCryAudio").mockReturnValue(undefined);
    const images = [...container.querySelectorAll("img")];
    expect(images.map((image) => image.getAttribute("src"))).toEqual([
      "local-asset://localhost/sprites/battle/16_front.webp",
      "local-asset://localhost/sprites/battle/4_back.webp",
    ]);
    act(() => {
      images[0]!.dispatchEvent(new Event("error"));
    });
    expect(container.querySelectorAll("img")).toHaveLength(1);
  });
});

describe("cry", () => {
  it("plays each foe once per battle room, keeping only the last key", () => {
    const play = vi.spyOn(audioManager, "playCryAudio").mockReturnValue(undefined);
    const foe = (speciesId: number) => ({ ...battleActiveSummaryFixture(), speciesId });
    const { rerender } = mount(overlay({ nativeRuntime: true, cacheReady: true }));
    const states = [
      wild({ turn: 2 }),
      wild({ turn: 3, p2Active: null }),
      wild({ turn: 4 }),
      wild({ turn: 5, p2Active: foe(19) }),
      wild({ turn: 6, p2Active: foe(19) }),
      wild({ battleRoomId: "battle-room-2", p2Active: foe(19) }),
    ];
    for (const battle of states) rerender(overlay({ battle, nativeRuntime: true, cacheReady: true }));
    expect(play.mock.calls.map(([url]) => url)).toEqual([
      "local-asset://localhost/audio/cries/16.wav",
      "local-asset://localhost/audio/cries/19.wav",
      "local-asset://localhost/audio/cries/19.wav",
    ]);
  });

  it("stays silent without the host or a ready cache", () => {
    const play = vi.spyOn(audioManager, "playCryAudio").mockReturnValue(undefined);
    mount(overlay({ nativeRuntime: true, cacheReady: false }));
    mount(overlay({ nativeRuntime: false, cacheReady: true }));
    expect(play).not.toHaveBeenCalled();
  });
});

describe("clocks", () => {
  const now = 1_735_787_045_000;

  it.each<[number, string, boolean]>([
    [10_000, "10s", true],
    [10_200, "11s", false],
    [-5_000, "0s", true],
  ])("a deadline %i ms away reads %s (rose: %s)", (offset, text, rose) => {
    vi.useFakeTimers({ now });
    const { container } = mount(overlay({ battle: wild({ turnDeadlineAtMs: now + offset }) }));
    const countdown = container.querySelector("[data-testid=turn-countdown]");
    expect(textOf(countdown)).toBe(text);
    expect(countdown?.className.includes("bg-rose-700")).toBe(rose);
  });

  it("counts down every half second and up every second", () => {
    vi.useFakeTimers({ now });
    const { container } = mount(overlay({ battle: wild({ startedAtEpochMs: now - 65_000, turnDeadlineAtMs: now + 12_000 }) }));
    expect(textOf(container)).toContain("01:05");
    act(() => vi.advanceTimersByTime(1_500));
    expect(textOf(container.querySelector("[data-testid=turn-countdown]"))).toBe("11s");
    expect(textOf(container)).toContain("01:06");
  });

  it("starts from 00:00 without a start time and shows no countdown once finished", () => {
    vi.useFakeTimers({ now });
    const { container } = mount(
      overlay({ battle: wild({ startedAtEpochMs: undefined, phase: "finished", requestState: "finished", settlement: battleSettlementFixture() }) }),
    );
    expect(textOf(container)).toContain("00:00");
    expect(container.querySelector("[data-testid=turn-countdown]")).toBeNull();
  });

  it("stops where it stood when a battle without a start time finishes", () => {
    vi.useFakeTimers({ now });
    const active = wild({ startedAtEpochMs: undefined });
    const view = mount(overlay({ battle: active }));
    act(() => vi.advanceTimersByTime(42_000));
    const finished = wild({ startedAtEpochMs: undefined, phase: "finished", requestState: "finished", settlement: battleSettlementFixture() });
    view.rerender(overlay({ battle: finished }));
    expect(textOf(view.container)).toContain("00:42");
    act(() => vi.advanceTimersByTime(5_000));
    expect(textOf(view.container)).toContain("00:42");
  });
});
