// Targets stay under the cursor: in the production build, against the stand-in, the hub's tab row,
// the creature index's first row, the battle panel, the world toolbar's buttons and the lobby's
// content keep their places while what is around them changes; the form controls are drawn by the
// page and the browser's validation texts are the page's own Chinese ones.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { tsImport } from "tsx/esm/api";
import { servedBrowser } from "./browser.mjs";
import { enterWorldInFakeShell, openOnlineRoute, pointAtStandIn, standInServer } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer();
const control = (command, args) => standIn.server.control(command, args);
const shot = (page, name) => page.screenshot({ path: `${artefacts}/layout-${name}.png` });

const { monsterInstanceFixture, rpgStateFixture } = await tsImport("../server/roomFixtures.ts", import.meta.url);

const toolbar = (page) => page.getByRole("navigation", { name: "大世界工具栏" });

/** Where and how large an element is drawn, rounded to whole pixels. */
async function frameOf(locator) {
  const box = await locator.boundingBox();
  assert.ok(box, "the element is drawn");
  return { x: Math.round(box.x), y: Math.round(box.y), width: Math.round(box.width), height: Math.round(box.height) };
}

/** Where an element is drawn, rounded to whole pixels. */
async function placeOf(locator) {
  const box = await locator.boundingBox();
  assert.ok(box, "the element is drawn");
  return { x: Math.round(box.x), y: Math.round(box.y) };
}

async function enterWorld(viewport = { width: 1280, height: 800 }) {
  await control("reset");
  const context = await suite.browser.newContext({ viewport });
  await pointAtStandIn(context, standIn.server);
  const { page, errors } = await enterWorldInFakeShell(context, suite.server.url);
  await toolbar(page).waitFor();
  return { page, errors, close: () => context.close() };
}

test("the hub's tab row stays where it opened on every tab", async () => {
  const { page, errors, close } = await enterWorld();
  const second = { ...monsterInstanceFixture(), id: "00000000-0000-4000-8000-000000000001", nickname: "小叶", partySlot: 2 };
  await control("push", { type: "rpg_state", message: { ...rpgStateFixture(), party: [monsterInstanceFixture(), second] } });
  await toolbar(page).getByRole("button", { name: "队伍 (2/6)" }).click();
  const hub = page.getByRole("dialog", { name: "RPG 中心" });
  const tabs = hub.getByRole("tablist", { name: "RPG 中心" });
  await tabs.waitFor();
  const opened = { tabs: await placeOf(tabs), frame: await frameOf(hub) };
  for (const [label, name] of [["随身队伍", "party"], ["背包", "bag"], ["友好商店", "mart"], ["mireth / PC箱", "pc"], ["同屏切磋 / 观战", "players"]]) {
    await tabs.getByRole("tab", { name: label }).click();
    assert.equal(await tabs.getByRole("tab", { name: label }).getAttribute("aria-selected"), "true");
    await shot(page, `hub-${name}`);
    assert.deepEqual({ tabs: await placeOf(tabs), frame: await frameOf(hub) }, opened, label);
  }
  assert.deepEqual(errors, []);
  await close();
});

test("the social dialog's tab row stays where it opened on every tab", async () => {
  const { page, errors, close } = await enterWorld();
  await toolbar(page).getByRole("button", { name: /^好友 \(V\)/ }).click();
  const dialog = page.getByRole("dialog", { name: "好友与黑名单", exact: true });
  const tabs = dialog.getByRole("tablist");
  await dialog.getByText(/^好友 \d+\/100$/).waitFor();
  const opened = { tabs: await placeOf(tabs), frame: await frameOf(dialog) };
  const count = await tabs.getByRole("tab").count();
  for (let i = count - 1; i >= 0; i--) {
    await tabs.getByRole("tab").nth(i).click();
    assert.equal(await tabs.getByRole("tab").nth(i).getAttribute("aria-selected"), "true");
    await shot(page, `social-tab-${i}`);
    assert.deepEqual({ tabs: await placeOf(tabs), frame: await frameOf(dialog) }, opened, `tab ${i}`);
  }
  assert.deepEqual(errors, []);
  await close();
});

