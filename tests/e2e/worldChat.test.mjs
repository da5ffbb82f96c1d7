// The world view's chat and string pack in the production build, with the fake shell bridge and
// the stand-in game server: sending and receiving on the normal, whisper and GM paths, the feed's
// cap of 80, the refusals of the tab editor, and a pack renaming what the world view shows.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { contract, installFakeShell } from "./fakeShell.mjs";
import { serveCachedFiles, windowsUserAgent } from "./assetImages.mjs";
import { pointAtStandIn, standInServer, waitFor, logInAsFixtureTrainer } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer();
const database = JSON.parse(readFileSync(resolve(import.meta.dirname, "../../web/data/generated/offlineGameDatabase.json"), "utf8"));
const speciesName = (id) => database.species[String(id)].names["zh-Hans"];

const shot = (page, name) => page.screenshot({ path: `${artefacts}/world-${name}.png`, fullPage: true });
const control = (command, args) => standIn.server.control(command, args);

/** The bodies of the "chat_send" messages the stand-in received, once there are `count` of them. */
const chatSends = (count) =>
  waitFor(`${count} chat_send`, async () => {
    const sent = (await control("messages")).filter((m) => m.type === "chat_send").map((m) => m.message);
    return sent.length >= count ? sent : undefined;
  });

/** The login and character list of the stand-in, with the account made a GM. */
async function gmAnswers() {
  const http = standIn.server.httpBaseUrl;
  const post = { method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify({ username: "kesh_trainer", password: "12345678" }) };
  const auth = await (await fetch(`${http}/api/v1/auth/login`, post)).json();
  const list = await (await fetch(`${http}/api/v1/characters`, { headers: { authorization: `Bearer ${auth.accessToken}` } })).json();
  const account = { ...auth.account, role: "gm" };
  return [
    { status: 200, json: { ...auth, account } },
    { status: 200, json: { ...list, account } },
  ];
}

/**
 * A page in the world: the fake shell with a ready cache, logged in through the lobby and seated
 * in the stand-in's world room. Console warnings and errors are collected with the page errors.
 */
async function enterWorld({ gm = false } = {}) {
  await control("reset");
  const scripted = gm ? await gmAnswers() : [];
  await control("reset");
  const context = await suite.browser.newContext({ userAgent: windowsUserAgent, viewport: { width: 1280, height: 900 } });
  await serveCachedFiles(context);
  await pointAtStandIn(context, standIn.server);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => {
    // the software GL driver's own performance notes about canvas read-backs are no page fault
    if (m.text().includes("GL Driver Message")) return;
    if (m.type() === "error" || m.type() === "warning") errors.push(`console: ${m.text()}`);
  });
  await installFakeShell(page, { cacheState: { resolve: contract("rom-cache-state") } });
  await page.goto(suite.server.url);
  await page.getByRole("region", { name: "账号登录与注册" }).waitFor();
  // the lobby's first status fetch must not take a scripted answer
  await waitFor("the status fetch", async () => (await control("requests")).some((r) => r.url === "/api/v1/world/server-status"));
  if (scripted.length > 0) await control("script", { answers: scripted });
  await logInAsFixtureTrainer(page);
  // seats of earlier pages linger while the room waits for them to resume; pushes go to the newest
  const earlier = new Set((await control("sessions")).map((s) => s.sessionId));
  await page.getByRole("button", { name: "进入velmora大世界" }).click();
  await chat(page).waitFor();
  await waitFor("the world seat", async () => (await control("sessions")).some((s) => s.roomName === "world" && !earlier.has(s.sessionId)));
  return { page, errors, close: () => context.close() };
}

const chat = (page) => page.getByRole("region", { name: "聊天" });
const feed = (page) => chat(page).getByRole("list", { name: "聊天消息" });
const lines = (page) => feed(page).getByRole("listitem");
const lineWith = (page, text) => lines(page).filter({ hasText: text });
/** A line's text as it reads on screen, with runs of blanks as one. */
const lineText = async (line) => (await line.textContent()).replace(/\s+/g, " ");
const tab = (page, name) => chat(page).locator("header").getByRole("button", { name, exact: true });
const messageField = (page) => chat(page).getByPlaceholder(/^输入/);
const isActive = async (button) => (await button.getAttribute("class")).includes("bg-sky-700");

