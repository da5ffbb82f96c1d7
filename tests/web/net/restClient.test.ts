import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { ProtocolValidationError, receiveStrict } from "../../../web/protocol/receipt";
import { loginQueueTicketSchema, serverStatusSchema } from "../../../web/protocol/world";
import { endpointOverrideStorageKey } from "../../../web/net/endpoint";
import { GameApiError, GameQueuePendingError } from "../../../web/net/gameApiError";
import * as api from "../../../web/net/restClient";
import * as fixtures from "../../server/fixtures";
import { accessToken as token, ids } from "../../server/fixtures";
import { htmlErrorPage, startStandInServer, type RecordedRequest, type StandInServer } from "../../server/standInServer";

let server: StandInServer;
const storage = new Map<string, string>();
const C = ids.character;
const characterPath = `/api/v1/characters/${C}`;

function pointOverrideAt(httpBaseUrl: string): void {
  storage.set(endpointOverrideStorageKey, JSON.stringify({ httpBaseUrl, wsBaseUrl: "" }));
}

beforeAll(async () => {
  server = await startStandInServer();
  vi.stubGlobal("localStorage", {
    getItem: (key: string) => storage.get(key) ?? null,
    setItem: (key: string, value: string) => void storage.set(key, value),
    removeItem: (key: string) => void storage.delete(key),
  });
});

afterAll(async () => {
  vi.unstubAllGlobals();
  await server.stop();
});

beforeEach(() => {
  server.requests.length = 0;
  pointOverrideAt(server.httpBaseUrl);
});

function onlyRequest(): RecordedRequest {
  expect(server.requests).toHaveLength(1);
  return server.requests[0]!;
}

interface WrapperCase {
  readonly name: string;
  readonly call: () => Promise<unknown>;
  readonly method: string;
  readonly url: string;
  /** the JSON body sent, or undefined for none */
  readonly body?: unknown;
  readonly bearer: boolean;
  readonly result: unknown;
}

const { characterFixture } = fixtures;

