// @vitest-environment happy-dom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { romSlotTable } from "../../data/romSlots";
import { forgetFailedImageLoads } from "../../overworld/cachedImages";
import { bakeAllRomSlots, clearRomCache } from "../../shell/nativeBridge";
import { useRomCache, type RomCache } from "./useRomCache";

vi.mock("../../overworld/cachedImages", () => ({ forgetFailedImageLoads: vi.fn() }));
vi.mock("../../shell/nativeBridge", () => ({
  getRomCacheState: vi.fn(async () => undefined),
  pickAndVerifyRomSlot: vi.fn(async (slot: { slotId: string }) => ({ slotId: slot.slotId, uri: `file:///${slot.slotId}` })),
  bakeAllRomSlots: vi.fn(),
  clearRomCache: vi.fn(),
  formatNativeError: (failure: unknown) => String(failure),
  localAssetUrl: (path: string) => path,
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const feedback = { showToast: vi.fn(), clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() };
const routes = { openLobby: vi.fn(), openRomScreen: vi.fn() };

/** The hook in a component, with every slot picked. */
async function romCacheWithPicks(): Promise<() => RomCache> {
  let latest: RomCache | undefined;
  function Probe() {
    latest = useRomCache(feedback, routes);
    return null;
  }
  await act(async () => createRoot(document.createElement("div")).render(<Probe />));
  for (const slot of romSlotTable) await act(() => latest!.selectSlot(slot));
  return () => latest!;
}

beforeEach(() => vi.clearAllMocks());

describe("useRomCache and the cached images", () => {
  it.each([
    ["a finished bake", async () => ({ ready: true })],
    ["a failed bake", async () => Promise.reject(new Error("disk full"))],
  ])("%s makes missing images be asked for again", async (_, answer) => {
    vi.mocked(bakeAllRomSlots).mockImplementation(answer as never);
    const romCache = await romCacheWithPicks();
    await act(() => romCache().bake());
    expect(bakeAllRomSlots).toHaveBeenCalledOnce();
    expect(forgetFailedImageLoads).toHaveBeenCalledOnce();
  });

  it.each([
    ["a cleared cache does", async () => undefined, 1],
    ["a failed clear does not", async () => Promise.reject(new Error("busy")), 0],
  ])("%s", async (_, answer, forgets) => {
    vi.mocked(clearRomCache).mockImplementation(answer);
    const romCache = await romCacheWithPicks();
    await act(() => romCache().clear());
    expect(forgetFailedImageLoads).toHaveBeenCalledTimes(forgets);
  });
});