test("the creature index's first row stays put when the progress arrives", async () => {
  const { page, errors, close } = await enterWorld();
  let answer;
  const held = new Promise((ok) => (answer = ok));
  await page.route("**/varndex", async (route) => {
    await held;
    await route.continue();
  });
  await toolbar(page).getByRole("button", { name: "图鉴 (N)", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "全国图鉴", exact: true });
  await dialog.getByText("正在同步图鉴记录...", { exact: true }).waitFor();
  const first = dialog.getByRole("list", { name: "物种列表" }).getByRole("button").first();
  const before = { row: await placeOf(first), header: await placeOf(dialog.getByRole("heading").first()) };
  await shot(page, "index-syncing");
  answer();
  await dialog.getByText(/^已遇 [1-9]/).waitFor();
  await dialog.getByText("正在同步图鉴记录...", { exact: true }).waitFor({ state: "detached" });
  await shot(page, "index-synced");
  assert.deepEqual({ row: await placeOf(first), header: await placeOf(dialog.getByRole("heading").first()) }, before);
  assert.deepEqual(errors, []);
  await close();
});

test("the battle panel stays where it opened when the ball menu opens", async () => {
  const { page, errors, close } = await enterWorld({ width: 1280, height: 720 });
  const member = { ...{ id: "member-1", partySlotIndex: 1, speciesId: 4, nickname: null, level: 5, gender: "male", isShiny: false },
    ...{ currentHp: 20, maxHp: 20, hpPercent: 100, fainted: false, active: true, statusCondition: null },
    moves: [{ slotIndex: 1, moveId: 10, identifier: "gor-edge", currentPp: 35, maxPp: 35, disabled: false }] };
  const balls = [1, 2, 3, 4].map((itemId) => ({ itemId, quantity: 2, category: "items", sellUnitPrice: 0 }));
  await control("start-battle", { change: { ownParty: [member], usableBagItems: balls, battleHotbarSlots: [], lastTurnDamageEvents: [] } });
  const overlay = page.getByRole("dialog", { name: "战斗" });
  await overlay.getByText("第 1 回合").waitFor();
  const opened = { panel: await placeOf(overlay), tabs: await placeOf(overlay.getByRole("tab", { name: "切换" })) };
  await overlay.getByRole("tab", { name: "varn_sphere (8)" }).click();
  await overlay.getByRole("button", { name: /^投掷 / }).first().waitFor();
  await shot(page, "battle-balls");
  assert.deepEqual({ panel: await placeOf(overlay), tabs: await placeOf(overlay.getByRole("tab", { name: "切换" })) }, opened);
  assert.deepEqual(errors, []);
  await close();
});

