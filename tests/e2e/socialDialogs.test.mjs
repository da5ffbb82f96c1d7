// The world's four REST dialogs in the production build against the stand-in game server, opened
// from the world view's toolbar: every social and guild action with the exact request it sends,
// the toast and the reload after it, failures in banner and toast, a double click sending one
// request; the trainer card's edit round trip; the creature index's search, filters, species page
// and a cry played from the cache; and the ways each dialog closes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { assetOrigin, serveCachedFiles, windowsUserAgent } from "./assetImages.mjs";
import { enterWorldInFakeShell, pointAtStandIn, standInServer } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer();
const dataDir = resolve(import.meta.dirname, "../../web/data/generated");
const database = JSON.parse(readFileSync(`${dataDir}/offlineGameDatabase.json`, "utf8"));
const descriptors = JSON.parse(readFileSync(`${dataDir}/goldenMapDescriptors.json`, "utf8"));
const speciesName = (id) => database.species[String(id)].names["zh-Hans"];
const mapName = (mapId) => descriptors.find((d) => d.mapId === mapId).name["zh-Hans"];

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const control = (command, args) => standIn.server.control(command, args);
const envelope = (status, code, message) => ({ status, json: { error: { code, message } } });

/** A screenshot without the text selection that a double click leaves. */
async function shot(page, name) {
  await page.evaluate(() => window.getSelection()?.removeAllRanges());
  await page.screenshot({ path: `${artefacts}/social-${name}.png` });
}

/** The stand-in's own answers for the one character, read the way the client reads them. */
async function serverRecords() {
  const http = standIn.server.httpBaseUrl;
  const login = await fetch(`${http}/api/v1/auth/login`, {
    method: "POST",
    headers: { "content-type": "application/json" },
    body: JSON.stringify({ username: "kesh_trainer", password: "12345678" }),
  });
  const { accessToken, characters } = await login.json();
  const base = `/api/v1/characters/${characters[0].id}`;
  const get = async (path) => (await fetch(`${http}${path}`, { headers: { authorization: `Bearer ${accessToken}` } })).json();
  const records = { base, social: await get(`${base}/social`), guild: await get(`${base}/guild`) };
  await control("reset");
  return records;
}

/** Every sound the page plays: the element's source, and whether it ran to its end. */
function recordPlays() {
  window.__plays = [];
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function playRecorded() {
    const record = { src: this.src, ended: false };
    window.__plays.push(record);
    this.addEventListener("ended", () => (record.ended = true));
    return play.call(this);
  };
}

/** The body of "rpg_state" for a character with this gold and nothing else. */
const rpgState = (characterId, gold) => ({
  characterId, gold, shunnetStepsRemaining: 0, respawnMapId: "MAP_CORVIN_TOWN",
  shinyCounter: { totalWildEncounters: 0, encountersSinceLastShiny: 0, totalShinyEncounters: 0 },
  badges: [], defeatedTrainers: [], hasStarter: false, party: [], bag: [], currentMartItems: [],
});

const toolbar = (page) => page.getByRole("navigation", { name: "大世界工具栏" });

