// The overworld canvas inside the production build's world view, against the stand-in game
// server: arrow keys reach the world room as steps, and a refused step's hint shows as a toast.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { logInAsFixtureTrainer, openOnlineRoute, standInServer } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

/** the embedded text of "MAP_WARP_LOCKED_PHASE1" */
const lockedText = "这扇门紧锁着，一期测试暂未开放该室内区域。";

const suite = servedBrowser();
const standIn = standInServer();

async function until(what, check) {
  for (let tries = 0; tries < 100; tries += 1) {
    const found = await check();
    if (found) return found;
    await new Promise((ok) => setTimeout(ok, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

const moves = async () => (await standIn.server.control("messages")).filter((m) => m.roomName === "world" && m.type === "move");

test("in the world view, held arrow keys walk through the world room and a refusal's hint is a warning toast", async () => {
  const { context, page, errors } = await openOnlineRoute(suite.browser, standIn.server, suite.server.url);
  await logInAsFixtureTrainer(page);
  await page.getByRole("button", { name: "进入velmora大世界" }).click();
  await page.locator("canvas").waitFor();
  await page.waitForTimeout(1500);
  await page.screenshot({ path: `${artefacts}/world-canvas.png` });

  await page.keyboard.down("ArrowDown");
  await page.waitForTimeout(100);
  await page.keyboard.up("ArrowDown");
  const [first] = await until("a step in the world room", async () => {
    const sent = await moves();
    return sent.length > 0 && sent;
  });
  assert.deepEqual(first.message, { seq: 1, direction: "down", isRunning: true });

  await standIn.server.control("push", {
    type: "move_rejected",
    message: { seq: 1, reason: "locked_warp", messageKey: "MAP_WARP_LOCKED_PHASE1", authoritativeX: 5, authoritativeY: 7 },
  });
  await page.locator('[role="status"][data-tone="warning"]').getByText(lockedText, { exact: true }).waitFor();
  await page.screenshot({ path: `${artefacts}/world-canvas-hint.png` });
  assert.deepEqual(errors, []);
  await context.close();
});
