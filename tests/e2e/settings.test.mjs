// The settings dialog in the production build, opened from the header in a plain browser: every
// tab, saving and reloading, the video keep-or-revert countdown on Playwright's clock, a rebind
// and a refused conflict, and the stored string pack.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const tabs = ["影像", "声音", "控制", "游戏", "其他", "语言", "聊天", "工具", "界面", "联动"];

async function openPage({ clock = false, storage = {} } = {}) {
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 720 } });
  if (clock) await context.clock.install();
  await context.addInitScript((entries) => {
    // only on the first load: a reload must show what the page itself stored
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, storage);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(suite.server.url);
  return { page, errors, close: () => context.close() };
}

const dialog = (page) => page.getByRole("dialog", { name: "设置（Varnmmo 同构 10 页签）" });
const shot = (page, name) => page.screenshot({ path: `${artefacts}/${name}.png` });
const stored = (page, key) => page.evaluate((k) => JSON.parse(localStorage.getItem(k) ?? "null"), key);

async function openSettings(page) {
  await page.getByRole("button", { name: "设置", exact: true }).click();
  await dialog(page).waitFor();
}

async function showTab(page, label) {
  await dialog(page).getByRole("navigation", { name: "设置分类页签" }).getByRole("button", { name: label }).click();
  await dialog(page).getByRole("region", { name: label, exact: true }).waitFor();
}

/** The card lies inside the 1280×720 window and no text of the pane spills out of its row. */
async function assertFits(page) {
  const box = await dialog(page).boundingBox();
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1280 && box.y + box.height <= 720, JSON.stringify(box));
  const spilled = await page.evaluate(() =>
    [...document.querySelectorAll(".settings-scroll-pane *")]
      .filter((el) => el.children.length === 0 && el.scrollWidth > el.clientWidth + 1 && el.clientWidth > 0)
      .map((el) => el.textContent),
  );
  assert.deepEqual(spilled, []);
}

test("every tab opens from the header, fits the window and shows its own controls", async () => {
  const { page, errors, close } = await openPage();
  await openSettings(page);
  for (const [index, label] of tabs.entries()) {
    await showTab(page, label);
    const current = dialog(page).getByRole("button", { name: label });
    assert.equal(await current.getAttribute("aria-current"), "page");
    await assertFits(page);
    await shot(page, `settings-tab-${index + 1}`);
    const scrolled = await page.evaluate(() => {
      const pane = document.querySelector(".settings-scroll-pane");
      pane.scrollTop = pane.scrollHeight;
      return pane.scrollTop > 0;
    });
    if (scrolled) await shot(page, `settings-tab-${index + 1}-end`);
  }
  await showTab(page, "其他");
  await dialog(page).getByText("运行宿主：Web Browser").waitFor();
  await dialog(page).getByText("ROM 缓存：未导入 / 降级占位").waitFor();
  await dialog(page).getByText("当前状态：原版标准 UTF-8 词典").waitFor();
  await page.keyboard.press("Escape");
  await dialog(page).waitFor({ state: "detached" });
  assert.deepEqual(errors, []);
  await close();
});

test("saved settings and keywords are stored and shown again after a reload", async () => {
  const { page, errors, close } = await openPage();
  await openSettings(page);
  await dialog(page).getByLabel("显示 FPS 帧率计数器").check();
  await showTab(page, "聊天");
  await dialog(page).getByLabel("关键词高亮提醒表（词条 #1547，逗号分隔，1B 聊天联动）").fill(" 闪光 ，grisk道馆,\nzibbet ");
  await showTab(page, "界面");
  await dialog(page).getByRole("radio", { name: "高对比度清晰" }).click();
  await dialog(page).getByRole("button", { name: "保存并应用 (Save)" }).click();
  await dialog(page).waitFor({ state: "detached" });
  assert.equal(await page.locator("main").getAttribute("class").then((c) => c.includes("client-theme-high-contrast")), true);
  const settings = await stored(page, "game-varnok:settings:v1");
  assert.equal(settings.video.showFpsCounter, true);
  assert.deepEqual(settings.chat.wordPingKeywords, ["闪光", "grisk道馆", "zibbet"]);

  await page.reload();
  await openSettings(page);
  assert.equal(await dialog(page).getByLabel("显示 FPS 帧率计数器").isChecked(), true);
  await showTab(page, "聊天");
  assert.equal(
    await dialog(page).getByLabel("关键词高亮提醒表（词条 #1547，逗号分隔，1B 聊天联动）").inputValue(),
    "闪光, grisk道馆, zibbet",
  );
  await showTab(page, "界面");
  assert.equal(await dialog(page).getByRole("radio", { name: "高对比度清晰" }).getAttribute("aria-checked"), "true");
  assert.deepEqual(errors, []);
  await close();
});

