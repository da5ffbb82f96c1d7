// The lobby in the production build against the stand-in game server: login and registration,
// characters (creation, deletion and its confirmation), server status, the login queue and world
// entry, the server-address editor and the server's error texts.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { openOnlineRoute, standInServer, waitFor } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer();
const database = JSON.parse(readFileSync(resolve(import.meta.dirname, "../../web/data/generated/offlineGameDatabase.json"), "utf8"));
const descriptors = JSON.parse(readFileSync(resolve(import.meta.dirname, "../../web/data/generated/goldenMapDescriptors.json"), "utf8"));

const shot = (page, name) => page.screenshot({ path: `${artefacts}/lobby-${name}.png`, fullPage: true });
const alert = (page) => page.getByRole("alert");

/** The stand-in's own answers, read the way the client reads them. */
async function serverRecords() {
  const http = standIn.server.httpBaseUrl;
  const post = { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify({ username: "kesh_trainer", password: "12345678" }) };
  const auth = await (await fetch(`${http}/api/v1/auth/login`, post)).json();
  const list = await (await fetch(`${http}/api/v1/characters`, { headers: { authorization: `Bearer ${auth.accessToken}` } })).json();
  await standIn.server.control("reset");
  return { auth, list, character: list.characters[0] };
}

async function requests() {
  return standIn.server.control("requests");
}

const requestOf = (method, path) => waitFor(`${method} ${path}`, async () => (await requests()).find((r) => r.method === method && r.url === path));

/** A page on the online route, pointed at the stand-in, once its first status fetch was answered. */
async function openLobby() {
  const { context, page, errors } = await openOnlineRoute(suite.browser, standIn.server, suite.server.url);
  await page.getByRole("region", { name: "账号登录与注册" }).waitFor();
  await requestOf("GET", "/api/v1/world/server-status");
  return { page, errors, close: () => context.close() };
}

async function logIn(page, mode = "login") {
  await page.getByRole("tab", { name: mode === "login" ? "登录已有账号" : "注册新账号" }).click();
  await page.locator("#auth-username").fill("kesh_trainer");
  await page.locator("#auth-password").fill("hunter22!");
  await page.getByRole("button", { name: mode === "login" ? "登录进入角色大厅" : "注册并签发 JWT" }).click();
  await page.getByText(/^已登录账号：/).waitFor();
}

const card = (page, slot, name) => page.getByRole("article", { name: `Slot ${slot} · ${name}` });

test("registering opens the lobby with the server status and the character; logging out and in again", async () => {
  const { character } = await serverRecords();
  const { page, errors, close } = await openLobby();
  await page.getByRole("tab", { name: "注册新账号" }).click();
  assert.equal(await page.getByRole("tab", { name: "注册新账号" }).getAttribute("aria-selected"), "true");
  await page.locator("#auth-username").fill("kesh_trainer");
  await page.locator("#auth-password").fill("hunter22!");
  await shot(page, "register");
  await page.getByRole("button", { name: "注册并签发 JWT" }).click();
  await page.getByText("已登录账号：kesh_trainer（角色权限：player）· 角色槽位 1/3").waitFor();

  const sent = await requests();
  const register = sent.find((r) => r.url === "/api/v1/auth/register");
  assert.deepEqual(JSON.parse(register.bodyText), { username: "kesh_trainer", password: "hunter22!" });
  assert.ok(sent.findIndex((r) => r.url === "/api/v1/characters") > sent.indexOf(register));

  const status = page.getByRole("region", { name: "服务器状态" });
  await status.getByText("测试服务器").waitFor();
  await status.getByText("在线畅通").waitFor();
  await status.getByText("在线 12/500", { exact: true }).waitFor();
  assert.equal(await status.getByRole("button", { name: "1线 12/60" }).getAttribute("aria-pressed"), "true");

  const mapName = descriptors.find((d) => d.mapId === character.mapId).name["zh-Hans"];
  const slot = card(page, 1, character.name);
  await slot.getByText("kesh外观").waitFor();
  await slot.getByText("起始地区：velmora（Velmora） · 宿敌：tarek").waitFor();
  await slot.getByText(`位置：${mapName} (5, 7)`).waitFor();
  await slot.getByText("金币：¥3000 · 时长：6 分 0 秒").waitFor();
  await slot.getByText("徽章：0/8 · 图鉴：已拥 1 / 已遇 3").waitFor();
  await slot.getByText(`队首：#4 ${database.species["4"].names["zh-Hans"]} Lv.5`).waitFor();
  await page.getByRole("form", { name: "+ 新建角色（空余槽位 2 个）" }).waitFor();
  await shot(page, "with-characters");

  await page.getByRole("button", { name: "退出账号" }).click();
  await page.getByRole("region", { name: "账号登录与注册" }).waitFor();
  assert.equal(await page.locator("#auth-password").inputValue(), "");
  await logIn(page);
  await slot.waitFor();
  assert.deepEqual(errors, []);
  await close();
});

