// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { mount, unmountAll } from "../../tests/web/support/domHarness";
import { useOverviewDialog, type OverviewDialog } from "./useOverviewDialog";

afterEach(unmountAll);

/** Loads that answer when the test says, in any order. */
function heldLoads() {
  const pending: { resolve(value: string): void; reject(error: Error): void }[] = [];
  const load = () => new Promise<string>((resolve, reject) => pending.push({ resolve, reject }));
  return { load, pending };
}

function mountDialog(load: () => Promise<string>) {
  const seen: { dialog?: OverviewDialog<string> } = {};
  const onLoaded = vi.fn();
  function Probe() {
    seen.dialog = useOverviewDialog({ initial: undefined, load, loadFallback: "加载失败", onLoaded, onToast: undefined });
    return null;
  }
  mount(<Probe />);
  return { dialog: () => seen.dialog!, onLoaded };
}

const settle = (step: () => void) => act(async () => step());

describe("overlapping loads", () => {
  it.each([
    ["an answer", (older: { resolve(value: string): void; reject(error: Error): void }) => older.resolve("old")],
    ["a failure", (older: { resolve(value: string): void; reject(error: Error): void }) => older.reject(new Error("stale"))],
  ])("keeps only the newest load when the older one's %s lands last", async (_, landOlder) => {
    const loads = heldLoads();
    const { dialog, onLoaded } = mountDialog(loads.load);
    await settle(() => dialog().reload());
    expect(loads.pending).toHaveLength(2);
    await settle(() => loads.pending[1]!.resolve("new"));
    await settle(() => landOlder(loads.pending[0]!));
    expect(dialog()).toMatchObject({ overview: "new", loading: false, error: undefined });
    expect(onLoaded.mock.calls).toEqual([["new"]]);
  });

  it("stays loading while the newest load runs, though an older one ended", async () => {
    const loads = heldLoads();
    const { dialog } = mountDialog(loads.load);
    await settle(() => dialog().reload());
    await settle(() => loads.pending[0]!.resolve("old"));
    expect(dialog()).toMatchObject({ overview: undefined, loading: true });
  });
});
