// The wizard's busy mark through the real page: only the slot picked last is busy, an earlier slot
// can be picked again while a later one verifies, and the earlier pick's late answer is dropped.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { contract, installFakeShell, release } from "./fakeShell.mjs";
import { serveCachedFiles, windowsUserAgent } from "./assetImages.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });
const suite = servedBrowser();

const manifest = contract("cache-lock-manifest");
const digestOf = (digit) => digit.repeat(40);
const slotRecord = (slot, digit) => ({ ...manifest.slots[slot], sha1Hex: digestOf(digit) });
const emptyState = { resolve: { cacheProtocolVersion: 1, cacheRootDir: "/data/rom-cache/v1", existingLock: null } };
const slotCard = (page, index) => page.getByRole("region", { name: `Slot ${index}` });
const slotButton = (page, index) => slotCard(page, index).getByRole("button");
const checking = "正在流式校验 SHA-1 与图形锚点…";
const shot = (page, name) => page.screenshot({ path: `${artefacts}/${name}.png`, fullPage: true });

test("only the slot picked last is busy; slot 1 is picked again while slot 2 verifies and its stale answer is dropped", async () => {
  const context = await suite.browser.newContext({ userAgent: windowsUserAgent, viewport: { width: 1280, height: 720 } });
  await serveCachedFiles(context);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await installFakeShell(page, {
    cacheState: emptyState,
    dialog: ["/roms/first.gba", "/roms/second.gba", "/roms/again.gba"],
    verify: {
      "/roms/first.gba": { resolve: slotRecord("slot1_tovasi", "1"), gate: "first" },
      "/roms/second.gba": { resolve: slotRecord("slot2_quessen", "2"), gate: "second" },
      "/roms/again.gba": { resolve: slotRecord("slot1_tovasi", "3"), gate: "again" },
    },
  });
  await page.goto(suite.server.url);

  await slotButton(page, 1).click();
  await slotCard(page, 1).getByRole("button", { name: checking }).waitFor();
  await slotButton(page, 2).click();
  await slotCard(page, 2).getByRole("button", { name: checking }).waitFor();
  // Slot 1 still waits for its first answer, but it is no longer the busy slot.
  assert.equal(await slotButton(page, 1).textContent(), "选择本地 ROM");
  assert.equal(await slotButton(page, 1).isDisabled(), false);
  await shot(page, "busy-slot-second");

  await slotButton(page, 1).click();
  await slotCard(page, 1).getByRole("button", { name: checking }).waitFor();
  assert.equal(await slotButton(page, 2).textContent(), "选择本地 ROM");

  await release(page, "again");
  await slotCard(page, 1).getByText(`SHA1=${"3".repeat(12)}…`).waitFor();
  // The first pick's answer lands last and is dropped.
  await release(page, "first");
  await page.waitForTimeout(200);
  assert.equal(await slotCard(page, 1).getByText(`SHA1=${"1".repeat(12)}…`).count(), 0);
  await slotCard(page, 1).getByText(`SHA1=${"3".repeat(12)}…`).waitFor();
  assert.equal(await slotButton(page, 1).textContent(), "重新选择 ROM");

  await release(page, "second");
  await slotCard(page, 2).getByText(`SHA1=${"2".repeat(12)}…`).waitFor();
  for (const index of [1, 2]) assert.equal(await slotButton(page, index).isDisabled(), false);
  await shot(page, "busy-slot-settled");
  assert.deepEqual(errors, []);
  await context.close();
});
