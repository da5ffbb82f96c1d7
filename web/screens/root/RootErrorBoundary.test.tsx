// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { button, click, mount, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { RootErrorBoundary } from "./RootErrorBoundary";

afterEach(() => {
  unmountAll();
  vi.restoreAllMocks();
});

function Failing(): never {
  throw new TypeError("Cannot read properties of undefined (reading 'ready')");
}

describe("the root error boundary", () => {
  it("shows what failed and a way back instead of an empty page", () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const onReload = vi.fn();
    const view = mount(
      <RootErrorBoundary onReload={onReload}>
        <Failing />
      </RootErrorBoundary>,
    );
    const alert = view.container.querySelector('[role="alert"]');
    expect(textOf(alert!)).toContain("页面出错，无法继续显示");
    expect(textOf(alert!)).toContain("Cannot read properties of undefined (reading 'ready')");
    click(button(view.container, "重新加载"));
    expect(onReload).toHaveBeenCalledOnce();
  });

  it("draws its children while nothing fails", () => {
    const view = mount(
      <RootErrorBoundary>
        <p>正常</p>
      </RootErrorBoundary>,
    );
    expect(textOf(view.container)).toBe("正常");
  });
});