test("a server error envelope shows in the banner and the form keeps what was typed", async () => {
  const { page, errors, close } = await openLobby();
  await standIn.server.control("script", {
    answers: [{ status: 401, json: { error: { code: "INVALID_CREDENTIALS", message: "用户名或密码错误，请重试" } } }],
  });
  await page.locator("#auth-username").fill("kesh_trainer");
  await page.locator("#auth-password").fill("wrong-pass");
  await page.getByRole("button", { name: "登录进入角色大厅" }).click();
  await alert(page).getByText("用户名或密码错误，请重试").waitFor();
  assert.equal(await page.locator("#auth-username").inputValue(), "kesh_trainer");
  assert.equal(await page.locator("#auth-password").inputValue(), "wrong-pass");
  await shot(page, "login-error");
  await page.getByRole("button", { name: "登录进入角色大厅" }).click();
  await page.getByText(/^已登录账号：/).waitFor();
  assert.equal(await alert(page).count(), 0);
  assert.deepEqual(errors, []);
  await close();
});

test("creating a character sends the form and reloads; with three the form is gone; deletion asks for the exact name", async () => {
  const { auth, list, character } = await serverRecords();
  const created = { ...character, id: "8a1b2c3d-4e5f-4a6b-9c7d-8e9f0a1b2c3d", slotIndex: 2, name: "林间_7", avatarPreset: "ivra_female", leadVarnok: null };
  const third = { ...created, id: "9b2c3d4e-5f6a-4b7c-8d9e-0f1a2b3c4d5e", slotIndex: 3, name: "北风" };
  const { page, errors, close } = await openLobby();
  await logIn(page);

  await standIn.server.control("script", {
    answers: [
      { status: 201, json: { character: created } },
      { status: 200, json: { ...list, characters: [character, created] } },
    ],
  });
  await page.locator("#new-char-name").fill("林间_7");
  await page.locator("#new-char-rival").fill("   ");
  await page.getByRole("button", { name: "ivra (Ivra)" }).click();
  assert.equal(await page.getByRole("button", { name: "ivra (Ivra)" }).getAttribute("aria-pressed"), "true");
  await page.getByRole("button", { name: "创建角色" }).click();
  await card(page, 2, "林间_7").getByText("ivra外观").waitFor();
  await card(page, 2, "林间_7").getByText("队首：空队伍（前往hollin研究所领取）").waitFor();
  const create = await requestOf("POST", "/api/v1/characters");
  assert.deepEqual(JSON.parse(create.bodyText), { name: "林间_7", avatarPreset: "ivra_female", rivalName: "tarek", startingRegion: "velmora" });
  await page.getByRole("form", { name: "+ 新建角色（空余槽位 1 个）" }).waitFor();
  assert.equal(await page.locator("#new-char-name").inputValue(), "");
  assert.equal(await page.locator("#new-char-rival").inputValue(), "tarek");

  // A refused creation keeps the form as typed.
  await standIn.server.control("script", { answers: [{ status: 409, json: { error: { code: "NAME_TAKEN", message: "角色昵称已被占用" } } }] });
  await page.locator("#new-char-name").fill("林间_7");
  await page.getByRole("button", { name: "创建角色" }).click();
  await alert(page).getByText("角色昵称已被占用").waitFor();
  assert.equal(await page.locator("#new-char-name").inputValue(), "林间_7");

  // Three characters, the first holding the session lease.
  await page.getByRole("button", { name: "退出账号" }).click();
  const three = [character, created, third];
  await standIn.server.control("script", {
    answers: [
      { status: 200, json: { ...auth, characters: three } },
      { status: 200, json: { ...list, characters: three, activeCharacterId: character.id } },
    ],
  });
  await logIn(page);
  await card(page, 3, "北风").waitFor();
  assert.equal(await page.getByRole("form", { name: /新建角色/ }).count(), 0);
  await card(page, 1, character.name).getByText("该角色当前持有活跃会话租约（进入将原子存盘并顶下旧窗口）").waitFor();
  assert.equal(await card(page, 1, character.name).getByRole("button", { name: "删除" }).isDisabled(), true);

  const dialog = page.getByRole("dialog", { name: "永久删除角色确认" });
  const confirm = dialog.getByRole("button", { name: "确认永久删除" });
  await card(page, 2, "林间_7").getByRole("button", { name: "删除" }).click();
  await dialog.getByText("此操作将永久删除角色 林间_7 及其全部varnok、背包、图鉴与训练家名片，无法恢复。请输入完整角色名以确认：").waitFor();
  assert.equal(await confirm.isDisabled(), true);
  const field = dialog.getByPlaceholder("林间_7");
  await field.fill("林间_");
  assert.equal(await confirm.isDisabled(), true);
  await field.fill("林间_77");
  assert.equal(await confirm.isDisabled(), true);
  await field.press("Escape");
  assert.equal(await dialog.count(), 0);
  await card(page, 2, "林间_7").getByRole("button", { name: "删除" }).click();
  assert.equal(await field.inputValue(), "");
  await page.mouse.click(10, 10);
  assert.equal(await dialog.count(), 0);
  await card(page, 2, "林间_7").getByRole("button", { name: "删除" }).click();
  await field.fill("  林间_7 ");
  assert.equal(await confirm.isDisabled(), false);
  await shot(page, "delete-dialog");
  await standIn.server.control("script", {
    answers: [{ status: 200, json: { deletedCharacterId: created.id, remainingCharacters: [character, third] } }],
  });
  await confirm.click();
  await page.getByRole("status").getByText("角色已永久删除并释放槽位与昵称。").waitFor();
  assert.equal(await dialog.count(), 0);
  assert.equal(await card(page, 2, "林间_7").count(), 0);
  await page.getByRole("form", { name: "+ 新建角色（空余槽位 1 个）" }).waitFor();
  const deletion = await requestOf("DELETE", `/api/v1/characters/${created.id}`);
  assert.deepEqual(JSON.parse(deletion.bodyText), { confirmName: "林间_7" });
  assert.deepEqual(errors, []);
  await close();
});

