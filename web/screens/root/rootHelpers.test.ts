// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { getAppConstants } from "./appConstants";
import { clampSpecies, previewSpeciesOf } from "../wizard/CachePanel";
import { modalStackOf } from "../world/modalStack";
import { screenshotFileName, takeScreenshot } from "./screenshot";

describe("getAppConstants", () => {
  it("counts the slot table, the maps and the species", () => {
    const constants = getAppConstants();
    expect(constants).toMatchObject({ cacheProtocolVersion: 1, romSlotCount: 5, goldenMapCount: 16, speciesCount: 649 });
    expect(constants.starterPreviewNames).toHaveLength(3);
    expect(getAppConstants("en").starterPreviewNames).not.toEqual(constants.starterPreviewNames);
  });
});

describe("modal stack", () => {
  const none = { battle: false, hubPanel: false, restPanel: false, starterPicker: false, settings: false };
  it.each([
    [{}, []],
    [{ settings: true }, ["settings"]],
    [{ battle: true, hubPanel: true, restPanel: true }, ["battle", "rpg_panel", "rpg_panel"]],
    [{ hubPanel: true, starterPicker: true, settings: true }, ["rpg_panel", "dialog", "settings"]],
  ])("%j gives %j", (open, stack) => {
    expect(modalStackOf({ ...none, ...open })).toEqual(stack);
  });
});

describe("cache panel species field", () => {
  it.each([
    ["", 25, 25],
    ["0", 0, 1],
    ["700", 700, 649],
    ["494", 494, 494],
    ["12abc", 12, 12],
  ])("%j reads as %d and shows %d", (text, read, shown) => {
    expect(previewSpeciesOf(text)).toBe(read);
    expect(clampSpecies(previewSpeciesOf(text))).toBe(shown);
  });
});

describe("screenshot", () => {
  it("names the file by the UTC time to the second", () => {
    expect(screenshotFileName(new Date("2025-01-31T12:34:56.789Z"))).toBe("game-varnok-capture-2025-01-31T12-34-56.png");
  });

  const effects = () => ({ toast: vi.fn(), playCue: vi.fn() });

  it("tells the user when there is no canvas", async () => {
    const seen = effects();
    await takeScreenshot(undefined, seen);
    expect(seen.toast).toHaveBeenCalledWith("当前界面暂无大世界画布可截图，请先进入velmora地图后再按 F11。", "info");
    expect(seen.playCue).not.toHaveBeenCalled();
  });

  it.each([
    ["no image", () => Promise.resolve(null)],
    ["a failed capture", () => Promise.reject(new Error("lost context"))],
    ["a refused download URL", () => {
      vi.spyOn(URL, "createObjectURL").mockImplementationOnce(() => {
        throw new Error("blob URLs are off");
      });
      return Promise.resolve(new Blob(["png"]));
    }],
  ])("warns and plays the error cue on %s", async (_, capturePngBlob) => {
    const seen = effects();
    await takeScreenshot({ capturePngBlob }, seen);
    expect(seen.toast).toHaveBeenCalledWith("画布截图失败：当前渲染上下文未返回图像数据。", "warning");
    expect(seen.playCue).toHaveBeenCalledWith("error");
  });

  it("offers the PNG as a download and releases its URL 1.5 s later", async () => {
    vi.useFakeTimers();
    const revoke = vi.spyOn(URL, "revokeObjectURL");
    const clicked: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this.download);
    });
    const seen = effects();
    await takeScreenshot({ capturePngBlob: async () => new Blob(["png"]) }, seen, () => new Date("2025-01-31T12:34:56Z"));
    expect(clicked).toEqual(["game-varnok-capture-2025-01-31T12-34-56.png"]);
    expect(seen.playCue).toHaveBeenCalledWith("screenshot");
    expect(seen.toast).toHaveBeenCalledWith("已保存大世界画布截图 PNG（game-varnok-capture-2025-01-31T12-34-56.png）。", "success");
    vi.advanceTimersByTime(1499);
    expect(revoke).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(revoke).toHaveBeenCalledTimes(1);
    vi.useRealTimers();
  });
});