const sentAt = Date.UTC(2025, 0, 2, 3, 4, 5);
const chatMessage = (id, fields = {}) => ({
  id,
  channel: "global",
  senderCharacterId: "9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a",
  senderName: "莉娜",
  senderRole: "player",
  mapId: "MAP_CORVIN_TOWN",
  channelId: 1,
  content: `消息 ${id}`,
  sentAtEpochMs: sentAt,
  ...fields,
});

test("a normal message is sent with its exact body and shown once when the server echoes it twice; a whisper carries its target", async () => {
  const { page, errors, close } = await enterWorld();
  await lines(page).getByText("当前页签暂无聊天消息。可在下方切换 11 频道发言。", { exact: true }).waitFor();

  // The local tab sends on the normal channel.
  await tab(page, "本地").click();
  assert.equal(await chat(page).getByLabel("发言频道").inputValue(), "normal");
  await messageField(page).fill("  大家好，corvin镇见！ ");
  await messageField(page).press("Enter");
  assert.equal(await messageField(page).inputValue(), "");
  const [normal] = await chatSends(1);
  assert.deepEqual(normal, { channel: "normal", content: "大家好，corvin镇见！" });

  const me = chatMessage("m-self-1", {
    channel: "normal",
    senderCharacterId: "7d9e8f10-2a3b-4c5d-8e6f-0a1b2c3d4e5f",
    senderName: "凯什_01",
    content: "大家好，corvin镇见！",
  });
  await control("push", { type: "chat_message", message: me });
  await control("push", { type: "chat_message", message: me });
  await lineWith(page, "大家好，corvin镇见！").waitFor();
  // an alias channel counts as its channel
  await control("push", { type: "chat_message", message: chatMessage("m-nearby", { channel: "nearby", content: "附近的回应" }) });
  await lineWith(page, "附近的回应").waitFor();
  assert.equal(await lineWith(page, "大家好，corvin镇见！").count(), 1);
  assert.match(await lineText(lineWith(page, "大家好，corvin镇见！")), /^\[\d\d:\d\d\] 正常·1线 凯什_01 @corvin镇: 大家好，corvin镇见！$/);
  await control("push", { type: "chat_message", message: chatMessage("m-world", { channel: "world", content: "全服广播一下" }) });
  await tab(page, "全服").click();
  await lineWith(page, "全服广播一下").waitFor();
  assert.equal(await lineWith(page, "附近的回应").count(), 0);

  // The whisper tab sends whispers: the target is trimmed and kept for the next message.
  await tab(page, "私聊").click();
  assert.equal(await chat(page).getByLabel("发言频道").inputValue(), "whisper");
  const target = chat(page).getByPlaceholder("私聊目标角色名");
  // with the target beside the selector the message field keeps room to type
  assert.ok((await messageField(page).boundingBox()).width >= 160);
  await target.fill("  莉娜 ");
  await messageField(page).fill("明天一起刷闪吗？");
  await chat(page).getByRole("button", { name: "发送" }).click();
  assert.equal(await target.inputValue(), "  莉娜 ");
  assert.equal(await messageField(page).inputValue(), "");
  const whisper = (await chatSends(2))[1];
  assert.deepEqual(whisper, { channel: "whisper", content: "明天一起刷闪吗？", targetCharacterName: "莉娜" });
  // without a target no target is sent
  await target.fill("   ");
  await messageField(page).fill("在吗");
  await messageField(page).press("Enter");
  assert.deepEqual((await chatSends(3))[2], { channel: "whisper", content: "在吗" });

  await control("push", {
    type: "chat_message",
    message: chatMessage("m-whisper-1", {
      channel: "whisper",
      senderCharacterId: "7d9e8f10-2a3b-4c5d-8e6f-0a1b2c3d4e5f",
      senderName: "凯什_01",
      targetCharacterId: "9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a",
      targetName: "莉娜",
      content: "明天一起刷闪吗？",
    }),
  });
  await control("push", {
    type: "chat_message",
    message: chatMessage("m-whisper-2", { channel: "whisper", targetName: "凯什_01", content: "好呀，1号道路见" }),
  });
  await lineWith(page, "好呀，1号道路见").waitFor();
  assert.match(await lineText(lineWith(page, "明天一起刷闪吗？")), /私聊 凯什_01 → 莉娜: 明天一起刷闪吗？$/);
  assert.match(await lineText(lineWith(page, "好呀，1号道路见")), /私聊 莉娜 → 凯什_01: 好呀，1号道路见$/);
  assert.equal(await lines(page).count(), 2);
  await shot(page, "chat-whispers");
  assert.deepEqual(errors, []);
  await close();
});