const wrapperCases: WrapperCase[] = [
  {
    name: "registerAccount",
    call: () => api.registerAccount({ username: "kesh_trainer", password: "hunter22!" }),
    method: "POST",
    url: "/api/v1/auth/register",
    body: { username: "kesh_trainer", password: "hunter22!" },
    bearer: false,
    result: fixtures.authResponseFixture(),
  },
  {
    name: "loginAccount",
    call: () => api.loginAccount({ username: "kesh_trainer", password: "hunter22!" }),
    method: "POST",
    url: "/api/v1/auth/login",
    body: { username: "kesh_trainer", password: "hunter22!" },
    bearer: false,
    result: fixtures.authResponseFixture(),
  },
  {
    name: "listCharacters",
    call: () => api.listCharacters(token),
    method: "GET",
    url: "/api/v1/characters",
    bearer: true,
    result: fixtures.characterListFixture(),
  },
  {
    name: "createCharacter",
    call: () => api.createCharacter(token, { name: "林间_7", avatarPreset: "ivra_female" }),
    method: "POST",
    url: "/api/v1/characters",
    body: { name: "林间_7", avatarPreset: "ivra_female" },
    bearer: true,
    result: {
      ...characterFixture(),
      id: ids.secondCharacter,
      slotIndex: 2,
      name: "林间_7",
      avatarPreset: "ivra_female",
      leadVarnok: null,
    },
  },
  {
    name: "deleteCharacter",
    call: () => api.deleteCharacter(token, C, "凯什_01"),
    method: "DELETE",
    url: characterPath,
    body: { confirmName: "凯什_01" },
    bearer: true,
    result: fixtures.deleteCharacterFixture(),
  },
  {
    name: "fetchServerStatus",
    call: () => api.fetchServerStatus(),
    method: "GET",
    url: "/api/v1/world/server-status",
    bearer: false,
    result: fixtures.serverStatusFixture(),
  },
  {
    name: "fetchMapChannels",
    call: () => api.fetchMapChannels(token, "MAP_ROUTE1"),
    method: "GET",
    url: "/api/v1/world/channels?mapId=MAP_ROUTE1",
    bearer: true,
    result: {
      mapId: "MAP_ROUTE1",
      channels: [
        { channelId: 1, onlineCount: 8, maxClients: 60 },
        { channelId: 2, onlineCount: 0, maxClients: 60 },
      ],
    },
  },
  {
    name: "fetchVarndexProgress",
    call: () => api.fetchVarndexProgress(token, C),
    method: "GET",
    url: `${characterPath}/varndex`,
    bearer: true,
    result: fixtures.varndexProgressFixture(),
  },
  {
    name: "fetchSpeciesDetail",
    call: () => api.fetchSpeciesDetail(token, 4),
    method: "GET",
    url: "/api/v1/varndex/species/4",
    bearer: true,
    result: fixtures.speciesDetailFixture(4),
  },
  {
    name: "fetchTrainerCard",
    call: () => api.fetchTrainerCard(token, C),
    method: "GET",
    url: `${characterPath}/trainer-card`,
    bearer: true,
    result: fixtures.trainerCardFixture(),
  },
  {
    name: "updateTrainerCard",
    call: () => api.updateTrainerCard(token, C, { motto: "新的签名", favoriteSpeciesId: null }),
    method: "PATCH",
    url: `${characterPath}/trainer-card`,
    body: { motto: "新的签名", favoriteSpeciesId: null },
    bearer: true,
    result: { ...fixtures.trainerCardFixture(), motto: "新的签名", favoriteSpeciesId: null },
  },
  {
    name: "fetchSocialOverview",
    call: () => api.fetchSocialOverview(token, C),
    method: "GET",
    url: `${characterPath}/social`,
    bearer: true,
    result: fixtures.socialOverviewFixture(),
  },
  {
    name: "updateSocialPreferences",
    call: () => api.updateSocialPreferences(token, C, { autoRejectDuelRequests: true }),
    method: "PATCH",
    url: `${characterPath}/social/preferences`,
    body: { autoRejectDuelRequests: true },
    bearer: true,
    result: { ...fixtures.socialPreferencesFixture(), autoRejectDuelRequests: true },
  },
  {
    name: "sendFriendRequest",
    call: () => api.sendFriendRequest(token, C, { targetCharacterName: "莉娜" }),
    method: "POST",
    url: `${characterPath}/friends/requests`,
    body: { targetCharacterName: "莉娜" },
    bearer: true,
    result: fixtures.friendRequestResultFixture(),
  },
  {
    name: "respondFriendRequest",
    call: () => api.respondFriendRequest(token, C, ids.request, "cancel"),
    method: "POST",
    url: `${characterPath}/friends/requests/${ids.request}/respond`,
    body: { action: "cancel" },
    bearer: true,
    result: { requestId: ids.request, action: "cancel" },
  },
  {
    name: "removeFriend",
    call: () => api.removeFriend(token, C, ids.friend),
    method: "DELETE",
    url: `${characterPath}/friends/${ids.friend}`,
    bearer: true,
    result: { removedCharacterId: ids.friend },
  },
  {
    name: "blockCharacter",
    call: () => api.blockCharacter(token, C, { targetCharacterId: ids.blocked, reason: "刷屏" }),
    method: "POST",
    url: `${characterPath}/blocks`,
    body: { targetCharacterId: ids.blocked, reason: "刷屏" },
    bearer: true,
    result: fixtures.blockResponseFixture(),
  },
  {
    name: "unblockCharacter",
    call: () => api.unblockCharacter(token, C, ids.blocked),
    method: "DELETE",
    url: `${characterPath}/blocks/${ids.blocked}`,
    bearer: true,
    result: { unblockedCharacterId: ids.blocked },
  },
  {
    name: "fetchGuildOverview",
    call: () => api.fetchGuildOverview(token, C),
    method: "GET",
    url: `${characterPath}/guild`,
    bearer: true,
    result: fixtures.guildOverviewFixture(),
  },
  {
    name: "createGuild",
    call: () => api.createGuild(token, C, { name: "晨星会", tag: "MS" }),
    method: "POST",
    url: `${characterPath}/guild`,
    body: { name: "晨星会", tag: "MS" },
    bearer: true,
    result: { guildId: ids.guild, name: "晨星会", tag: "MS", remainingGold: 1000 },
  },
  {
    name: "inviteToGuild",
    call: () => api.inviteToGuild(token, C, { targetCharacterId: ids.friend }),
    method: "POST",
    url: `${characterPath}/guild/invites`,
    body: { targetCharacterId: ids.friend },
    bearer: true,
    result: fixtures.guildInviteResponseFixture(),
  },
  {
    name: "respondGuildInvite",
    call: () => api.respondGuildInvite(token, C, ids.invite, "decline"),
    method: "POST",
    url: `${characterPath}/guild/invites/${ids.invite}/respond`,
    body: { action: "decline" },
    bearer: true,
    result: { inviteId: ids.invite, guildId: ids.guild, action: "decline" },
  },
  {
    name: "updateGuildMotd",
    call: () => api.updateGuildMotd(token, C, "今晚八点集合"),
    method: "PATCH",
    url: `${characterPath}/guild/motd`,
    body: { motto: "今晚八点集合" },
    bearer: true,
    result: { guildId: ids.guild, motto: "今晚八点集合" },
  },
  {
    name: "setGuildMemberRole",
    call: () => api.setGuildMemberRole(token, C, ids.member, "officer"),
    method: "PATCH",
    url: `${characterPath}/guild/members/${ids.member}/role`,
    body: { role: "officer" },
    bearer: true,
    result: { guildId: ids.guild, targetCharacterId: ids.member, role: "officer" },
  },
  {
    name: "transferGuildLeader",
    call: () => api.transferGuildLeader(token, C, ids.member),
    method: "POST",
    url: `${characterPath}/guild/transfer-leader`,
    body: { targetCharacterId: ids.member },
    bearer: true,
    result: { guildId: ids.guild, newLeaderCharacterId: ids.member },
  },
  {
    name: "kickGuildMember",
    call: () => api.kickGuildMember(token, C, ids.member),
    method: "DELETE",
    url: `${characterPath}/guild/members/${ids.member}`,
    bearer: true,
    result: { guildId: ids.guild, kickedCharacterId: ids.member },
  },
  {
    name: "leaveGuild",
    call: () => api.leaveGuild(token, C),
    method: "POST",
    url: `${characterPath}/guild/leave`,
    bearer: true,
    result: { leftGuildId: ids.guild },
  },
  {
    name: "disbandGuild",
    call: () => api.disbandGuild(token, C),
    method: "DELETE",
    url: `${characterPath}/guild`,
    bearer: true,
    result: { disbandedGuildId: ids.guild },
  },
];