test("a new scale asks for confirmation and goes back after 15 seconds; Escape answers only the alert", async () => {
  const { page, errors, close } = await openPage({ clock: true });
  const fontSize = () => page.evaluate(() => document.documentElement.style.fontSize || "100%");
  await openSettings(page);
  await dialog(page).getByLabel("显示 FPS 帧率计数器").check();
  await dialog(page).getByRole("radio", { name: "115%" }).click();
  await dialog(page).getByRole("button", { name: "保存并应用 (Save)" }).click();
  const alert = page.getByRole("alertdialog", { name: "影像模式已更新，请确认是否保留这些设置" });
  await alert.getByRole("button", { name: "保留设置 (15s)" }).waitFor();
  assert.equal(await fontSize(), "115%");
  await page.clock.runFor(5000);
  await alert.getByText("若画面异常或无响应，将在10秒后自动还原至上次可用配置。").waitFor();
  await shot(page, "settings-video-countdown");
  await page.clock.runFor(10000);
  await alert.waitFor({ state: "detached" });
  await dialog(page).getByText("影像模式已还原至上次可用配置。").waitFor();
  assert.equal(await fontSize(), "100%");
  assert.equal(await dialog(page).getByRole("radio", { name: "100%" }).getAttribute("aria-checked"), "true");
  assert.equal(await dialog(page).getByLabel("显示 FPS 帧率计数器").isChecked(), false);
  const settings = await stored(page, "game-varnok:settings:v1");
  assert.equal(settings.video.uiScale, 1);
  assert.equal(settings.video.showFpsCounter, false);

  await dialog(page).getByRole("radio", { name: "125%" }).click();
  await dialog(page).getByRole("button", { name: "保存并应用 (Save)" }).click();
  await alert.waitFor();
  await page.keyboard.press("Escape");
  await alert.waitFor({ state: "detached" });
  assert.equal(await dialog(page).isVisible(), true);
  assert.equal(await fontSize(), "100%");
  await page.keyboard.press("Escape");
  await dialog(page).waitFor({ state: "detached" });
  assert.deepEqual(errors, []);
  await close();
});

test("a key is rebound through capture, a taken key is refused with its message, Escape cancels a capture", async () => {
  const { page, errors, close } = await openPage();
  await openSettings(page);
  await showTab(page, "控制");
  const row = (label) => dialog(page).getByRole("listitem").filter({ hasText: label });
  await row("A 键（确认 / 交互）").getByRole("button", { name: "Z", exact: true }).click();
  await row("A 键（确认 / 交互）").getByRole("button", { name: "按下任意键..." }).waitFor();
  await page.keyboard.press("KeyQ");
  await dialog(page).getByRole("status").getByText("已将「A 键（确认 / 交互）」绑定为 Q（点击保存生效）").waitFor();

  await row("B 键（取消）").getByRole("button", { name: "X", exact: true }).click();
  await page.keyboard.press("KeyQ");
  await dialog(page).getByRole("alert").getByText("按键 Q 已被「A 键（确认 / 交互）」占用，请先解绑或更换其他按键。").waitFor();
  assert.equal(await row("B 键（取消）").getByRole("button", { name: "X", exact: true }).count(), 1);
  await shot(page, "settings-rebind-conflict");

  await row("Y 键").getByRole("button", { name: "+ 副键" }).click();
  await page.keyboard.press("Escape");
  await dialog(page).getByText("已取消本次按键捕获。").waitFor();
  assert.equal(await dialog(page).isVisible(), true);

  await dialog(page).getByRole("button", { name: "保存并应用 (Save)" }).click();
  await dialog(page).waitFor({ state: "detached" });
  const keys = await stored(page, "game-varnok:keybindings:v1");
  assert.deepEqual([keys.bindings.key_a, keys.bindings.key_b, keys.bindings.key_y], [["KeyQ"], ["KeyX"], ["KeyA"]]);
  await page.reload();
  await openSettings(page);
  await showTab(page, "控制");
  await row("A 键（确认 / 交互）").getByRole("button", { name: "Q", exact: true }).waitFor();
  assert.deepEqual(errors, []);
  await close();
});

test("a stored string pack is named in the other tab; its editor waits for the world", async () => {
  const pack = { packName: "e2e 测试字串包", locale: "zh-Hans", overrides: { species: { 25: "测试名称" } } };
  const { page, errors, close } = await openPage({
    storage: { "game-varnok:custom-string-pack:v1": JSON.stringify(pack) },
  });
  await openSettings(page);
  await showTab(page, "其他");
  await dialog(page).getByText("当前状态：已启用「e2e 测试字串包」").waitFor();
  await dialog(page).getByRole("button", { name: "管理字串包" }).click();
  await dialog(page).waitFor({ state: "detached" });
  await page.getByRole("status").getByText("请先登录并进入velmora大世界地图后再打开字串包编辑器。").waitFor();
  assert.deepEqual(errors, []);
  await close();
});
