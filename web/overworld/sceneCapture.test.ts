import type Phaser from "phaser";
import { describe, expect, it, vi } from "vitest";
import { canvasBlob, dataUrlBlob } from "./sceneCapture";

const pngSignature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const base64 = btoa(String.fromCharCode(...pngSignature, 0x00, 0xff));

describe("dataUrlBlob", () => {
  it("decodes the renderer's base64 data: URL to its bytes and type, without fetch", async () => {
    const blob = dataUrlBlob(`data:image/png;base64,${base64}`);
    expect(blob?.type).toBe("image/png");
    expect([...new Uint8Array(await (blob as Blob).arrayBuffer())]).toEqual([...pngSignature, 0x00, 0xff]);
  });

  it.each([
    ["a blob: URL", "blob:http://local-asset.localhost/1234"],
    ["a data: URL without base64", "data:image/png,%89PNG"],
    ["broken base64", "data:image/png;base64,@@@"],
    ["an empty source", ""],
  ])("gives nothing for %s", (_, url) => {
    expect(dataUrlBlob(url)).toBeUndefined();
  });
});

describe("canvasBlob", () => {
  it("draws one frame and reads it without updating the scenes, so no input is handled", async () => {
    const calls: string[] = [];
    const png = new Blob(["png"], { type: "image/png" });
    const game = {
      canvas: { toBlob: (done: (blob: Blob | null) => void) => (calls.push("read"), done(png)) },
      renderer: { preRender: () => calls.push("clear"), postRender: () => calls.push("finish") },
      scene: { render: () => calls.push("draw"), update: () => calls.push("update") },
      step: vi.fn(() => calls.push("step")),
    } as unknown as Phaser.Game;
    expect(await canvasBlob(game)).toBe(png);
    expect(calls).toEqual(["clear", "draw", "finish", "read"]);
  });
});
