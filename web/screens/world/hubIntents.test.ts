import { describe, expect, it, vi } from "vitest";
import type { WorldSession } from "../../net/worldSession";
import { hubIntents } from "./hubIntents";

describe("hubIntents", () => {
  it.each<[keyof ReturnType<typeof hubIntents>, keyof WorldSession, unknown[]]>([
    ["onReorderParty", "reorderParty", ["m-1", "m-2"]],
    ["onUseBagItem", "applyBagItemOutOfBattle", [17, "m-1", 2]],
    ["onResolveMoveLearn", "resolvePendingMoveLearn", ["m-1", 3]],
    ["onSortPcBoxes", "sortPcBoxes", ["current_box", "level_desc", 0]],
    ["onHideFollowerVarnok", "hideFollowerVarnok", []],
  ])("%s forwards its arguments unchanged to %s", (callback, method, args) => {
    const called = vi.fn();
    const session = { [method]: called } as unknown as WorldSession;
    (hubIntents(() => session)[callback] as (...a: unknown[]) => void)(...args);
    expect(called).toHaveBeenCalledExactlyOnceWith(...args);
  });

  it("does nothing while no session exists", () => {
    expect(() => hubIntents(() => undefined).onMartBuy(17, 2)).not.toThrow();
  });
});