test("a GM account sends a command from its template and sees the pushed results in every tab", async () => {
  const { page, errors, close } = await enterWorld({ gm: true });
  await chat(page).getByText("GM", { exact: true }).waitFor();
  await lines(page)
    .getByText("当前页签暂无聊天消息。可在下方切换 11 频道发言，或输入 //givevarn / //giveitem / //heal / //tp / //setgold 执行 GM 指令。", { exact: true })
    .waitFor();
  const channelOption = (label) => chat(page).getByLabel("发言频道").locator("option", { hasText: label });
  assert.equal(await channelOption("系统公告").isDisabled(), false);
  assert.equal(await channelOption("战斗（只读）").isDisabled(), true);

  await chat(page).getByRole("button", { name: "//givevarn 闪光zibbet" }).click();
  assert.equal(await messageField(page).inputValue(), "//givevarn 25 25 shiny");
  await messageField(page).press("Enter");
  const [command] = await chatSends(1);
  assert.deepEqual(command, { channel: "global", content: "//givevarn 25 25 shiny" });

  const auditId = "4e5f6a7b-8c9d-4e0f-9a1b-2c3d4e5f6a7b";
  await control("push", {
    type: "gm_command_result",
    message: { ok: true, verb: "//givevarn", code: "OK", message: "已发放 闪光zibbet Lv.25 至队伍", auditId },
  });
  await control("push", {
    type: "gm_command_result",
    message: { ok: false, verb: "//tp", code: "MAP_UNKNOWN", message: "目标地图不存在" },
  });
  await lineWith(page, "目标地图不存在").waitFor();
  assert.deepEqual(await lines(page).allTextContents(), ["[GM //givevarn] 已发放 闪光zibbet Lv.25 至队伍(audit:4e5f6a7b)", "[GM //tp] 目标地图不存在"]);
  await tab(page, "交易").click();
  assert.equal(await lines(page).count(), 2);
  await shot(page, "chat-gm");
  assert.deepEqual(errors, []);
  await close();
});

