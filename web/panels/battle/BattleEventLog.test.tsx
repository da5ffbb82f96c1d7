// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { mount, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { BattleEventLog, battleLogLineBound } from "./BattleStage";

afterEach(() => unmountAll());

const log = (count: number, from = 1) => Array.from({ length: count }, (_, i) => `第 ${from + i} 行`);

describe("the battle log", () => {
  it("draws only the newest lines of a log the server made huge, the newest last", () => {
    const view = mount(<BattleEventLog lines={log(100_000)} fastText />);
    const items = [...view.container.querySelectorAll("li")].map(textOf);
    expect(items).toHaveLength(battleLogLineBound);
    expect(items.at(0)).toBe(`第 ${100_000 - battleLogLineBound + 1} 行`);
    expect(items.at(-1)).toBe("第 100000 行");
  });

  it("follows the end whenever lines arrive, also past the bound", () => {
    const scrollTo = vi.fn();
    vi.spyOn(HTMLElement.prototype, "scrollTo").mockImplementation(scrollTo);
    const view = mount(<BattleEventLog lines={log(battleLogLineBound)} fastText={false} />);
    view.rerender(<BattleEventLog lines={log(battleLogLineBound + 1)} fastText={false} />);
    view.rerender(<BattleEventLog lines={log(battleLogLineBound + 2)} fastText />);
    expect(scrollTo.mock.calls.map(([options]) => (options as ScrollToOptions).behavior)).toEqual(["smooth", "smooth", "instant"]);
  });
});
