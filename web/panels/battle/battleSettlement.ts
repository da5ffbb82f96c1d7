/** The texts of a finished battle's settlement. */
import type { BattleSettlement, BattleState, CapturedVarnok } from "../../protocol/battle";
import type { HudIconKind } from "../../ui/PixelIcon";
import { speciesName } from "../../data/gameNames";

export function settlementIcon(outcome: BattleSettlement["outcome"]): HudIconKind {
  if (outcome === "wild_captured") return "check";
  if (outcome === "p1_win" || outcome === "p2_win") return "trophy";
  if (outcome === "escaped") return "back";
  return "shield";
}

export function settlementHeadline(outcome: BattleSettlement["outcome"], battle: Pick<BattleState, "p1Name" | "p2Name">): string {
  switch (outcome) {
    case "wild_captured":
      return "捕获成功！varnok已原子落库";
    case "p1_win":
      return `${battle.p1Name} 获胜！`;
    case "p2_win":
      return `${battle.p2Name} 获胜！`;
    case "escaped":
      return "已安全脱离野生战斗";
    case "blackout_respawn":
      return "战斗失利，已免扣金送回最近varnok中心满血复活";
    case "tie":
    case "aborted":
      return "对战已结束";
  }
}

/** Where the caught monster went; a party placement without a slot number names the party alone. */
export function capturedDestination(captured: CapturedVarnok): string {
  if (captured.locationType === "party") {
    return captured.partySlot === null ? "去向：随身队伍" : `去向：随身队伍 第 ${captured.partySlot} 槽位`;
  }
  return `去向：随身队伍已满 6 只 → 自动存入 PC 存储箱 #${(captured.boxIndex ?? 0) + 1}（格位 ${(captured.boxSlot ?? 0) + 1}）`;
}

export const evolutionLine = (evolution: BattleSettlement["evolutions"][number]): string =>
  `进化完成：${speciesName(evolution.fromSpeciesId)} → ${speciesName(evolution.toSpeciesId)} (Lv.${evolution.level})`;