test("a history of 100 shows all of them; the next arrival keeps the newest 80, each once", async () => {
  const { page, errors, close } = await enterWorld();
  const history = Array.from({ length: 100 }, (_, i) => chatMessage(`h-${i + 1}`, { content: `历史消息 #${i + 1}` }));
  await control("push", { type: "chat_history", message: { messages: history } });
  await lineWith(page, "历史消息 #100").waitFor();
  assert.equal(await lines(page).count(), 100);

  await control("push", { type: "chat_message", message: chatMessage("h-101", { content: "历史消息 #101" }) });
  await waitFor("the capped feed", async () => (await lines(page).count()) === 80);
  const kept = (from) => Array.from({ length: 101 - from + 1 }, (_, i) => `历史消息 #${from + i}`);
  const contents = async () => (await lines(page).allTextContents()).map((text) => text.match(/(历史消息 #\d+|\[GM .*)$/)?.[1]);
  assert.deepEqual(await contents(), kept(22));

  // A repeat changes nothing; GM results without an audit id each take a place of their own.
  await control("push", { type: "chat_message", message: chatMessage("h-101", { content: "历史消息 #101" }) });
  for (let i = 1; i <= 3; i++) {
    await control("push", { type: "gm_command_result", message: { ok: true, verb: "//heal", code: "OK", message: `恢复第 ${i} 次` } });
  }
  await lineWith(page, "恢复第 3 次").waitFor();
  assert.deepEqual(await contents(), [...kept(25), "[GM //heal] 恢复第 1 次", "[GM //heal] 恢复第 2 次", "[GM //heal] 恢复第 3 次"]);
  // the list scrolls to its newest line
  assert.equal(await feed(page).evaluate((list) => list.scrollTop + list.clientHeight >= list.scrollHeight - 1), true);
  await shot(page, "chat-capped");
  assert.deepEqual(errors, []);
  await close();
});

test("the tab editor refuses bad names, a tab without channels and a ninth tab with their texts; the eight are stored", async () => {
  const { page, errors, close } = await enterWorld();
  const editor = chat(page).getByRole("region", { name: "聊天选项卡编辑" });
  const name = editor.getByPlaceholder("输入选项卡名称（1～16 字符）");
  const save = () => editor.getByRole("button", { name: "保存选项卡" }).click();
  const refusal = editor.getByRole("alert");
  const storedTabs = () => page.evaluate(() => JSON.parse(localStorage.getItem("game-varnok:settings:v1") ?? "null")?.chat.customTabs ?? []);

  await chat(page).getByRole("button", { name: "+ 选项卡" }).click();
  await editor.getByRole("heading", { name: "新建聊天选项卡" }).waitFor();
  assert.equal(await editor.getByLabel("正常").isChecked(), true);
  assert.equal(await editor.getByLabel("全服").isChecked(), true);
  assert.equal(await editor.getByLabel("组队(三期)").isDisabled(), true);
  const refusals = [
    ["", "选项卡名称无效（长度需为 1～16 个字符）。"],
    ["一二三四五六七八九十一二三四五六七", "选项卡名称无效（长度需为 1～16 个字符）。"],
    // nine code points, eighteen UTF-16 units: more than the stored settings accept
    ["𠮷".repeat(9), "选项卡名称无效（长度需为 1～16 个字符）。"],
    ["交易<频道>", "选项卡名称包含非法特殊字符。"],
    ["  本地 ", "选项卡名称「本地」已存在。"],
  ];
  for (const [text, message] of refusals) {
    await name.fill(text);
    await save();
    assert.equal(await refusal.textContent(), message, JSON.stringify(text));
  }
  await shot(page, "chat-tab-refused");
  await name.fill("组队刷闪");
  await editor.getByLabel("正常").uncheck();
  await editor.getByLabel("全服").uncheck();
  await save();
  assert.equal(await refusal.textContent(), "请至少勾选 1 个显示频道。");
  assert.deepEqual(await storedTabs(), []);

  // Eight tabs, the last with a name of exactly sixteen UTF-16 units.
  const names = ["分组1", "分组2", "分组3", "分组4", "分组5", "分组6", "分组7", "𠮷".repeat(8)];
  await editor.getByRole("button", { name: "取消" }).click();
  for (const tabName of names) {
    await chat(page).getByRole("button", { name: "+ 选项卡" }).click();
    await name.fill(tabName);
    await save();
    await editor.waitFor({ state: "detached" });
    assert.equal(await isActive(tab(page, tabName)), true);
  }
  await chat(page).getByRole("button", { name: "+ 选项卡" }).click();
  await name.fill("分组9");
  await save();
  assert.equal(await refusal.textContent(), "自定义选项卡最多 8 个。");
  await shot(page, "chat-ninth-tab");
  await editor.getByRole("button", { name: "取消" }).click();
  const stored = await storedTabs();
  assert.deepEqual(stored.map((t) => t.name), names);
  assert.equal(new Set(stored.map((t) => t.id)).size, 8);

  // At the limit an existing tab can still be renamed, but not to another tab's name in other case.
  await chat(page).getByTitle("编辑选项卡").first().click();
  await editor.getByRole("heading", { name: "编辑聊天选项卡" }).waitFor();
  assert.equal(await name.inputValue(), "分组1");
  await name.fill("分组2");
  await save();
  assert.equal(await refusal.textContent(), "选项卡名称「分组2」已存在。");
  await name.fill("闪光猎人");
  await save();
  await editor.waitFor({ state: "detached" });
  assert.deepEqual((await storedTabs()).map((t) => t.name), ["闪光猎人", ...names.slice(1)]);

  // Deleting the active tab makes the global tab active.
  assert.equal(await isActive(tab(page, "闪光猎人")), true);
  await chat(page).getByTitle("删除选项卡").first().click();
  assert.equal(await tab(page, "闪光猎人").count(), 0);
  assert.equal(await isActive(tab(page, "全服")), true);
  assert.equal((await storedTabs()).length, 7);
  assert.deepEqual(errors, []);
  await close();
});

test("the string-pack editor renames a species of the encounter card and the nurse's heal text; removing it restores both", async () => {
  const { page, errors, close } = await enterWorld();
  const card = page.getByRole("region", { name: "本图野生掉率卡" });
  const editor = page.getByRole("dialog", { name: "外挂自定义 UTF-8 字串包（仅定制客户端文本显示，不篡改服务端权威数值）" });
  const draft = editor.getByLabel("字串包 JSON");
  const hudButton = (name) => page.getByRole("button", { name, exact: true });
  await page.getByRole("button", { name: /^本图野生掉率卡 \(\d+\)$/ }).click();
  await card.getByText(speciesName(111), { exact: true }).waitFor();
  await page.getByText(`队首：#4 ${speciesName(4)}`).waitFor();

  await hudButton("字串包 (原版标准)").click();
  await editor.waitFor();
  assert.equal(JSON.parse(await draft.inputValue()).packName, "velmora极简搬砖字串包 v1");
  // A draft left unfinished is still there when the editor opens again.
  await draft.fill("{ \"packName\": ");
  await editor.getByRole("button", { name: "关闭" }).click();
  await editor.waitFor({ state: "detached" });
  await hudButton("字串包 (原版标准)").click();
  assert.equal(await draft.inputValue(), "{ \"packName\": ");
  await editor.getByRole("button", { name: "校验并应用 JSON 字串包" }).click();
  assert.match(await editor.getByRole("alert").textContent(), /^校验错误：./);
  await draft.fill(JSON.stringify({ packName: "e2e 改名包", locale: "zh-Hans", overrides: { species: { 111: "" } } }));
  await editor.getByRole("button", { name: "校验并应用 JSON 字串包" }).click();
  assert.match(await editor.getByRole("alert").textContent(), /^校验错误：./);
  assert.equal(await hudButton("字串包 (原版标准)").count(), 1);

  const pack = { packName: "e2e 改名包", locale: "zh-Hans", overrides: { species: { 111: "岩甲犀测试" } } };
  await draft.fill(JSON.stringify(pack, null, 2));
  await shot(page, "string-pack-editor");
  await editor.getByRole("button", { name: "校验并应用 JSON 字串包" }).click();
  await editor.waitFor({ state: "detached" });
  await card.getByText("岩甲犀测试", { exact: true }).waitFor();
  assert.equal(await card.getByText(speciesName(111), { exact: true }).count(), 0);
  await hudButton("字串包 (e2e 改名包)").waitFor();
  assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem("game-varnok:custom-string-pack:v1"))), pack);
  // the lead badge keeps the embedded name
  await page.getByText(`队首：#4 ${speciesName(4)}`).waitFor();
  await shot(page, "string-pack-applied");

  // The sample pack names the nurse's fast heal.
  await hudButton("字串包 (e2e 改名包)").click();
  await editor.getByRole("button", { name: "一键挂载极简搬砖包" }).click();
  await hudButton("字串包 (velmora极简搬砖字串包 v1)").waitFor();
  assert.equal(JSON.parse(await draft.inputValue()).packName, "velmora极简搬砖字串包 v1");
  await card.getByText(speciesName(111), { exact: true }).waitFor();
  await editor.getByRole("button", { name: "关闭" }).click();
  await editor.waitFor({ state: "detached" });
  await hudButton("极速文本/跳mireth台词 OFF").click();
  await hudButton("极速文本/跳mireth台词 ON").waitFor();
  await control("push", { type: "nurse_mireth_healed", message: { healedCount: 3 } });
  await page.getByRole("status").getByText("⚡ 满血满PP！", { exact: true }).waitFor();

  await hudButton("字串包 (velmora极简搬砖字串包 v1)").click();
  await editor.getByRole("button", { name: "卸载恢复默认" }).click();
  await editor.waitFor({ state: "detached" });
  await hudButton("字串包 (原版标准)").waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem("game-varnok:custom-string-pack:v1")), null);
  await control("push", { type: "nurse_mireth_healed", message: { healedCount: 3 } });
  await page.getByRole("status").getByText("你的varnok已全部恢复健康！", { exact: true }).waitFor();
  assert.deepEqual(errors, []);
  await close();
});
