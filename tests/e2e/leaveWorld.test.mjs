// Leaving the world through the real page: a logout after a kick leaves no chat for the next
// account, and a close by the server says why in the banner and keeps the chat draft.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { serveCachedFiles, windowsUserAgent } from "./assetImages.mjs";
import { enterWorldInFakeShell, logInAsFixtureTrainer, pointAtStandIn, standInServer, waitFor } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });
const suite = servedBrowser();
const standIn = standInServer();
const control = (command, args) => standIn.server.control(command, args);
const shot = (page, name) => page.screenshot({ path: `${artefacts}/leave-${name}.png`, fullPage: true });

const chat = (page) => page.getByRole("region", { name: "聊天" });
const lines = (page) => chat(page).getByRole("list", { name: "聊天消息" }).getByRole("listitem");
const messageField = (page) => chat(page).getByPlaceholder(/^输入/);
const whisperTab = (page) => chat(page).locator("header").getByRole("button", { name: "私聊", exact: true });
const enterButton = (page) => page.getByRole("button", { name: "进入velmora大世界" });
const emptyFeed = "当前页签暂无聊天消息。可在下方切换 11 频道发言。";

const whisper = {
  id: "m-whisper-1",
  channel: "whisper",
  senderCharacterId: "9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a",
  senderName: "莉娜",
  senderRole: "player",
  targetName: "凯什_01",
  mapId: "MAP_CORVIN_TOWN",
  channelId: 1,
  content: "只给你看的悄悄话",
  sentAtEpochMs: Date.UTC(2025, 0, 2, 3, 4, 5),
};

/** The requests since the last reset, once one of each wanted path has arrived. */
const requestsSettled = (...paths) =>
  waitFor(`requests ${paths.join(", ")}`, async () => {
    const urls = (await control("requests")).map((r) => r.url);
    return paths.every((path) => urls.includes(path));
  });

/** A page with the fake shell and a ready cache, logged in and seated in the stand-in's world room. */
async function enterWorld() {
  await control("reset");
  const context = await suite.browser.newContext({ userAgent: windowsUserAgent, viewport: { width: 1280, height: 900 } });
  await serveCachedFiles(context);
  await pointAtStandIn(context, standIn.server);
  // seats of earlier pages linger while the room waits for them to resume; pushes go to the newest
  const earlier = new Set((await control("sessions")).map((s) => s.sessionId));
  const { page, errors } = await enterWorldInFakeShell(context, suite.server.url);
  await chat(page).waitFor();
  await waitFor("the world seat", async () => (await control("sessions")).some((s) => s.roomName === "world" && !earlier.has(s.sessionId)));
  return { page, errors, close: () => context.close() };
}

/** The stand-in's login and character list for another account name. */
async function answersFor(username) {
  const http = standIn.server.httpBaseUrl;
  const post = { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify({ username, password: "12345678" }) };
  const auth = await (await fetch(`${http}/api/v1/auth/login`, post)).json();
  const list = await (await fetch(`${http}/api/v1/characters`, { headers: { authorization: `Bearer ${auth.accessToken}` } })).json();
  const account = { ...auth.account, username };
  return [
    { status: 200, json: { ...auth, account } },
    { status: 200, json: { ...list, account } },
  ];
}

test("logging out after a whisper and a kick, the next account sees none of the earlier chat", async () => {
  const { page, errors, close } = await enterWorld();
  await whisperTab(page).click();
  await control("push", { type: "chat_message", message: whisper });
  await lines(page).filter({ hasText: "只给你看的悄悄话" }).waitFor();

  // Taken over elsewhere: back in the lobby under the kick banner, the account reloaded.
  await control("reset");
  await control("kick");
  await page.getByText("[顶号下线保护 Code 4001]").waitFor();
  await requestsSettled("/api/v1/characters", "/api/v1/world/server-status");
  const answers = await answersFor("ivra_trainer");
  await control("reset");
  await control("script", { answers });

  await page.getByRole("button", { name: "退出账号" }).click();
  await page.getByRole("region", { name: "账号登录与注册" }).waitFor();
  await logInAsFixtureTrainer(page);
  await page.getByText(/^已登录账号：ivra_trainer/).waitFor();
  await enterButton(page).click();
  await chat(page).waitFor();
  await whisperTab(page).click();
  await lines(page).getByText(emptyFeed, { exact: true }).waitFor();
  assert.equal(await page.getByText("只给你看的悄悄话").count(), 0);
  await shot(page, "next-account");
  assert.deepEqual(errors, []);
  await close();
});

for (const [code, reason] of [[4500, "SERVER_MAINTENANCE"], [1011, "INTERNAL_ERROR"]]) {
  test(`a close by the server with ${code} shows its code and reason, and the chat draft waits for the next entry`, async () => {
    const { page, errors, close } = await enterWorld();
    await messageField(page).fill("还没发出去的话");
    await control("close", { code, reason });
    const banner = page.getByRole("alert").filter({ hasText: `[世界会话已断开 Code ${code}] ${reason}` });
    await banner.waitFor();
    assert.equal(
      await banner.textContent(),
      `[世界会话已断开 Code ${code}] ${reason}：已返回角色大厅，可重新进入velmora大世界。`,
    );
    await enterButton(page).waitFor();
    await shot(page, `closed-${code}`);

    // The next entry clears the banner; the draft is still in the field.
    await enterButton(page).click();
    await chat(page).waitFor();
    assert.equal(await messageField(page).inputValue(), "还没发出去的话");
    assert.equal(await banner.count(), 0);
    assert.deepEqual(errors, []);
    await close();
  });
}