test("the toolbar's buttons keep their places on a map with a longer name; the label shows it whole as a tooltip", async () => {
  const { page, errors, close } = await enterWorld();
  const dex = toolbar(page).getByRole("button", { name: "图鉴 (N)", exact: true });
  const before = await placeOf(dex);
  await control("transfer", { targetMapId: "MAP_ROUTE2_FERROW_FOREST_SOUTH_ENTRANCE" });
  const label = toolbar(page).getByText(/^ferrow森林 南入口 \(/);
  await label.waitFor();
  await shot(page, "toolbar-long-map");
  assert.deepEqual(await placeOf(dex), before);
  assert.equal(await label.getAttribute("title"), await label.textContent());
  assert.deepEqual(errors, []);
  await close();
});

async function openLobby() {
  const { context, page, errors } = await openOnlineRoute(suite.browser, standIn.server, suite.server.url);
  await page.getByRole("region", { name: "账号登录与注册" }).waitFor();
  return { page, errors, close: () => context.close() };
}

test("an error in the lobby shows without moving the card below it", async () => {
  const { page, errors, close } = await openLobby();
  const card = page.getByRole("region", { name: "账号登录与注册" });
  const before = await placeOf(card);
  await control("script", { answers: [{ status: 401, json: { error: { code: "INVALID_CREDENTIALS", message: "用户名或密码错误，请重试" } } }] });
  await page.locator("#auth-username").fill("kesh_trainer");
  await page.locator("#auth-password").fill("wrong-password");
  await page.getByRole("button", { name: "登录进入角色大厅" }).click();
  await page.getByRole("alert").getByText("用户名或密码错误，请重试").waitFor();
  await shot(page, "lobby-error");
  assert.deepEqual(await placeOf(card), before);
  assert.deepEqual(errors, []);
  await close();
});

test("a field that breaks its rule says so in Chinese, in the words of its label, and nothing is sent", async () => {
  const { page, errors, close } = await openLobby();
  const message = (selector) => page.locator(selector).evaluate((field) => field.validationMessage);
  const cases = [
    ["#auth-username", "ab", "账号用户名需为 3–24 位字母/数字/下划线"],
    ["#auth-username", "", "账号用户名需为 3–24 位字母/数字/下划线"],
    ["#auth-password", "short", "登录密码至少 8 位"],
  ];
  for (const [selector, text, expected] of cases) {
    await page.locator(selector).fill(text);
    assert.equal(await message(selector), expected, `${selector} "${text}"`);
  }
  await page.locator("#auth-username").fill("kesh_trainer");
  assert.equal(await message("#auth-username"), "");
  const sent = (await control("requests")).length;
  await page.getByRole("button", { name: "登录进入角色大厅" }).click();
  await page.getByRole("button", { name: "切换服务器地址" }).click();
  await page.locator("#server-http-url").fill("not an address");
  assert.equal(await message("#server-http-url"), "HTTP API 地址需为以 http:// 或 https:// 开头的完整网址");
  await shot(page, "lobby-invalid");
  assert.equal((await control("requests")).length, sent);
  assert.deepEqual(errors, []);
  await close();
});

test("check boxes and sliders are drawn in the page's theme, with a focus ring and a checked state", async () => {
  const { page, errors, close } = await openLobby();
  await page.getByRole("button", { name: "设置", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "设置（Varnmmo 同构 10 页签）" });
  await dialog.getByRole("navigation", { name: "设置分类页签" }).getByRole("button", { name: "声音" }).click();
  const box = dialog.getByRole("checkbox", { name: "窗口失焦时自动静音" });
  const slider = dialog.getByRole("slider", { name: "主音量（Master）" });
  const look = (locator) =>
    locator.evaluate((field) => {
      const style = getComputedStyle(field);
      return { appearance: style.appearance, background: style.backgroundColor, outline: style.outlineStyle };
    });
  // on by default: the drawn mark comes and goes with the state
  assert.equal(await box.isChecked(), true);
  const checked = await look(box);
  assert.equal(checked.appearance, "none");
  await box.click();
  assert.equal(await box.isChecked(), false);
  const unchecked = await look(box);
  assert.notEqual(unchecked.background, "rgb(255, 255, 255)");
  assert.notEqual(checked.background, unchecked.background);
  // reached by the keyboard, the box shows its focus ring
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Tab");
  assert.equal(await box.evaluate((field) => field === document.activeElement), true);
  assert.notEqual((await look(box)).outline, "none");
  assert.equal((await look(slider)).appearance, "none");
  await shot(page, "settings-sound");
  await slider.focus();
  await shot(page, "settings-slider-focus");
  await dialog.getByRole("navigation", { name: "设置分类页签" }).getByRole("button", { name: "游戏" }).click();
  await shot(page, "settings-gameplay");
  assert.deepEqual(errors, []);
  await close();
});
