// Keys and clicks as a player gives them, in the production build inside the fake shell, in the
// world of the stand-in game server: Escape typed into a dialog's field closes that dialog alone,
// a double click on a move sends one action (read from the stand-in's log), a held touch on a hotbar
// slot opens its menu and nothing more, and the page header makes room in a short landscape window
// while in the world.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { contract, installFakeShell } from "./fakeShell.mjs";
import { enterWorldInFakeShell, logInAsFixtureTrainer, pointAtStandIn, standInServer, waitFor } from "./standIn.mjs";
import { tsImport } from "tsx/esm/api";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer();
const control = (command, args) => standIn.server.control(command, args);
const shot = (page, label) => page.screenshot({ path: `${artefacts}/dialogKeys-${label}.png` });

const database = JSON.parse(readFileSync(resolve(import.meta.dirname, "../../web/data/generated/offlineGameDatabase.json"), "utf8"));
const moveName = (id) => database.moves[String(id)].names["zh-Hans"];
const itemName = (id) => database.items[String(id)].names["zh-Hans"];

const toolbar = (page) => page.getByRole("navigation", { name: "大世界工具栏" });
const headerTitle = (page) => page.getByRole("heading", { name: /^game-varnok · velmora大世界与 5 卡带本地缓存客户端/ });

const { rpgStateFixture } = await tsImport("../server/roomFixtures.ts", import.meta.url);

async function enterWorld(viewport = { width: 1280, height: 800 }, hasTouch = false) {
  await control("reset");
  const context = await suite.browser.newContext({ viewport, hasTouch });
  await pointAtStandIn(context, standIn.server);
  const { page, errors } = await enterWorldInFakeShell(context, suite.server.url);
  await toolbar(page).waitFor();
  return { page, errors, context, close: () => context.close() };
}

test("Escape typed into the creature index's search box closes the index alone; the hub stays until the next Escape", async () => {
  const { page, errors, close } = await enterWorld();
  await toolbar(page).getByRole("button", { name: /^队伍 \(/ }).click();
  const hub = page.getByRole("dialog", { name: "RPG 中心" });
  await hub.waitFor();
  // The toolbar lies under the hub's backdrop but stays reachable from the keyboard.
  await toolbar(page).getByRole("button", { name: "图鉴 (N)", exact: true }).focus();
  await page.keyboard.press("Enter");
  const index = page.getByRole("dialog", { name: "全国图鉴", exact: true });
  await index.waitFor();

  const search = index.getByPlaceholder("搜索编号 / 中文名 / 英文名（如 25 / zibbet）...");
  await search.click();
  await search.pressSequentially("25");
  await index.getByRole("button", { name: /^#025/ }).waitFor();
  await shot(page, "index-over-hub");
  await page.keyboard.press("Escape");
  await index.waitFor({ state: "detached" });
  assert.equal(await hub.isVisible(), true);
  await shot(page, "hub-after-escape");

  await page.keyboard.press("Escape");
  await hub.waitFor({ state: "detached" });
  assert.deepEqual(errors, []);
  await close();
});

test("a double click on a move sends one move; the next turn offers the moves again", async () => {
  const { page, errors, close } = await enterWorld();
  await control("start-battle", {});
  const overlay = page.getByRole("dialog", { name: "战斗" });
  await overlay.getByText("第 1 回合").waitFor();
  const battleMessages = async () => (await control("messages")).filter((m) => m.roomName === "battle");
  const move = overlay.getByRole("button", { name: new RegExp(`^${moveName(10)}`) });

  await move.dblclick();
  await waitFor("the move", async () => (await battleMessages()).length > 0);
  // a second action would arrive by now
  await new Promise((ok) => setTimeout(ok, 300));
  assert.deepEqual(
    (await battleMessages()).map((m) => [m.type, m.message]),
    [["battle_action", { actionType: "move", moveSlotIndex: 1 }]],
  );
  await overlay.getByText("第 2 回合").waitFor();
  await shot(page, "after-double-click");

  assert.equal(await move.isDisabled(), false);
  await move.click();
  await overlay.getByText("第 3 回合").waitFor();
  await waitFor("the second move", async () => (await battleMessages()).length === 2);
  assert.deepEqual(errors, []);
  await close();
});

test("in a short landscape window the page header shows in the lobby and makes room in the world", async () => {
  await control("reset");
  const context = await suite.browser.newContext({ viewport: { width: 960, height: 480 } });
  await pointAtStandIn(context, standIn.server);
  const page = await context.newPage();
  await installFakeShell(page, { cacheState: { resolve: contract("rom-cache-state") } });
  await page.goto(suite.server.url);
  await logInAsFixtureTrainer(page);
  const enter = page.getByRole("button", { name: "进入velmora大世界" });
  await enter.waitFor();
  assert.equal(await headerTitle(page).isVisible(), true);
  await shot(page, "compact-lobby");

  await enter.click();
  await toolbar(page).waitFor();
  assert.equal(await headerTitle(page).isVisible(), false);
  // the click on the lobby's button scrolled the page: the top of the world view is the toolbar
  await page.evaluate(() => window.scrollTo(0, 0));
  const top = await toolbar(page).boundingBox();
  assert.ok(top.y < 20, JSON.stringify(top));
  await shot(page, "compact-world");
  await context.close();
});

test("a touch held on a hotbar slot opens its menu, and lifting it neither uses the slot nor closes the menu", async () => {
  const { page, errors, context, close } = await enterWorld({ width: 1280, height: 800 }, true);
  // the middle slot: on a touch device the direction pad and the A and B buttons lie over the strip's ends
  const medicine = { slotKind: "general", slotIndex: 5, itemId: 17, quantity: 3, category: "medicine" };
  await control("push", { type: "rpg_state", message: { ...rpgStateFixture(), hotbarSlots: [medicine] } });
  const slot = page.getByRole("region", { name: "快捷键栏" }).getByRole("button", { name: `${itemName(17)} ×3` });
  await slot.waitFor();
  const box = await slot.boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await shot(page, "hotbar-touch-device");
  const touch = await context.newCDPSession(page);
  const worldMessages = async () => (await control("messages")).filter((m) => m.roomName === "world" && m.type === "hotbar_trigger");

  // a tap uses the slot
  await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await waitFor("the tapped slot's use", async () => (await worldMessages()).length === 1);

  // a hold past 420 ms opens the menu; lifting the finger leaves it open and sends nothing
  await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  const menu = page.getByRole("menu");
  await menu.waitFor();
  await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await new Promise((ok) => setTimeout(ok, 300));
  assert.equal(await menu.isVisible(), true);
  assert.equal((await worldMessages()).length, 1);
  await shot(page, "hotbar-held");
  assert.deepEqual(errors, []);
  await close();
});