/** Waits until check() answers something truthy. */
async function waitFor(what, check) {
  for (let i = 0; i < 100; i++) {
    const found = await check();
    if (found) return found;
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what}`);
}

/**
 * The requests sent since the last look, as [method, url] or [method, url, body], once `count`
 * arrived and a moment later (a second request of a double click would be there by then); the
 * stand-in's log and scripts are emptied after.
 */
async function sentRequests(count) {
  await waitFor(`${count} requests`, async () => (await control("requests")).length >= count);
  await sleep(250);
  const log = await control("requests");
  await control("reset");
  return log.map(({ method, url, bodyText }) => (bodyText === "" ? [method, url] : [method, url, JSON.parse(bodyText)]));
}

async function expectSent(expected, { anyOrder = false } = {}) {
  const sent = await sentRequests(expected.length);
  const order = (list) => (anyOrder ? [...list].sort((a, b) => a.join(" ").localeCompare(b.join(" "))) : list);
  assert.deepEqual(order(sent), order(expected));
}

/** The page's toast with exactly this text, and its tone. */
async function expectToast(page, text, tone) {
  const toast = page.getByRole("status").filter({ has: page.getByText(text, { exact: true }) });
  await toast.waitFor();
  assert.equal(await toast.getAttribute("data-tone"), tone);
}

/** A refusal: its text in the dialog's banner and in a warning toast. */
async function expectFailure(page, dialog, text) {
  await dialog.getByRole("alert").getByText(text, { exact: true }).waitFor();
  await expectToast(page, text, "warning");
}

/** A page logged in and in the world, its start-up requests done and the stand-in's log empty. */
async function enterWorld(base) {
  await control("reset");
  const context = await suite.browser.newContext({ userAgent: windowsUserAgent, viewport: { width: 1280, height: 800 } });
  const assets = await serveCachedFiles(context);
  await pointAtStandIn(context, standIn.server);
  await context.addInitScript(recordPlays);
  const { page, errors } = await enterWorldInFakeShell(context, suite.server.url);
  page.setDefaultTimeout(10000);
  await toolbar(page).waitFor();
  await page.getByText("· 已预取地图包 16/16 张").waitFor();
  await waitFor("the root's overviews", async () => {
    const urls = (await control("requests")).map((r) => r.url);
    return urls.includes(`${base}/social`) && urls.includes(`${base}/guild`);
  });
  await control("reset");
  return { page, assets, errors, close: () => context.close() };
}

async function openDialog(page, button, name) {
  await toolbar(page).getByRole("button", { name: button, exact: true }).click();
  const dialog = page.getByRole("dialog", { name, exact: true });
  await dialog.waitFor();
  return dialog;
}

const row = (scope, text) => scope.getByRole("listitem").filter({ hasText: text });

test("social panel: friends, requests and blocks, each action's request, toast and reload; failures; one request per double click", async () => {
  const { base, social } = await serverRecords();
  const [friend] = social.friends;
  const [incoming] = social.incomingRequests;
  const [blocked] = social.blocks;
  const { page, errors, close } = await enterWorld(base);
  const reload = ["GET", `${base}/social`];
  const dialog = await openDialog(page, "好友 (V) (1)", "好友与黑名单");
  await expectSent([reload]);
  await dialog.getByText("好友与黑名单（V）", { exact: true }).waitFor();
  await dialog.getByText("好友 1/100", { exact: true }).waitFor();
  const tab = (name) => dialog.getByRole("tab", { name });
  assert.equal(await tab("好友列表 (1)").getAttribute("aria-selected"), "true");
  await tab("好友申请 1").waitFor();
  await tab("黑名单 (1/100)").waitFor();
  await dialog.getByText(`${mapName(friend.mapId)} · ${friend.channelId}线`, { exact: true }).waitFor();
  await shot(page, "friends");

  // Adding by name: an open request, then a character who had asked us first.
  const name = dialog.getByPlaceholder("输入角色名发送好友申请");
  const add = dialog.getByRole("button", { name: "添加好友", exact: true });
  assert.equal(await add.isDisabled(), true);
  await name.fill("   ");
  assert.equal(await add.isDisabled(), true);
  await name.fill(" 莉娜 ");
  await add.click();
  await expectToast(page, "已向「莉娜」发送好友申请", "success");
  await expectSent([["POST", `${base}/friends/requests`, { targetCharacterName: "莉娜" }], reload]);
  assert.equal(await name.inputValue(), "");
  await name.fill(incoming.characterName);
  await name.press("Enter");
  await expectToast(page, `与「${incoming.characterName}」互加好友成功`, "success");
  await expectSent([["POST", `${base}/friends/requests`, { targetCharacterName: incoming.characterName }], reload]);

  // The server's refusal keeps what was typed; a scripted failure of the next action replaces it.
  await name.fill("无名氏");
  await add.click();
  await expectFailure(page, dialog, "角色「无名氏」不存在");
  await expectSent([["POST", `${base}/friends/requests`, { targetCharacterName: "无名氏" }]]);
  assert.equal(await name.inputValue(), "无名氏");
  const remove = row(dialog, friend.characterName).getByRole("button", { name: "移除", exact: true });
  await control("script", { answers: [envelope(503, "SOCIAL_UNAVAILABLE", "好友服务维护中，请稍后再试")] });
  await remove.click();
  await expectFailure(page, dialog, "好友服务维护中，请稍后再试");
  await expectSent([["DELETE", `${base}/friends/${friend.characterId}`]]);
  await shot(page, "friends-failure");
  await remove.dblclick();
  await expectToast(page, `已将「${friend.characterName}」从好友列表移除`, "info");
  await expectSent([["DELETE", `${base}/friends/${friend.characterId}`], reload]);
  assert.equal(await dialog.getByRole("alert").count(), 0);

  // Requests: the incoming one answered both ways (a double click answers once), an outgoing one withdrawn.
  await tab("好友申请 1").click();
  await dialog.getByText("收到的好友申请 (1)", { exact: true }).waitFor();
  await dialog.getByText("申请时间：2025-01-02 03:04", { exact: true }).waitFor();
  await dialog.getByText("暂无已发出且待回应的申请", { exact: true }).waitFor();
  await shot(page, "requests");
  const respondUrl = `${base}/friends/requests/${incoming.requestId}/respond`;
  await dialog.getByRole("button", { name: "同意", exact: true }).dblclick();
  await expectToast(page, `已同意「${incoming.characterName}」的好友申请`, "info");
  await expectSent([["POST", respondUrl, { action: "accept" }], reload]);
  await dialog.getByRole("button", { name: "拒绝", exact: true }).click();
  await expectToast(page, `已拒绝「${incoming.characterName}」的好友申请`, "info");
  await expectSent([["POST", respondUrl, { action: "decline" }], reload]);
  const outgoing = { ...incoming, requestId: "0d1e2f3a-4b5c-4d6e-8f7a-9b0c1d2e3f4a", direction: "outgoing", characterId: friend.characterId, characterName: friend.characterName };
  await control("script", { answers: [{ status: 200, json: { ...social, outgoingRequests: [outgoing] } }] });
  await dialog.getByRole("button", { name: "刷新", exact: true }).click();
  await dialog.getByText("等待对方同意", { exact: true }).waitFor();
  await expectSent([reload]);
  await dialog.getByRole("button", { name: "撤回", exact: true }).click();
  await expectToast(page, `已撤回发给「${friend.characterName}」的好友申请`, "info");
  await expectSent([["POST", `${base}/friends/requests/${outgoing.requestId}/respond`, { action: "cancel" }], reload]);

  // A refused reload shows in the banner only, without a toast.
  await control("script", { answers: [envelope(503, "SOCIAL_UNAVAILABLE", "社交列表暂不可用")] });
  await dialog.getByRole("button", { name: "刷新", exact: true }).click();
  await dialog.getByRole("alert").getByText("社交列表暂不可用", { exact: true }).waitFor();
  await expectSent([reload]);
  assert.equal(await page.getByRole("status").getByText("社交列表暂不可用").count(), 0);

  // Blocks: both fields trimmed and emptied after; unblocking.
  await tab("黑名单 (1/100)").click();
  await dialog.getByText(`原因：${blocked.reason} · 日期：2025-01-02`, { exact: true }).waitFor();
  await dialog.getByText("加入黑名单后将自动解除好友关系，并由服务端硬拦截双方之间的私聊、好友申请、公会邀请与切磋请求。", { exact: true }).waitFor();
  const target = dialog.getByPlaceholder("目标角色名");
  const reason = dialog.getByPlaceholder("拉黑原因（可选）");
  await target.fill(" 米洛 ");
  await reason.fill(" 恶意刷屏 ");
  await shot(page, "blocks");
  await dialog.getByRole("button", { name: "加入黑名单", exact: true }).click();
  await expectToast(page, "已将「米洛」加入黑名单", "info");
  await expectSent([["POST", `${base}/blocks`, { targetCharacterName: "米洛", reason: "恶意刷屏" }], reload]);
  assert.deepEqual([await target.inputValue(), await reason.inputValue()], ["", ""]);
  await dialog.getByRole("button", { name: "解除拉黑", exact: true }).click();
  await expectToast(page, `已将「${blocked.blockedCharacterName}」移出黑名单`, "success");
  await expectSent([["DELETE", `${base}/blocks/${blocked.blockedCharacterId}`], reload]);

  // A whisper to an online friend closes the panel and sets the chat's target.
  await tab("好友列表 (1)").click();
  await row(dialog, friend.characterName).getByRole("button", { name: "私聊", exact: true }).click();
  await dialog.waitFor({ state: "detached" });
  assert.equal(await page.getByPlaceholder("私聊目标角色名").inputValue(), friend.characterName);
  assert.deepEqual(errors, []);
  await close();
});

test("guild: the leader's member actions, message of the day, invitation and disbanding; a member leaves; without a guild, creating and answering invitations", async () => {
  const { base, guild: overview, social } = await serverRecords();
  const me = overview.guild.members[0];
  const [friend] = social.friends;
  const officer = { ...me, characterId: "b7c8d9e0-f1a2-4b3c-8d4e-5f6a7b8c9d0e", characterName: "米洛", role: "officer", mapId: "MAP_ROUTE1", channelId: 2 };
  const member = { ...me, characterId: friend.characterId, characterName: friend.characterName, role: "member", online: false };
  const withMembers = (myRole, motto = "") => ({
    ...overview,
    guild: { ...overview.guild, motto, myRole, memberCount: 3, members: [{ ...me, role: myRole }, officer, member] },
  });
  const invite = { ...overview.guild.outgoingInvites[0], inviterCharacterName: "米洛" };
  const noGuild = { ...overview, guild: null, incomingInvites: [invite] };
  const { page, errors, close } = await enterWorld(base);
  const reload = ["GET", `${base}/guild`];
  const button = (scope, name) => scope.getByRole("button", { name, exact: true });

  await control("script", { answers: [{ status: 200, json: withMembers("leader") }] });
  const dialog = await openDialog(page, "公会 [MS]", "公会");
  await expectSent([reload]);
  /** The dialog shows this overview after a refresh. */
  const show = async (shown) => {
    await control("script", { answers: [{ status: 200, json: shown }] });
    await button(dialog, "刷新").click();
    await expectSent([reload]);
  };

  await dialog.getByText("[MS] 晨星会", { exact: true }).waitFor();
  await dialog.getByText("成员 3/50 · 你的职位：会长", { exact: true }).waitFor();
  await dialog.getByText("公会成员（3/50）", { exact: true }).waitFor();
  await row(dialog, "米洛").getByText(`${mapName("MAP_ROUTE1")} · 2线`, { exact: true }).waitFor();
  await row(dialog, member.characterName).getByText("离线", { exact: true }).waitFor();
  assert.equal(await row(dialog, me.characterName).getByRole("button").count(), 0);
  assert.deepEqual(await row(dialog, "米洛").getByRole("button").allTextContents(), ["降为成员", "转让会长", "踢出"]);
  assert.deepEqual(await row(dialog, member.characterName).getByRole("button").allTextContents(), ["升为副会长", "转让会长", "踢出"]);
  assert.equal(await button(dialog, "退出公会").count(), 0);
  await shot(page, "guild-leader");

  const memberActions = [
    [officer, "降为成员", ["PATCH", `${base}/guild/members/${officer.characterId}/role`, { role: "member" }], "已将「米洛」设为成员", "success"],
    [member, "升为副会长", ["PATCH", `${base}/guild/members/${member.characterId}/role`, { role: "officer" }], `已将「${member.characterName}」设为副会长`, "success"],
    [member, "转让会长", ["POST", `${base}/guild/transfer-leader`, { targetCharacterId: member.characterId }], `已将会长职务转让给「${member.characterName}」`, "success"],
    [officer, "踢出", ["DELETE", `${base}/guild/members/${officer.characterId}`], "已将「米洛」移出公会", "info"],
  ];
  for (const [target, label, request, toast, tone] of memberActions) {
    await button(row(dialog, target.characterName), label).click();
    await expectToast(page, toast, tone);
    await expectSent([request, reload]);
    await show(withMembers("leader"));
  }

  // The message of the day, trimmed, and empty; a double click saves once.
  const motd = dialog.getByPlaceholder("编辑公会每日公告…");
  await motd.fill("  周末一起挑战grisk道馆  ");
  await button(dialog, "保存公告").dblclick();
  await expectToast(page, "公会公告（MOTD）已更新", "success");
  await expectSent([["PATCH", `${base}/guild/motd`, { motto: "周末一起挑战grisk道馆" }], reload]);
  await motd.fill("");
  await button(dialog, "保存公告").click();
  await expectSent([["PATCH", `${base}/guild/motd`, { motto: "" }], reload]);

  // Inviting by name; an unknown name is refused by the server.
  const inviteName = dialog.getByPlaceholder("输入目标角色名邀请入会");
  assert.equal(await button(dialog, "邀请入会").isDisabled(), true);
  await inviteName.fill(" 无名氏 ");
  await button(dialog, "邀请入会").click();
  await expectFailure(page, dialog, "角色「无名氏」不存在");
  await expectSent([["POST", `${base}/guild/invites`, { targetCharacterName: "无名氏" }]]);
  await inviteName.fill(friend.characterName);
  await button(dialog, "邀请入会").click();
  await expectToast(page, `已向「${friend.characterName}」发出公会邀请`, "success");
  await expectSent([["POST", `${base}/guild/invites`, { targetCharacterName: friend.characterName }], reload]);
  assert.equal(await inviteName.inputValue(), "");

  // Disbanding asks first; a refusal keeps the question open.
  await button(dialog, "解散公会").click();
  await dialog.getByText("确认解散公会？此操作不可撤销。", { exact: true }).waitFor();
  await button(dialog, "取消").click();
  await button(dialog, "解散公会").click();
  await control("script", { answers: [envelope(409, "GUILD_BATTLE_RUNNING", "公会战进行中，暂不可解散")] });
  await button(dialog, "确认解散").click();
  await expectFailure(page, dialog, "公会战进行中，暂不可解散");
  await expectSent([["DELETE", `${base}/guild`]]);
  await shot(page, "guild-disband-failure");
  await button(dialog, "确认解散").click();
  await expectToast(page, "公会已解散", "info");
  await expectSent([["DELETE", `${base}/guild`], reload]);
  assert.equal(await button(dialog, "确认解散").count(), 0);
  assert.equal(await dialog.getByRole("alert").count(), 0);

  // A plain member reads the message, has no member buttons and may leave.
  await show(withMembers("member", "欢迎新人，周末集合"));
  await dialog.getByText("欢迎新人，周末集合", { exact: true }).waitFor();
  assert.equal(await dialog.getByPlaceholder("编辑公会每日公告…").count(), 0);
  assert.equal(await dialog.getByPlaceholder("输入目标角色名邀请入会").count(), 0);
  assert.equal(await dialog.getByRole("list").getByRole("button").count(), 0);
  await shot(page, "guild-member");
  await button(dialog, "退出公会").click();
  await expectToast(page, "你已退出当前公会", "info");
  await expectSent([["POST", `${base}/guild/leave`], reload]);

  // Without a guild: creating one (the tag upper-cased as typed) and answering an invitation.
  await show(noGuild);
  await dialog.getByText("公会（Team · G）", { exact: true }).waitFor();
  await dialog.getByText(`收到的公会邀请 (1)`, { exact: true }).waitFor();
  await dialog.getByText("邀请人：米洛", { exact: true }).waitFor();
  await dialog.getByText("费用：5,000 金币", { exact: true }).waitFor();
  // With an RPG state the character's gold shows beside the cost, both with digit grouping.
  await control("push", { type: "rpg_state", message: rpgState(me.characterId, 123456) });
  await toolbar(page).getByRole("button", { name: "背包 · ₽123456", exact: true }).waitFor();
  await dialog.getByText("费用：5,000 金币（持有 123,456）", { exact: true }).waitFor();
  const create = button(dialog, "支付 5,000 金币并创建公会");
  const guildName = dialog.getByPlaceholder("例如：corvin镇冒险团");
  const tag = dialog.getByPlaceholder("VLM");
  await guildName.fill("林");
  await tag.pressSequentially(" ab ");
  assert.equal(await tag.inputValue(), " AB ");
  assert.equal(await create.isDisabled(), true);
  await guildName.fill(" 林间冒险团 ");
  await dialog.getByPlaceholder("欢迎加入，友好交流！").fill(" 欢迎 ");
  await shot(page, "guild-none");
  await create.dblclick();
  await expectToast(page, "已创建公会 [AB] 林间冒险团（剩余金币 1000）", "success");
  await expectSent([["POST", `${base}/guild`, { name: "林间冒险团", tag: "AB", motto: "欢迎" }], reload]);
  await dialog.getByText("[MS] 晨星会", { exact: true }).waitFor();

  const respondUrl = `${base}/guild/invites/${invite.inviteId}/respond`;
  await show(noGuild);
  await button(dialog, "接受加入").click();
  await expectToast(page, `已加入公会「${invite.guildName}」`, "success");
  await expectSent([["POST", respondUrl, { action: "accept" }], reload]);
  await show(noGuild);
  await button(dialog, "拒绝").click();
  await expectToast(page, `已拒绝公会「${invite.guildName}」的邀请`, "info");
  await expectSent([["POST", respondUrl, { action: "decline" }], reload]);
  assert.deepEqual(errors, []);
  await close();
});

/** The image's source and whether it loaded. */
const imageState = (image) => image.evaluate((img) => img.decode().then(() => [img.src, img.naturalWidth > 0], () => [img.src, false]));

test("trainer card: the server's card, the motto and favourite edited and saved, refused drafts, a failed save, one request per double click", async () => {
  const { base } = await serverRecords();
  const { page, assets, errors, close } = await enterWorld(base);
  const card = ["GET", `${base}/trainer-card`];
  const dialog = await openDialog(page, "名片 (C)", "训练家名片");
  await expectSent([card]);
  for (const text of ["训练家名片（Trainer Card）", "TC-0001 · 起始地区：velmora（Velmora）", "凯什_01", "男性训练家 (kesh)",
    "宿敌：tarek", "生日（建角）：2025-01-02", "游戏时长：6 分 0 秒", "持有金币：3000 G", `展示：#004 ${speciesName(4)}`,
    "1 / 2", "已拥 / 已遇", "1 胜 / 2 负", "击败训练家 3", "★ 0", "总遇 12", "已获得 0 / 8", "格里斯克市 · 布洛", "可挑战"]) {
    await dialog.getByText(text, { exact: true }).waitFor();
  }
  const favourite = dialog.getByRole("img", { name: "展示精灵" });
  assert.deepEqual(await imageState(favourite), [`${assetOrigin}sprites/battle/4_front.webp`, true]);
  const motto = dialog.getByRole("textbox", { name: "个性签名" });
  const species = dialog.getByRole("spinbutton", { name: "展示精灵编号" });
  const save = dialog.getByRole("button", { name: "保存名片", exact: true });
  assert.deepEqual([await motto.inputValue(), await species.inputValue()], ["向前冲", "4"]);
  await shot(page, "trainer-card");

  // Saved: the trimmed motto and the new favourite; the answer's card is shown and fills the fields again.
  await motto.fill("  一起去看海  ");
  await species.fill("25");
  await save.dblclick();
  await dialog.getByRole("status").getByText("名片签名与展示精灵已保存", { exact: true }).waitFor();
  await expectSent([["PATCH", `${base}/trainer-card`, { motto: "一起去看海", favoriteSpeciesId: 25 }]]);
  await dialog.getByText(`展示：#025 ${speciesName(25)}`, { exact: true }).waitFor();
  assert.deepEqual([await motto.inputValue(), await species.inputValue()], ["一起去看海", "25"]);
  assert.deepEqual(await imageState(favourite), [`${assetOrigin}sprites/battle/25_front.webp`, true]);
  assert.ok(assets.includes("sprites/battle/25_front.webp"));
  await shot(page, "trainer-card-saved");

  // Drafts that are no whole number from 1 to 649 are refused here and nothing is sent.
  for (const draft of ["0", "650", "12.5", "1e3"]) {
    await species.fill(draft);
    await save.click();
    await dialog.getByRole("alert").getByText("展示精灵编号须为 1–649 之间的整数，或留空", { exact: true }).waitFor();
    assert.equal(await dialog.getByRole("status").count(), 0);
  }
  assert.deepEqual(await control("requests"), []);

  // An empty favourite is none; the server's refusal shows its message.
  await species.fill("");
  await save.click();
  await dialog.getByText("未设置展示精灵", { exact: true }).waitFor();
  await expectSent([["PATCH", `${base}/trainer-card`, { motto: "一起去看海", favoriteSpeciesId: null }]]);
  await control("script", { answers: [envelope(400, "VALIDATION_ERROR", "个性签名含有不允许的词语")] });
  await motto.fill("不允许的词语");
  await save.click();
  await dialog.getByRole("alert").getByText("个性签名含有不允许的词语", { exact: true }).waitFor();
  await expectSent([["PATCH", `${base}/trainer-card`, { motto: "不允许的词语", favoriteSpeciesId: null }]]);
  assert.equal(await motto.inputValue(), "不允许的词语");
  await shot(page, "trainer-card-failure");
  assert.deepEqual(errors, []);
  await close();
});