describe("wrappers against the stand-in server", () => {
  it.each(wrapperCases)("$name sends $method $url and returns the answer record", async (entry) => {
    await expect(entry.call()).resolves.toEqual(entry.result);
    const sent = onlyRequest();
    expect(sent.method).toBe(entry.method);
    expect(sent.url).toBe(entry.url);
    expect(sent.headers["content-type"]).toBe("application/json");
    expect(sent.headers.authorization).toBe(entry.bearer ? `Bearer ${token}` : undefined);
    expect(sent.bodyText).toBe(entry.body === undefined ? "" : JSON.stringify(entry.body));
  });

  it("covers every wrapper but the queue ones, which have their own test", () => {
    const covered = new Set(wrapperCases.map((entry) => entry.name));
    const queueWrappers = ["pollLoginQueue", "cancelLoginQueue"];
    expect(Object.keys(api).filter((name) => !covered.has(name) && !queueWrappers.includes(name))).toEqual([
      "requestGameApi",
    ]);
    expect(covered.size + queueWrappers.length).toBe(30);
  });

  it("leaves optional keys out of the request body", async () => {
    await api.createCharacter(token, { name: "林间_7", avatarPreset: "kesh_male", rivalName: undefined });
    await api.updateTrainerCard(token, C, { favoriteSpeciesId: 25, motto: undefined });
    expect(server.requests.map((sent) => sent.bodyText)).toEqual([
      '{"name":"林间_7","avatarPreset":"kesh_male"}',
      '{"favoriteSpeciesId":25}',
    ]);
  });

  it("percent-encodes path parts and the map id in the query, but not the species id", async () => {
    server.script({ status: 200, json: fixtures.deleteCharacterFixture() });
    await api.deleteCharacter(token, "a/b?c d", "凯什_01");
    server.script({ status: 200, json: fixtures.mapChannelsFixture("MAP_ROUTE1") });
    await api.fetchMapChannels(token, "MAP ROUTE&1=2");
    await api.fetchSpeciesDetail(token, 25);
    expect(server.requests.map((sent) => sent.url)).toEqual([
      "/api/v1/characters/a%2Fb%3Fc%20d",
      "/api/v1/world/channels?mapId=MAP%20ROUTE%261%3D2",
      "/api/v1/varndex/species/25",
    ]);
  });

  it("takes an explicit base URL where one may be given", async () => {
    pointOverrideAt("http://127.0.0.1:1");
    await expect(api.fetchServerStatus(server.httpBaseUrl)).resolves.toEqual(fixtures.serverStatusFixture());
    expect(onlyRequest().url).toBe("/api/v1/world/server-status");
  });

  it("resolves the server address afresh on every call", async () => {
    await api.fetchServerStatus();
    pointOverrideAt("http://127.0.0.1:1");
    await expect(api.fetchServerStatus()).rejects.toBeInstanceOf(TypeError);
    expect(server.requests).toHaveLength(1);
  });
});

