// @vitest-environment happy-dom
import { act } from "react";
import { describe, expect, it } from "vitest";
import { mount } from "../support/domHarness";
import type { GuildOverview } from "../../../web/protocol/guild";
import type { SocialOverview } from "../../../web/protocol/social";
import {
  playerMenuRelations,
  useSocialOverview,
  type SocialOverviewControl,
  type SocialOverviewDeps,
} from "../../../web/screens/world/useSocialOverview";
import * as fixtures from "../../server/fixtures";
import { accessToken, ids } from "../../server/fixtures";
import { expectOnlyToast, feedbackRecorder, sentSince, until, withStandInServer } from "../support/panelHarness";

const stand = withStandInServer();
const characterPath = `/api/v1/characters/${ids.character}`;
const overviewGets = [`GET ${characterPath}/guild`, `GET ${characterPath}/social`];

interface Seen {
  control?: SocialOverviewControl;
}

function Probe({ seen, ...deps }: SocialOverviewDeps & { seen: Seen }) {
  seen.control = useSocialOverview(deps);
  return null;
}

function renderHook(signedIn: { accessToken?: string; characterId?: string } = { accessToken, characterId: ids.character }) {
  const feedback = feedbackRecorder();
  const seen: Seen = {};
  const mounted = mount(<Probe seen={seen} feedback={feedback} {...signedIn} />);
  const control = (): SocialOverviewControl => seen.control!;
  const rerender = (next: { accessToken?: string; characterId?: string }) =>
    mounted.rerender(<Probe seen={seen} feedback={feedback} {...next} />);
  return { control, showToast: feedback.showToast, rerender };
}

async function loaded() {
  const hook = renderHook();
  await until(() => hook.control().social !== undefined, "both overviews");
  stand.server.requests.length = 0;
  return hook;
}

const sent = () => sentSince(stand.server, 0).map((request) => `${request.method} ${request.url}`);
const sortedAfterFirst = (lines: string[]) => [lines[0], ...lines.slice(1).sort()];

/** An overview that no fixture answer equals, as a dialog might have reported it. */
const reportedSocial = (): SocialOverview => ({ ...(fixtures.socialOverviewFixture() as SocialOverview), friends: [] });
const reportedGuild = (): GuildOverview => ({ ...(fixtures.guildOverviewFixture() as GuildOverview), createCostGold: 1 });

type ActionName = "addFriend" | "removeFriend" | "block" | "unblock" | "inviteToGuild";

const actionCases: {
  name: string;
  action: ActionName;
  target: [string, string];
  request: { method: string; url: string; body?: unknown };
  toast: [string, string];
  fallback: string;
}[] = [
  {
    name: "add friend (pending)",
    action: "addFriend",
    target: [ids.friend, "莉娜"],
    request: { method: "POST", url: `${characterPath}/friends/requests`, body: { targetCharacterId: ids.friend } },
    toast: ["已向「莉娜」发送好友申请", "success"],
    fallback: "发送好友申请失败",
  },
  {
    name: "add a friend who had asked us (accepted)",
    action: "addFriend",
    target: [ids.secondCharacter, "Rowan"],
    request: { method: "POST", url: `${characterPath}/friends/requests`, body: { targetCharacterId: ids.secondCharacter } },
    toast: ["与「Rowan」互加好友成功", "success"],
    fallback: "发送好友申请失败",
  },
  {
    name: "remove friend",
    action: "removeFriend",
    target: [ids.friend, "莉娜"],
    request: { method: "DELETE", url: `${characterPath}/friends/${ids.friend}` },
    toast: ["已将「莉娜」从好友列表移除", "info"],
    fallback: "移除好友失败",
  },
  {
    name: "block",
    action: "block",
    target: [ids.member, "米洛"],
    request: {
      method: "POST",
      url: `${characterPath}/blocks`,
      body: { targetCharacterId: ids.member, reason: "来自同屏玩家菜单拉黑" },
    },
    toast: ["已将「米洛」加入黑名单", "info"],
    fallback: "拉黑玩家失败",
  },
  {
    name: "unblock",
    action: "unblock",
    target: [ids.blocked, "spam_bot"],
    request: { method: "DELETE", url: `${characterPath}/blocks/${ids.blocked}` },
    toast: ["已将「spam_bot」移出黑名单", "success"],
    fallback: "解除拉黑失败",
  },
  {
    name: "guild invite",
    action: "inviteToGuild",
    target: [ids.secondCharacter, "Rowan"],
    request: { method: "POST", url: `${characterPath}/guild/invites`, body: { targetCharacterId: ids.secondCharacter } },
    toast: ["已向「Rowan」发送公会邀请", "success"],
    fallback: "发送公会邀请失败",
  },
];