test("a full server queues the character, polls to ready and enters the world; a kick brings the lobby back", async () => {
  const { character } = await serverRecords();
  const { page, errors, close } = await openLobby();
  await logIn(page);
  await standIn.server.control("set-server-full", { full: true });
  await page.getByRole("button", { name: "进入velmora大世界" }).click();
  const banner = page.getByRole("region", { name: "登录排队" });
  await banner.getByText(`服务器当前满载，正在为角色「${character.name}」排队进服…`).waitFor();
  await banner.getByText("当前排位：第 2 位 / 队列共 4 人 · 预计等待约 20 秒（就绪后自动进入）").waitFor();
  await shot(page, "queue-banner");
  await waitFor("the world session", async () => (await standIn.server.control("sessions")).some((s) => s.roomName === "world"));
  await page.getByText(/^已登录账号：/).waitFor({ state: "detached" });

  const sent = await requests();
  const entries = sent.filter((r) => r.url === "/api/v1/world/enter").map((r) => JSON.parse(r.bodyText));
  assert.deepEqual(entries, [
    { characterId: character.id, preferredChannelId: 1 },
    { characterId: character.id, preferredChannelId: 1, queueTicketId: "ticket-00000001" },
  ]);
  assert.equal(sent.filter((r) => r.url === "/api/v1/world/queue/ticket-00000001").length, 2);

  // Taken over by a newer login: the lobby comes back under the kick banner, reloaded and with a fresh status.
  await standIn.server.control("reset");
  await standIn.server.control("kick");
  await page.getByRole("alert").getByText(/^\[顶号下线保护 Code \d+\] 当前账号已在另一设备或新窗口登录/).waitFor();
  await card(page, 1, character.name).waitFor();
  await requestOf("GET", "/api/v1/characters");
  await requestOf("GET", "/api/v1/world/server-status");
  await shot(page, "after-kick");
  await page.getByRole("button", { name: "知道了" }).click();
  assert.equal(await page.getByRole("alert").count(), 0);
  assert.deepEqual(errors, []);
  await close();
});

