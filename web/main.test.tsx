// @vitest-environment happy-dom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";

// the game framework needs a real canvas; the root's own behaviour is under test here
vi.mock("./overworld/OverworldCanvas", () => ({ OverworldCanvas: () => null }));

beforeEach(() => {
  vi.resetModules();
  document.body.innerHTML = "";
});

describe("bootstrap", () => {
  // The first import transforms the whole page's module graph, which takes seconds on a busy machine.
  it("stops when the page has no mount element", async () => {
    await expect(import("./main")).rejects.toThrow("Missing #root mount element in index.html");
  });

  it("mounts the root component on #root", async () => {
    document.body.innerHTML = '<div id="root"></div>';
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    await act(async () => {
      await import("./main");
    });
    expect(document.getElementById("root")?.childElementCount).toBeGreaterThan(0);
  });
});
