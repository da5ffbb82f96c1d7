// Trying the program by hand: the production build against the stand-in started to keep what a
// person does. A registered name, a created character and a sent chat line show; a wild battle
// started through the control route ends by the moves chosen in the overlay.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { contract, installFakeShell } from "./fakeShell.mjs";
import { serveCachedFiles } from "./assetImages.mjs";
import { pointAtStandIn, standInServer, waitFor } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer({ keep: true });
const shot = (page, name) => page.screenshot({ path: `${artefacts}/kept-${name}.png` });
const control = (command, args) => standIn.server.control(command, args);

test("a registered name, a created character, a chat line and a battle played to its end all show", async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await serveCachedFiles(context);
  await pointAtStandIn(context, standIn.server);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await installFakeShell(page, { cacheState: { resolve: contract("rom-cache-state") } });
  await page.goto(suite.server.url);

  await page.getByRole("tab", { name: "注册新账号" }).click();
  await page.locator("#auth-username").fill("mira_road");
  await page.locator("#auth-password").fill("hunter2222");
  await page.getByRole("button", { name: "注册并签发 JWT" }).click();
  await page.getByText("已登录账号：mira_road（角色权限：player）· 角色槽位 0/3").waitFor();

  await page.locator("#new-char-name").fill("mira1");
  await page.getByRole("button", { name: "创建角色" }).click();
  const card = page.getByRole("article", { name: "Slot 1 · mira1" });
  await card.waitFor();
  await shot(page, "lobby");
  // the list is the server's: a reload logs in again and finds the character
  await page.reload();
  await page.getByRole("tab", { name: "登录已有账号" }).click();
  await page.locator("#auth-username").fill("mira_road");
  await page.locator("#auth-password").fill("hunter2222");
  await page.getByRole("button", { name: "登录进入角色大厅" }).click();
  await card.waitFor();

  await card.getByRole("button", { name: "进入velmora大世界" }).click();
  const chat = page.getByRole("region", { name: "聊天" });
  await chat.waitFor();
  await chat.getByPlaceholder(/^输入/).fill("hello velmora");
  await chat.getByPlaceholder(/^输入/).press("Enter");
  const echoed = chat.getByRole("list", { name: "聊天消息" }).getByRole("listitem").filter({ hasText: "hello velmora" });
  await echoed.waitFor();
  assert.match(await echoed.textContent(), /mira1/);
  await shot(page, "world");

  await control("start-battle");
  const overlay = page.getByRole("dialog", { name: "战斗" });
  await overlay.waitFor();
  const move = overlay.getByRole("button", { name: /PP \d+\/\d+/ });
  for (const [turn, hp] of [[2, "60%"], [3, "20%"]]) {
    await move.click();
    await overlay.getByText(`第 ${turn} 回合`).waitFor();
    await overlay.getByText(`HP ${hp}`).waitFor();
  }
  await overlay.getByText("野生的小鸟 受到了 40% 的伤害。").last().waitFor();
  await shot(page, "battle");
  await move.click();
  const settlement = overlay.getByRole("region", { name: "战斗结算" });
  await settlement.getByText("mira1 获胜！").waitFor();
  await shot(page, "settlement");
  const sent = await waitFor("three moves at the battle room", async () => {
    const moves = (await control("messages")).filter((m) => m.roomName === "battle").map((m) => m.message);
    return moves.length === 3 ? moves : undefined;
  });
  assert.deepEqual(sent, Array(3).fill({ actionType: "move", moveSlotIndex: 1 }));
  assert.deepEqual(errors, []);
  await context.close();
});