describe("login queue", () => {
  it("polls a ticket until ready and leaves the queue with only the authorization header", async () => {
    server.setServerFull(true);
    try {
      const entered = await fetch(`${server.httpBaseUrl}/api/v1/world/enter`, {
        method: "POST",
        headers: { "content-type": "application/json", authorization: `Bearer ${token}` },
        body: JSON.stringify({ characterId: C, preferredChannelId: 1 }),
      });
      expect(entered.status).toBe(202);
      const { ticketId } = (await entered.json()) as { ticketId: string };

      await expect(api.pollLoginQueue(token, ticketId)).resolves.toEqual(
        fixtures.queueStatusFixture(ticketId, "waiting", 1),
      );
      await expect(api.pollLoginQueue(token, ticketId, server.httpBaseUrl)).resolves.toMatchObject({
        status: "ready",
        position: 0,
      });
      await expect(api.cancelLoginQueue(token, ticketId)).resolves.toBeUndefined();

      const [, poll, , cancel] = server.requests;
      expect(poll).toMatchObject({ method: "GET", url: `/api/v1/world/queue/${ticketId}` });
      expect(poll?.headers.authorization).toBe(`Bearer ${token}`);
      expect(cancel).toMatchObject({ method: "DELETE", url: `/api/v1/world/queue/${ticketId}`, bodyText: "" });
      expect(cancel?.headers.authorization).toBe(`Bearer ${token}`);
      expect(cancel?.headers["content-type"]).toBeUndefined();
    } finally {
      server.setServerFull(false);
    }
  });

  it("percent-encodes the ticket id", async () => {
    await api.cancelLoginQueue(token, "ticket/1?x", server.httpBaseUrl);
    expect(onlyRequest().url).toBe("/api/v1/world/queue/ticket%2F1%3Fx");
  });

  it("cancelLoginQueue never raises, whatever the answer", async () => {
    server.script(htmlErrorPage(500));
    await expect(api.cancelLoginQueue(token, "ticket-00000001")).resolves.toBeUndefined();
    await expect(api.cancelLoginQueue(token, "ticket-00000001", "http://127.0.0.1:1")).resolves.toBeUndefined();
  });

  it("GameQueuePendingError carries the ticket and its position", () => {
    const ticket = receiveStrict(loginQueueTicketSchema, fixtures.queueTicketFixture("ticket-00000009", 3));
    const error = new GameQueuePendingError(ticket);
    expect(error).toBeInstanceOf(Error);
    expect(error.name).toBe("GameQueuePendingError");
    expect(error.message).toBe("服务器满载排队中（第 3 位）");
    expect(error.queued).toBe(ticket);
  });
});

