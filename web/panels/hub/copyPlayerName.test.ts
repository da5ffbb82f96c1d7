import { describe, expect, it, vi } from "vitest";
import { copyPlayerName } from "./copyPlayerName";

describe("copyPlayerName", () => {
  it.each<[string, Pick<Clipboard, "writeText"> | undefined, [string, string]]>([
    ["a write that succeeds", { writeText: () => Promise.resolve() }, ["已复制玩家名称「莉娜」", "success"]],
    ["a refused write", { writeText: () => Promise.reject(new DOMException("denied", "NotAllowedError")) }, ["无法写入剪贴板，请手动复制玩家名称「莉娜」", "warning"]],
    ["a write that throws at once", { writeText: () => { throw new TypeError("no"); } }, ["无法写入剪贴板，请手动复制玩家名称「莉娜」", "warning"]],
    ["no clipboard at all", undefined, ["无法写入剪贴板，请手动复制玩家名称「莉娜」", "warning"]],
  ])("%s gives one toast", async (_case, clipboard, toast) => {
    const effects = { toast: vi.fn() };
    await copyPlayerName("莉娜", effects, clipboard);
    expect(effects.toast.mock.calls).toEqual([toast]);
  });

  it("writes exactly the name", async () => {
    const writeText = vi.fn(() => Promise.resolve());
    await copyPlayerName("小雨", { toast: () => undefined }, { writeText });
    expect(writeText.mock.calls).toEqual([["小雨"]]);
  });

  it("reads the platform clipboard when none is given", async () => {
    const writeText = vi.fn(() => Promise.resolve());
    vi.stubGlobal("navigator", { clipboard: { writeText } });
    try {
      const effects = { toast: vi.fn() };
      await copyPlayerName("莉娜", effects);
      expect(writeText).toHaveBeenCalledWith("莉娜");
      expect(effects.toast).toHaveBeenCalledWith("已复制玩家名称「莉娜」", "success");
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
