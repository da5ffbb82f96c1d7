import { describe, expect, it } from "vitest";
import { ids } from "../../server/fixtures";
import { matchRoute, type RestContext } from "../../server/restRoutes";

const c = `/api/v1/characters/${ids.character}`;
const noWorld = {} as RestContext;

async function answer(method: string, path: string, body?: unknown) {
  const matched = matchRoute(method, path);
  if (!matched) throw new Error(`no route ${method} ${path}`);
  return matched.route.answer({ params: matched.params, query: new URLSearchParams(), body }, noWorld);
}

const refused = (status: number, message: string) => ({ status, json: { error: { code: expect.any(String), message } } });

describe("the stand-in's social, guild, card and index routes", () => {
  it.each([
    ["a friend request to a character who asked us is accepted", "POST", `${c}/friends/requests`, { targetCharacterName: " Rowan " },
      { status: 200, json: { requestId: ids.request, status: "accepted", targetCharacterId: ids.secondCharacter, targetCharacterName: "Rowan" } }],
    ["a friend request by id names the character", "POST", `${c}/friends/requests`, { targetCharacterId: ids.member },
      { status: 200, json: { requestId: ids.request, status: "pending", targetCharacterId: ids.member, targetCharacterName: "米洛" } }],
    ["a friend request naming nobody", "POST", `${c}/friends/requests`, {}, refused(400, "必须指定目标角色 ID 或角色名")],
    ["a friend request to a blank name", "POST", `${c}/friends/requests`, { targetCharacterName: "   " }, refused(400, "角色名须为 1～16 个字符")],
    ["a friend request to an unknown name", "POST", `${c}/friends/requests`, { targetCharacterName: "无名氏" }, refused(404, "角色「无名氏」不存在")],
    ["a block keeps the trimmed reason", "POST", `${c}/blocks`, { targetCharacterName: "米洛", reason: " 刷屏 " },
      { status: 200, json: { blockedCharacterId: ids.member, blockedCharacterName: "米洛", reason: "刷屏" } }],
    ["a block naming nobody", "POST", `${c}/blocks`, { reason: "x" }, refused(400, "必须指定待拉黑的目标角色 ID 或角色名")],
    ["an invitation naming nobody", "POST", `${c}/guild/invites`, {}, refused(400, "必须指定被邀请角色 ID 或角色名")],
    ["a guild with a one-letter tag", "POST", `${c}/guild`, { name: "晨星会", tag: " A " }, refused(400, "公会短标须为 2～4 个字符")],
    ["a guild with a one-letter name", "POST", `${c}/guild`, { name: "晨", tag: "MS" }, refused(400, "公会名称须为 2～24 个字符")],
    ["a message of the day over 200", "PATCH", `${c}/guild/motd`, { motto: "长".repeat(201) }, refused(400, "公会公告最多 200 字")],
    ["a motto over 120", "PATCH", `${c}/trainer-card`, { motto: "长".repeat(121) }, refused(400, "个性签名最多 120 字")],
    ["a favourite outside 1 to 649", "PATCH", `${c}/trainer-card`, { favoriteSpeciesId: 650 }, refused(400, "展示精灵编号须为 1–649")],
    ["a species outside 1 to 649", "GET", "/api/v1/varndex/species/650", undefined, refused(404, "物种不存在")],
  ])("%s", async (_name, method, path, body, expected) => {
    expect(await answer(method, path, body)).toEqual(expected);
  });

  it("a card update answers the card with the trimmed motto and the new favourite", async () => {
    const updated = await answer("PATCH", `${c}/trainer-card`, { motto: " 冲 ", favoriteSpeciesId: 25 });
    expect(updated.json).toMatchObject({ motto: "冲", favoriteSpeciesId: 25 });
  });
});
