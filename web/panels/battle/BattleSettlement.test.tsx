// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { battleActiveSummaryFixture, battleSettlementFixture } from "../../../tests/server/roomFixtures";
import { battleSettlementSchema, type BattleAction, type BattleSettlement } from "../../protocol/battle";
import { battleState } from "../../../tests/web/support/battleFixtures";
import { BattleOverlay } from "./BattleOverlay";
import { capturedDestination, settlementHeadline, settlementIcon } from "./battleSettlement";
import { button, buttons, click, mount, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { firstBadgeAwardText } from "../../data/firstGymBadge";
import { speciesName } from "../../data/gameNames";

const settlement = (change: Record<string, unknown> = {}): BattleSettlement =>
  battleSettlementSchema.parse({ ...battleSettlementFixture(), ...change });

const captured = (change: Record<string, unknown>) => settlement({ capturedVarnok: { ...battleSettlementFixture().capturedVarnok, ...change } }).capturedVarnok!;

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

describe("settlement texts", () => {
  const names = { p1Name: "凯什_01", p2Name: "莉娜" };
  it.each<[BattleSettlement["outcome"], string, string]>([
    ["wild_captured", "捕获成功！varnok已原子落库", "check"],
    ["p1_win", "凯什_01 获胜！", "trophy"],
    ["p2_win", "莉娜 获胜！", "trophy"],
    ["escaped", "已安全脱离野生战斗", "back"],
    ["blackout_respawn", "战斗失利，已免扣金送回最近varnok中心满血复活", "shield"],
    ["tie", "对战已结束", "shield"],
    ["aborted", "对战已结束", "shield"],
  ])("%s", (outcome, headline, icon) => {
    expect(settlementHeadline(outcome, names)).toBe(headline);
    expect(settlementIcon(outcome)).toBe(icon);
  });

  it.each<[string, Record<string, unknown>, string]>([
    ["a party slot", { locationType: "party", partySlot: 2 }, "去向：随身队伍 第 2 槽位"],
    ["a party placement without a slot", { locationType: "party", partySlot: null }, "去向：随身队伍"],
    ["a PC box with a null slot", { locationType: "pc_box", partySlot: null, boxIndex: 2, boxSlot: null }, "去向：随身队伍已满 6 只 → 自动存入 PC 存储箱 #3（格位 1）"],
    ["a PC box with nothing known", { locationType: "pc_box", partySlot: null, boxIndex: null, boxSlot: null }, "去向：随身队伍已满 6 只 → 自动存入 PC 存储箱 #1（格位 1）"],
  ])("names %s", (_, change, text) => {
    expect(capturedDestination(captured(change))).toBe(text);
  });
});

describe("settlement view and replay", () => {
  const active = (hpPercent: number) => ({ ...battleActiveSummaryFixture(), hpPercent });

  function playThrough(finalSettlement: BattleSettlement | null, fastBattleReplay = false) {
    const sent: BattleAction[] = [];
    let closed = 0;
    const view = (battle: ReturnType<typeof battleState>) => (
      <BattleOverlay
        battle={battle}
        nativeRuntime={false}
        cacheReady={false}
        fastBattleReplay={fastBattleReplay}
        onSendAction={(action) => sent.push(action)}
        onCloseOrLeave={() => (closed += 1)}
      />
    );
    const states = [
      battleState({ turn: 1, eventsLog: ["野生的小鸟出现了！"] }),
      battleState({ turn: 1, eventsLog: ["野生的小鸟出现了！"], spectatorCount: 4 }),
      battleState({ turn: 2, eventsLog: ["a", "b"], p2Active: active(40) }),
      battleState({
        turn: 3,
        phase: "finished",
        requestState: "finished",
        eventsLog: ["a", "b", "c"],
        p2Active: active(0),
        turnDeadlineAtMs: null,
        settlement: finalSettlement,
      }),
    ];
    const mounted = mount(view(states[0]!));
    for (const state of states.slice(1)) mounted.rerender(view(state));
    return { ...mounted, sent, closed: () => closed };
  }

  it("tells the outcome and returns to the world", () => {
    const { container, closed, sent } = playThrough(
      settlement({ goldAwarded: 120, badgeAwarded: "FLAG_BADGE01_GET", evolutions: [
        { varnokId: battleSettlementFixture().levelUps[0]!.varnokId, fromSpeciesId: 4, toSpeciesId: 5, level: 16 },
      ] }),
    );
    const text = textOf(container);
    expect(text).toContain("捕获成功！varnok已原子落库");
    expect(text).toContain("去向：随身队伍 第 2 槽位");
    expect(text).toContain("战利品奖金：+₽120");
    expect(text).toContain(firstBadgeAwardText());
    expect(text).toContain(`进化完成：${speciesName(4)} → ${speciesName(5)} (Lv.16)`);
    expect(container.querySelector("[role=tablist]")).toBeNull();
    click(button(container, "确认并返回大世界"));
    click(button(container, "返回大世界"));
    expect(closed()).toBe(2);
    expect(sent).toEqual([]);
  });

  it.each<[string, Record<string, unknown>]>([
    ["no gold", { goldAwarded: 0 }],
    ["another badge", { badgeAwarded: "FLAG_BADGE02_GET" }],
  ])("shows no line for %s", (_, change) => {
    const { container } = playThrough(settlement(change));
    expect(textOf(container)).not.toContain("战利品奖金");
    expect(textOf(container)).not.toContain("首枚道馆徽章");
  });

  it("never prints null or undefined for a party placement without a slot", () => {
    const { container } = playThrough(settlement({ capturedVarnok: { ...battleSettlementFixture().capturedVarnok, partySlot: null } }));
    expect(textOf(container)).toContain("去向：随身队伍");
    expect(textOf(container)).not.toMatch(/null|undefined|NaN/);
  });

  it("offers no actions for a finished state without a settlement", () => {
    const { container, sent } = playThrough(null);
    expect(container.querySelector("[role=tablist]")).toBeNull();
    expect(buttons(container).map((b) => textOf(b))).toEqual(["返回大世界"]);
    expect(textOf(container)).toContain("对战已结束");
    expect(sent).toEqual([]);
  });

  it("plays the recorded frames back in the upper half", () => {
    vi.useFakeTimers();
    const { container } = playThrough(settlement());
    // The state that changed only its spectator count was not recorded.
    click(button(container, "快速回放 (3 帧)"));
    expect(textOf(container)).toContain("快速回放帧 1/3");
    expect(textOf(container)).toContain("第 1 回合");
    expect(textOf(container)).toContain("帧 1 / 3（仅内存安全脱敏帧）");
    expect(button(container, "上一帧").disabled).toBe(true);
    act(() => vi.advanceTimersByTime(1_100));
    expect(textOf(container)).toContain("快速回放帧 2/3");
    expect(textOf(container.querySelector("[data-testid=foe-side-card]"))).toContain("HP 40%");
    act(() => vi.advanceTimersByTime(2_200));
    expect(textOf(container)).toContain("第 3 回合");
    expect(button(container, "播放回放")).toBeDefined();
    expect(button(container, "下一帧").disabled).toBe(true);
    click(button(container, "播放回放"));
    expect(textOf(container)).toContain("快速回放帧 1/3");
    click(button(container, "下一帧"));
    expect(textOf(container)).toContain("快速回放帧 2/3");
    expect(button(container, "播放回放")).toBeDefined();
    click(button(container, "关闭回放"));
    expect(textOf(container)).not.toContain("快速回放帧");
    expect(button(container, "快速回放 (3 帧)")).toBeDefined();
  });

  it("steps every 550 ms with fast replay", () => {
    vi.useFakeTimers();
    const { container } = playThrough(settlement(), true);
    click(button(container, "快速回放 (3 帧)"));
    act(() => vi.advanceTimersByTime(550));
    expect(textOf(container)).toContain("快速回放帧 2/3");
  });

  it("offers no replay for a single recorded frame", () => {
    const finished = battleState({ turn: 0, phase: "finished", requestState: "finished", settlement: settlement({ outcome: "tie" }) });
    const { container } = mount(<BattleOverlay battle={finished} nativeRuntime={false} cacheReady={false} onSendAction={() => undefined} onCloseOrLeave={() => undefined} />);
    expect(textOf(container)).toContain("对战已结束");
    expect(container.querySelector("section [data-hud-icon]")?.getAttribute("data-hud-icon")).toBe("shield");
    expect(buttons(container, /快速回放/)).toHaveLength(0);
  });
});