test("creature index: progress and a species' page from the server, search, filters and generations, a cry played from the cache, a failed page", async () => {
  const { base } = await serverRecords();
  const { page, assets, errors, close } = await enterWorld(base);
  const detailOf = (id) => ["GET", `/api/v1/varndex/species/${id}`];
  const dialog = await openDialog(page, "图鉴 (N)", "全国图鉴");
  // Species 1 is asked for at once; the progress then selects its first entry.
  await expectSent([["GET", `${base}/varndex`], detailOf(1), detailOf(4)], { anyOrder: true });
  const list = dialog.getByRole("list", { name: "物种列表" });
  const listed = () => list.getByRole("button").evaluateAll((rows) => rows.map((r) => Number(r.textContent.slice(1, 4))));
  const rowOf = (id) => list.getByRole("button").filter({ hasText: `#${String(id).padStart(3, "0")}` });
  const capLine = (count) => dialog.getByText(`共 ${count} 条结果，已显示前 200 条，请用搜索或世代筛选定位`, { exact: true });

  await dialog.getByText("全国图鉴（Gen 1–5 · #001–#649）", { exact: true }).waitFor();
  await dialog.getByText("已遇 2 / 649 · 已捕获 1 · 闪光 0", { exact: true }).waitFor();
  assert.equal(await rowOf(4).getAttribute("aria-pressed"), "true");
  assert.equal(await rowOf(4).getByText("已捕获", { exact: true }).count(), 1);
  assert.equal(await rowOf(16).getByText("已遇", { exact: true }).count(), 1);
  assert.equal(await rowOf(1).getByText("未发现", { exact: true }).count(), 1);
  await capLine(649).waitFor();
  assert.equal((await listed()).length, 200);
  // The page's title line: number, both names and generation.
  const shownTitle = (id) =>
    dialog.getByRole("paragraph").filter({ hasText: `#${String(id).padStart(3, "0")}焰崽EmberkitGen 1` }).waitFor();
  await shownTitle(4);
  for (const text of ["火苗 · 支持merrow大世界跟随", "fire", "遇过 1 次 · 捕获 1 次",
    "总和 BST 309", "猛火", "太阳之力（梦特）", "蛋组：monster / dragon", "性别比：♂ 87.5% / ♀ 12.5% · 捕获率：45",
    "身高 0.6m · 体重 8.5kg · 成长：中慢 (105万)", "基础经验：62 · 努力值产出：速度+1", "焰崽 → 焰兽（等级 16）",
    "1号道路", "Lv.2–4 (12.5%)", "Lv.1", "抓"]) {
    await dialog.getByText(text, { exact: true }).waitFor();
  }
  // Base stats in their order, each bar the value out of 200, halves rounded up.
  const bars = await dialog.locator("[data-stat-bar]").evaluateAll((all) => all.map((bar) => [bar.closest("li").textContent, bar.style.width]));
  assert.deepEqual(bars, [["HP39", "20%"], ["攻击52", "26%"], ["防御43", "22%"], ["特攻60", "30%"], ["特防50", "25%"], ["速度65", "33%"]]);
  assert.deepEqual(await imageState(dialog.getByRole("img", { name: "焰崽" })), [`${assetOrigin}sprites/battle/4_front.webp`, true]);
  await shot(page, "index");
  await dialog.evaluate((card) => card.scrollTo(0, card.scrollHeight));
  await shot(page, "index-end");
  await dialog.evaluate((card) => card.scrollTo(0, 0));

  // Search by number, by English name in any case, by Chinese name; nothing found.
  const search = dialog.getByPlaceholder("搜索编号 / 中文名 / 英文名（如 25 / zibbet）...");
  await search.fill(" 25 ");
  const with25 = Object.keys(database.species).map(Number).filter((id) => String(id).includes("25")).sort((a, b) => a - b);
  assert.deepEqual(await listed(), with25);
  assert.equal(await capLine(with25.length).count(), 0);
  await search.fill("ZIBBET");
  assert.ok((await listed()).includes(25));
  await search.fill(speciesName(7));
  assert.ok((await listed()).includes(7));
  await search.fill("不存在的物种");
  await dialog.getByText("无匹配物种", { exact: true }).waitFor();
  await search.fill("");

  // Filters against the progress, and generations.
  const filter = (label) => dialog.getByRole("button", { name: label, exact: true });
  await filter("已捕获").click();
  assert.equal(await filter("已捕获").getAttribute("aria-pressed"), "true");
  assert.deepEqual(await listed(), [4]);
  await filter("仅遇过").click();
  assert.deepEqual(await listed(), [16]);
  await filter("未发现").click();
  await capLine(647).waitFor();
  assert.deepEqual((await listed()).slice(0, 5), [1, 2, 3, 5, 6]);
  await filter("全部").click();
  const generation = dialog.getByRole("combobox");
  await generation.selectOption({ label: "Gen 1 velmora" });
  assert.deepEqual(await listed(), Array.from({ length: 151 }, (_, i) => i + 1));
  await shot(page, "index-generation");
  await generation.selectOption({ label: "Gen 5 saskel" });
  await filter("已捕获").click();
  await dialog.getByText("无匹配物种", { exact: true }).waitFor();
  await filter("全部").click();
  await generation.selectOption({ label: "全部世代" });
  await capLine(649).waitFor();

  // Another species' page, and one reached through its evolution tree.
  await search.fill("25");
  await rowOf(25).click();
  await shownTitle(25);
  await expectSent([detailOf(25)]);
  assert.equal(await rowOf(25).getAttribute("aria-pressed"), "true");
  assert.deepEqual(await imageState(dialog.getByRole("img", { name: "焰崽" })), [`${assetOrigin}sprites/battle/25_front.webp`, true]);
  await dialog.getByRole("button", { name: "#005 焰兽", exact: true }).click();
  await shownTitle(5);
  await expectSent([detailOf(5)]);
  assert.equal(await dialog.getByRole("button", { name: "#005 焰兽", exact: true }).getAttribute("aria-pressed"), "true");

  // The cry of the species shown, from the cache.
  await dialog.getByRole("button", { name: "试听叫声", exact: true }).click();
  const plays = await waitFor("the cry to play to its end", async () => {
    const played = await page.evaluate(() => window.__plays);
    return played.every((p) => p.ended) && played.length > 0 && played;
  });
  assert.deepEqual(plays, [{ src: `${assetOrigin}audio/cries/5.wav`, ended: true }]);
  assert.ok(assets.includes("audio/cries/5.wav"));

  // A page the server cannot give: its message in the banner, the last page stays.
  await control("script", { answers: [envelope(503, "VARNDEX_UNAVAILABLE", "图鉴服务维护中")] });
  await search.fill("");
  await rowOf(1).click();
  await dialog.getByRole("alert").getByText("图鉴服务维护中", { exact: true }).waitFor();
  await expectSent([detailOf(1)]);
  await shownTitle(5);
  await shot(page, "index-failure");
  assert.deepEqual(errors, []);
  await close();
});

test("each dialog closes by Escape, by a click beside it and by its close button; its key opens it again", async () => {
  const { base } = await serverRecords();
  const { page, errors, close } = await enterWorld(base);
  const dialogs = [
    ["图鉴 (N)", "全国图鉴", "KeyN", "关闭 (Esc)"],
    ["名片 (C)", "训练家名片", "KeyC", "关闭 (Esc)"],
    ["好友 (V) (1)", "好友与黑名单", "KeyV", "关闭好友与黑名单"],
    ["公会 [MS]", "公会", "KeyG", "关闭公会窗口"],
  ];
  for (const [button, name, key, closeLabel] of dialogs) {
    const dialog = await openDialog(page, button, name);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await page.keyboard.press(key);
    await dialog.waitFor();
    await page.mouse.click(4, 4);
    await dialog.waitFor({ state: "detached" });
    await page.keyboard.press(key);
    await dialog.getByRole("button", { name: closeLabel, exact: true }).click();
    await dialog.waitFor({ state: "detached" });
    assert.equal(await page.getByRole("dialog").count(), 0, name);
  }
  assert.deepEqual(errors, []);
  await close();
});