test("the preferred channel is clamped and sent; an expired ticket ends the wait with its text; cancelling leaves the queue", async () => {
  const { page, errors, close } = await openLobby();
  await logIn(page);
  await page.locator("input[type=number]").fill("150");
  assert.equal(await page.locator("input[type=number]").inputValue(), "99");
  await page.locator("input[type=number]").fill("");
  assert.equal(await page.locator("input[type=number]").inputValue(), "1");
  await page.locator("input[type=number]").fill("7");
  await standIn.server.control("script-world-entry", { answers: ["queue", "queue"] });
  const banner = page.getByRole("region", { name: "登录排队" });
  await page.getByRole("button", { name: "进入velmora大世界" }).click();
  await banner.waitFor();
  await standIn.server.control("script", {
    answers: [{ status: 200, json: { ticketId: "ticket-00000001", status: "expired", position: 0, queueLength: 0, estimatedWaitSeconds: 0, pollAfterMs: 1000 } }],
  });
  await alert(page).getByText("登录排队票据已过期，请重新进入。").waitFor();
  assert.equal(await banner.count(), 0);
  const entry = await requestOf("POST", "/api/v1/world/enter");
  assert.equal(JSON.parse(entry.bodyText).preferredChannelId, 7);

  await page.getByRole("button", { name: "进入velmora大世界" }).click();
  await banner.getByRole("button", { name: "取消排队" }).click();
  assert.equal(await banner.count(), 0);
  await requestOf("DELETE", "/api/v1/world/queue/ticket-00000002");
  assert.equal(await page.getByRole("button", { name: "进入velmora大世界" }).isDisabled(), false);
  assert.deepEqual(errors, []);
  await close();
});

test("the server-address editor refuses an invalid address, uses a saved one for the next call, and resets", async () => {
  const { page, errors, close } = await openLobby();
  const http = standIn.server.httpBaseUrl;
  await shot(page, "login-card");
  await page.getByText(`当前连接：${http}`).waitFor();
  await page.getByRole("button", { name: "切换服务器地址" }).click();
  const httpField = page.getByLabel("HTTP API 地址");
  const wsField = page.getByLabel("Colyseus WS 地址（选填，留空自动同步推导）");
  assert.equal(await httpField.inputValue(), http);
  assert.equal(await wsField.inputValue(), standIn.server.wsBaseUrl);

  await httpField.fill(`${http}/?debug=1`);
  assert.equal(await wsField.inputValue(), "");
  await page.getByRole("button", { name: "保存并切换地址" }).click();
  await alert(page).getByText("服务器 HTTP 地址不可包含查询参数或 # 锚点", { exact: true }).waitFor();
  await page.getByText(`零内置商业 ROM · 服务端 ${http}`).waitFor();
  await shot(page, "endpoint-error");

  await httpField.fill(`${http}/prefix/`);
  await page.getByRole("button", { name: "保存并切换地址" }).click();
  await page.getByText(`已切换服务器地址：${http}/prefix（${standIn.server.wsBaseUrl}/prefix）`).waitFor();
  assert.equal(await alert(page).count(), 0);
  assert.equal(await httpField.inputValue(), `${http}/prefix`);
  await page.getByText(`当前连接：${http}/prefix`).waitFor();
  await page.locator("#auth-username").fill("kesh_trainer");
  await page.locator("#auth-password").fill("hunter22!");
  await page.getByRole("button", { name: "登录进入角色大厅" }).click();
  await alert(page).getByText("未知接口").waitFor();
  await requestOf("POST", "/prefix/api/v1/auth/login");

  await page.getByRole("button", { name: "恢复默认" }).click();
  await page.getByText("已恢复默认服务器地址：http://127.0.0.1:34001").waitFor();
  assert.equal(await httpField.inputValue(), "http://127.0.0.1:34001");
  assert.equal(await wsField.inputValue(), "ws://127.0.0.1:34001");
  await page.getByText("零内置商业 ROM · 服务端 http://127.0.0.1:34001").waitFor();
  assert.equal(await page.getByText("自定义联调地址").count(), 0);
  assert.equal(await page.evaluate(() => localStorage.getItem("game-varnok:server-endpoint-override:v1")), null);

  await page.getByRole("button", { name: "收起地址设置" }).click();
  assert.equal(await page.getByText("已恢复默认服务器地址：", { exact: false }).count(), 0);
  assert.equal(await httpField.count(), 0);
  assert.deepEqual(errors, []);
  await close();
});