describe("failures", () => {
  async function failure(call: () => Promise<unknown>): Promise<unknown> {
    return call().then(
      () => expect.fail("the call should have failed"),
      (error: unknown) => error,
    );
  }

  it.each([
    {
      what: "an error envelope",
      answer: { status: 401, json: { error: { code: "TOKEN_EXPIRED", message: "登录已过期，请重新登录" } } },
      code: "TOKEN_EXPIRED",
      message: "登录已过期，请重新登录",
    },
    {
      what: "an HTML page",
      answer: htmlErrorPage(500),
      code: "HTTP_500",
      message: "服务端请求失败 (HTTP 500)",
    },
    { what: "an empty error record", answer: { status: 404, json: { error: {} } }, code: "HTTP_404", message: "服务端请求失败 (HTTP 404)" },
    { what: "an empty body", answer: { status: 503 }, code: "HTTP_503", message: "服务端请求失败 (HTTP 503)" },
    { what: "a text as error", answer: { status: 400, json: { error: "boom" } }, code: "HTTP_400", message: "服务端请求失败 (HTTP 400)" },
    { what: "a null error", answer: { status: 400, json: { error: null } }, code: "HTTP_400", message: "服务端请求失败 (HTTP 400)" },
    { what: "a list as body", answer: { status: 409, json: [{ error: { code: "X" } }] }, code: "HTTP_409", message: "服务端请求失败 (HTTP 409)" },
    {
      what: "null fields",
      answer: { status: 422, json: { error: { code: null, message: null } } },
      code: "HTTP_422",
      message: "服务端请求失败 (HTTP 422)",
    },
    {
      what: "mistyped fields",
      answer: { status: 422, json: { error: { code: 42, message: { text: "x" } } } },
      code: "HTTP_422",
      message: "服务端请求失败 (HTTP 422)",
    },
    { what: "empty texts", answer: { status: 418, json: { error: { code: "", message: "" } } }, code: "", message: "" },
    {
      what: "a message without a code",
      answer: { status: 429, json: { error: { message: "请求过于频繁" } } },
      code: "HTTP_429",
      message: "请求过于频繁",
    },
  ])("$what becomes a GameApiError", async ({ answer, code, message }) => {
    server.script(answer);
    const error = await failure(() => api.listCharacters(token));
    expect(error).toBeInstanceOf(GameApiError);
    expect(error).toMatchObject({ name: "GameApiError", code, message, status: answer.status });
    expect(server.requests).toHaveLength(1);
  });

  it("a wrong token is refused by the server", async () => {
    await expect(api.fetchTrainerCard("not-the-token", C)).rejects.toMatchObject({
      name: "GameApiError",
      code: "UNAUTHORIZED",
      status: 401,
    });
  });

  it("an answer missing a required field raises the validation error, not a GameApiError", async () => {
    const { checkedAtIso: _, ...incomplete } = fixtures.serverStatusFixture();
    server.script({ status: 200, json: incomplete });
    const error = await failure(() => api.fetchServerStatus());
    expect(error).toBeInstanceOf(ProtocolValidationError);
    expect(error).not.toBeInstanceOf(GameApiError);
    expect((error as ProtocolValidationError).violation.path).toBe("checkedAtIso");
  });

  it("a success with a body that is not JSON is validated as an empty record", async () => {
    server.script({ status: 200, text: "OK", contentType: "text/plain" });
    await expect(api.leaveGuild(token, C)).rejects.toBeInstanceOf(ProtocolValidationError);
  });

  it("a network failure propagates unchanged", async () => {
    await expect(api.fetchServerStatus("http://127.0.0.1:1")).rejects.toBeInstanceOf(TypeError);
  });
});

describe("requestGameApi", () => {
  it("lets a caller header replace the JSON content type", async () => {
    await api.requestGameApi(
      "/api/v1/world/server-status",
      { method: "GET", headers: { "Content-Type": "text/plain", "X-Trace": "1" } },
      serverStatusSchema,
    );
    const sent = onlyRequest();
    expect(sent.headers["content-type"]).toBe("text/plain");
    expect(sent.headers["x-trace"]).toBe("1");
  });

  it("takes any 2xx status as success", async () => {
    server.script({ status: 201, json: fixtures.serverStatusFixture() });
    await expect(api.fetchServerStatus()).resolves.toEqual(fixtures.serverStatusFixture());
  });
});