describe("useSocialOverview: the two overviews", () => {
  it("fetches both while a token and a character are known, and clears both when either goes", async () => {
    const hook = renderHook();
    await until(() => hook.control().social !== undefined && hook.control().guild !== undefined, "both overviews");
    expect(sent().sort()).toEqual(overviewGets);
    expect(hook.control().social).toEqual(fixtures.socialOverviewFixture());
    expect(hook.control().guild).toEqual(fixtures.guildOverviewFixture());
    hook.rerender({ accessToken });
    expect(hook.control().social).toBeUndefined();
    expect(hook.control().guild).toBeUndefined();
    hook.rerender({ accessToken, characterId: ids.character });
    await until(() => hook.control().guild !== undefined, "the overviews again");
    hook.rerender({ characterId: ids.character });
    expect(hook.control().guild).toBeUndefined();
  });

  it("takes neither overview when one of the two fetches fails", async () => {
    stand.server.script({ status: 503, json: { error: { code: "DOWN", message: "维护中" } } });
    const hook = renderHook();
    await until(() => stand.server.requests.length === 2, "both fetches");
    await act(async () => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(hook.control().social).toBeUndefined();
    expect(hook.control().guild).toBeUndefined();
  });

  it("keeps both as they were when a refetch after an action half fails", async () => {
    const hook = await loaded();
    act(() => {
      hook.control().setSocial(reportedSocial());
      hook.control().setGuild(reportedGuild());
    });
    stand.server.script(
      { status: 200, json: { removedCharacterId: ids.friend } },
      { status: 500, json: { error: { code: "BROKEN", message: "内部错误" } } },
    );
    await act(() => hook.control().removeFriend(ids.friend, "莉娜"));
    expect(sent().slice(1).sort()).toEqual(overviewGets);
    expect(hook.control().social).toEqual(reportedSocial());
    expect(hook.control().guild).toEqual(reportedGuild());
    expectOnlyToast(hook.showToast, "已将「莉娜」从好友列表移除", "info");
  });
});

describe("playerMenuRelations", () => {
  it("gives the hub the friends, the blocked and whether the own role may invite", async () => {
    const hook = await loaded();
    expect(hook.control().playerMenu).toEqual({
      friendCharacterIds: new Set([ids.friend]),
      blockedCharacterIds: new Set([ids.blocked]),
      canInviteToGuild: true,
    });
  });

  it.each([
    ["officer", true],
    ["member", false],
  ] as const)("lets an own role of %s invite: %s", (role, may) => {
    const guild = reportedGuild();
    expect(playerMenuRelations(undefined, { ...guild, guild: { ...guild.guild!, myRole: role } }).canInviteToGuild).toBe(may);
  });

  it("knows nobody and may not invite without overviews or without a guild", () => {
    const none = { friendCharacterIds: new Set(), blockedCharacterIds: new Set(), canInviteToGuild: false };
    expect(playerMenuRelations(undefined, undefined)).toEqual(none);
    expect(playerMenuRelations(undefined, { ...reportedGuild(), guild: null }).canInviteToGuild).toBe(false);
  });
});

describe("useSocialOverview: player actions against the stand-in server", () => {
  it.each(actionCases)("$name: sends its request, toasts and refetches both", async (entry) => {
    const hook = await loaded();
    act(() => {
      hook.control().setSocial(reportedSocial());
      hook.control().setGuild(reportedGuild());
    });
    await act(() => hook.control()[entry.action](...entry.target));
    const requests = sentSince(stand.server, 0);
    expect(requests[0]).toEqual({ method: entry.request.method, url: entry.request.url, body: entry.request.body });
    expect(sortedAfterFirst(sent()).slice(1)).toEqual(overviewGets);
    expectOnlyToast(hook.showToast, ...entry.toast);
    expect(hook.control().social).toEqual(fixtures.socialOverviewFixture());
    expect(hook.control().guild).toEqual(fixtures.guildOverviewFixture());
  });

  it.each(actionCases)("$name: a refusal toasts the server's text, then the fallback, without a refetch", async (entry) => {
    const hook = await loaded();
    stand.server.script(
      { status: 409, json: { error: { code: "SOCIAL_REFUSED", message: "对方已将你拉黑" } } },
      { status: 400, json: { error: { code: "BAD", message: "" } } },
    );
    await act(() => hook.control()[entry.action](...entry.target));
    await act(() => hook.control()[entry.action](...entry.target));
    expect(hook.showToast.mock.calls).toEqual([
      ["对方已将你拉黑", "warning"],
      [entry.fallback, "warning"],
    ]);
    expect(stand.server.requests).toHaveLength(2);
  });

  it("does nothing without a character or without a token", async () => {
    for (const signedIn of [{ accessToken }, { characterId: ids.character }]) {
      const hook = renderHook(signedIn);
      await act(() => hook.control().addFriend(ids.friend, "莉娜"));
      await act(() => hook.control().updateSocialPreferences({ autoRejectDuelRequests: true }));
      expect(hook.showToast).not.toHaveBeenCalled();
    }
    expect(stand.server.requests).toHaveLength(0);
  });
});

describe("useSocialOverview: the social preferences", () => {
  const preferencesPath = `${characterPath}/social/preferences`;
  const allOn = { autoRejectFriendRequests: true, autoRejectGuildInvites: true, autoRejectDuelRequests: true };

  it("shows the merged preferences at once, then the server's answer, with the success toast", async () => {
    const hook = await loaded();
    stand.server.script({ status: 200, json: { preferences: allOn } });
    let saving: Promise<void> | undefined;
    act(() => {
      saving = hook.control().updateSocialPreferences({ autoRejectDuelRequests: true });
    });
    expect(hook.control().social?.preferences).toEqual({ ...fixtures.socialPreferencesFixture(), autoRejectDuelRequests: true });
    await act(() => saving!);
    expect(sentSince(stand.server, 0)).toEqual([
      { method: "PATCH", url: preferencesPath, body: { autoRejectDuelRequests: true } },
    ]);
    expect(hook.control().social?.preferences).toEqual(allOn);
    expect(hook.control().social?.friends).toEqual(fixtures.socialOverviewFixture().friends);
    expectOnlyToast(hook.showToast, "已更新角色级防打扰拦截偏好（服务端持久化生效）", "success");
  });

  it.each([
    ["the server's text", "防打扰设置暂不可用", "防打扰设置暂不可用"],
    ["the fallback", "", "更新防打扰偏好失败"],
  ])("puts the preferences back on failure and toasts %s", async (_case, message, toast) => {
    const hook = await loaded();
    stand.server.script({ status: 503, json: { error: { code: "DOWN", message } } });
    await act(() => hook.control().updateSocialPreferences({ autoRejectFriendRequests: true }));
    expect(hook.control().social?.preferences).toEqual(fixtures.socialPreferencesFixture());
    expectOnlyToast(hook.showToast, toast, "warning");
  });
});
