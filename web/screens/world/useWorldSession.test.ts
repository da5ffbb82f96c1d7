import { describe, expect, it } from "vitest";
import { nurseHealedText } from "./useWorldSession";

describe("nurseHealedText", () => {
  it("counts the healed party without fast text", () => {
    expect(nurseHealedText(3, false, undefined)).toBe("mireth护士已为全部 3 只随身varnok恢复满状态！");
  });

  it("shows the system message with fast text, and the string pack's version of it", () => {
    const plain = nurseHealedText(3, true, undefined);
    expect(plain).not.toBe("NURSE_MIRETH_FAST_HEAL");
    const pack = { packName: "p", locale: "zh-Hans" as const, overrides: { systemMessages: { NURSE_MIRETH_FAST_HEAL: "满血了" } } };
    expect(nurseHealedText(3, true, pack)).toBe("满血了");
  });
});
