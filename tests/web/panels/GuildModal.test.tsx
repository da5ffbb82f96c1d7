// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { GuildModal } from "../../../web/panels/guild/GuildModal";
import type { GuildMember, GuildOverview, GuildRole } from "../../../web/protocol/guild";
import * as fixtures from "../../server/fixtures";
import { accessToken, ids } from "../../server/fixtures";
import {
  bannerText,
  button,
  click,
  itRunsEachAction,
  field,
  hasButton,
  mount,
  pageText,
  press,
  withStandInServer,
  sentSince,
  type DialogActionCase,
  toastRecorder,
  type,
  until,
  untilText,
} from "../support/panelHarness";

const stand = withStandInServer();
const guildPath = `/api/v1/characters/${ids.character}/guild`;


const member = (characterId: string, characterName: string, role: GuildRole, online = true): GuildMember => ({
  characterId,
  characterName,
  role,
  online,
  mapId: online ? "MAP_ROUTE1" : null,
  channelId: online ? 2 : null,
  joinedAtIso: fixtures.isoTime,
});

/** A guild of three seen by the given role; the viewer is "凯什_01". */
function guildSeenAs(viewer: GuildRole, motto = "今晚八点集合"): GuildOverview {
  const leaderId = viewer === "leader" ? ids.character : ids.friend;
  const base = fixtures.guildOverviewFixture();
  return {
    ...base,
    guild: {
      ...base.guild,
      motto,
      leaderCharacterId: leaderId,
      memberCount: 3,
      myRole: viewer,
      members: [
        member(ids.character, "凯什_01", viewer),
        member(ids.friend, "莉娜", viewer === "leader" ? "officer" : "leader"),
        member(ids.member, "米洛", viewer === "member" ? "officer" : "member", false),
      ],
    },
  } as GuildOverview;
}

function noGuild(): GuildOverview {
  return { ...fixtures.guildOverviewFixture(), guild: null, incomingInvites: [fixtures.guildInviteFixture()] } as GuildOverview;
}

function renderGuild(initial: GuildOverview | undefined, currentGold?: number) {
  const onToast = toastRecorder();
  const onGuildStateSynced = vi.fn();
  const onClose = vi.fn();
  const ready = mount(
    <GuildModal
      accessToken={accessToken}
      characterId={ids.character}
      currentGold={currentGold}
      initialState={initial}
      onGuildStateSynced={onGuildStateSynced}
      onToast={onToast}
      onClose={onClose}
    />,
  );
  return { ready, onToast, onGuildStateSynced, onClose };
}

interface ActionCase extends DialogActionCase {
  initial: () => GuildOverview;
}

const actionCases: ActionCase[] = [
  {
    name: "create",
    initial: noGuild,
    prepare: async () => {
      await type("例如：corvin镇冒险团", " 晨星会 ");
      await type("VLM", "ms");
      await type("欢迎加入，友好交流！", " 一起冒险 ");
      return button("支付 5,000 金币并创建公会");
    },
    request: { method: "POST", url: guildPath, body: { name: "晨星会", tag: "MS", motto: "一起冒险" } },
    toast: ["已创建公会 [MS] 晨星会（剩余金币 1000）", "success"],
    fallback: "创建公会失败",
  },
  {
    name: "accept an invitation",
    initial: noGuild,
    prepare: async () => button("接受加入", "晨星会"),
    request: { method: "POST", url: `${guildPath}/invites/${ids.invite}/respond`, body: { action: "accept" } },
    toast: ["已加入公会「晨星会」", "success"],
    fallback: "处理公会邀请失败",
  },
  {
    name: "decline an invitation",
    initial: noGuild,
    prepare: async () => button("拒绝", "晨星会"),
    request: { method: "POST", url: `${guildPath}/invites/${ids.invite}/respond`, body: { action: "decline" } },
    toast: ["已拒绝公会「晨星会」的邀请", "info"],
    fallback: "处理公会邀请失败",
  },
  {
    name: "invite",
    initial: () => guildSeenAs("officer"),
    prepare: async () => {
      await type("输入目标角色名邀请入会", " Rowan ");
      return button("邀请入会");
    },
    request: { method: "POST", url: `${guildPath}/invites`, body: { targetCharacterName: "Rowan" } },
    toast: ["已向「Rowan」发出公会邀请", "success"],
    fallback: "发送公会邀请失败",
    cleared: ["输入目标角色名邀请入会"],
  },
  {
    name: "save the message of the day",
    initial: () => guildSeenAs("leader"),
    prepare: async () => {
      await type("编辑公会每日公告…", "  周末团战  ");
      return button("保存公告");
    },
    request: { method: "PATCH", url: `${guildPath}/motd`, body: { motto: "周末团战" } },
    toast: ["公会公告（MOTD）已更新", "success"],
    fallback: "更新公会公告失败",
  },
  {
    name: "promote",
    initial: () => guildSeenAs("leader"),
    prepare: async () => button("升为副会长", "米洛"),
    request: { method: "PATCH", url: `${guildPath}/members/${ids.member}/role`, body: { role: "officer" } },
    toast: ["已将「米洛」设为副会长", "success"],
    fallback: "调整职位失败",
  },
  {
    name: "demote",
    initial: () => guildSeenAs("leader"),
    prepare: async () => button("降为成员", "莉娜"),
    request: { method: "PATCH", url: `${guildPath}/members/${ids.friend}/role`, body: { role: "member" } },
    toast: ["已将「莉娜」设为成员", "success"],
    fallback: "调整职位失败",
  },
  {
    name: "transfer leadership",
    initial: () => guildSeenAs("leader"),
    prepare: async () => button("转让会长", "米洛"),
    request: { method: "POST", url: `${guildPath}/transfer-leader`, body: { targetCharacterId: ids.member } },
    toast: ["已将会长职务转让给「米洛」", "success"],
    fallback: "转让会长失败",
  },
  {
    name: "kick",
    initial: () => guildSeenAs("leader"),
    prepare: async () => button("踢出", "米洛"),
    request: { method: "DELETE", url: `${guildPath}/members/${ids.member}` },
    toast: ["已将「米洛」移出公会", "info"],
    fallback: "移除成员失败",
  },
  {
    name: "leave",
    initial: () => guildSeenAs("member"),
    prepare: async () => button("退出公会"),
    request: { method: "POST", url: `${guildPath}/leave` },
    toast: ["你已退出当前公会", "info"],
    fallback: "退出公会失败",
  },
  {
    name: "disband after confirmation",
    initial: () => guildSeenAs("leader"),
    prepare: async () => {
      await click(button("解散公会"));
      expect(pageText()).toContain("确认解散公会？此操作不可撤销。");
      return button("确认解散");
    },
    request: { method: "DELETE", url: guildPath },
    toast: ["公会已解散", "info"],
    fallback: "解散公会失败",
  },
];

describe("GuildModal actions against the stand-in server", () => {
  itRunsEachAction({
    stand,
    cases: actionCases,
    render: (entry) => {
      const panel = renderGuild(entry.initial());
      return { ...panel, onSynced: panel.onGuildStateSynced };
    },
    reload: { url: guildPath, overview: fixtures.guildOverviewFixture() },
    refusal: { status: 403, code: "GUILD_FORBIDDEN", message: "金币不足或权限不够" },
  });
});

describe("GuildModal views", () => {
  it("loads the overview on opening, reports it and resets the message draft from it", async () => {
    const panel = renderGuild(undefined);
    await panel.ready;
    await untilText("[MS] 晨星会");
    expect(sentSince(stand.server, 0)).toEqual([{ method: "GET", url: guildPath, body: undefined }]);
    expect(panel.onGuildStateSynced).toHaveBeenCalledWith(fixtures.guildOverviewFixture());
    expect(pageText()).toContain("成员 1/50 · 你的职位：会长");
    expect(field("编辑公会每日公告…").value).toBe("");
  });

  it("shows a failed first load in the banner and no creation form until a load succeeds", async () => {
    stand.server.script({ status: 500, json: { error: {} } }, { status: 200, json: noGuild() });
    stand.server.requests.length = 0;
    const panel = renderGuild(undefined, 123456);
    await panel.ready;
    await until(() => bannerText() !== undefined);
    expect(bannerText()).toBe("服务端请求失败 (HTTP 500)");
    expect(panel.onToast).not.toHaveBeenCalled();
    expect(pageText()).not.toContain("创建新公会");
    expect(pageText()).not.toContain("暂无待处理的公会邀请");
    await click(button("刷新"));
    await untilText("费用：5,000 金币（持有 123,456）");
    expect(bannerText()).toBeUndefined();
  });

  it("gives the leader role, transfer and kick buttons on others and none on the own row", async () => {
    const panel = renderGuild(guildSeenAs("leader"));
    await panel.ready;
    expect(hasButton("降为成员", "莉娜")).toBe(true);
    expect(hasButton("升为副会长", "莉娜")).toBe(false);
    expect(hasButton("升为副会长", "米洛")).toBe(true);
    expect(hasButton("转让会长", "米洛")).toBe(true);
    expect(hasButton("踢出", "莉娜")).toBe(true);
    const ownRow = [...document.querySelectorAll("li")].find((row) => row.textContent?.includes("凯什_01"))!;
    expect(ownRow.querySelectorAll("button")).toHaveLength(0);
    expect(hasButton("解散公会")).toBe(true);
    expect(hasButton("退出公会")).toBe(false);
    expect(pageText()).toContain("公会成员（3/50）");
  });

  it("lets an officer kick plain members only, with no role or transfer buttons", async () => {
    const panel = renderGuild(guildSeenAs("officer"));
    await panel.ready;
    expect(hasButton("踢出", "米洛")).toBe(true);
    expect(hasButton("踢出", "莉娜")).toBe(false);
    for (const label of ["升为副会长", "降为成员", "转让会长"]) expect(hasButton(label)).toBe(false);
    expect(hasButton("保存公告")).toBe(true);
    expect(hasButton("退出公会")).toBe(true);
  });

  it("shows a member the message of the day read-only, no member buttons and leaving", async () => {
    const panel = renderGuild(guildSeenAs("member"));
    await panel.ready;
    expect(pageText()).toContain("今晚八点集合");
    expect(document.querySelector('[placeholder="编辑公会每日公告…"]')).toBeNull();
    expect(document.querySelector('[placeholder="输入目标角色名邀请入会"]')).toBeNull();
    for (const row of document.querySelectorAll("li")) expect(row.querySelectorAll("button")).toHaveLength(0);
    expect(hasButton("退出公会")).toBe(true);
    expect(hasButton("解散公会")).toBe(false);
  });

  it("tells a read-only viewer that no message is set", async () => {
    const panel = renderGuild(guildSeenAs("member", ""));
    await panel.ready;
    expect(pageText()).toContain("会长暂未设置公会公告。");
  });

  it("shows members' locations: map and channel online, 离线 offline", async () => {
    const panel = renderGuild(guildSeenAs("leader"));
    await panel.ready;
    expect(pageText()).toMatch(/莉娜副会长.+ · 2线/);
    expect(pageText()).toContain("米洛成员离线");
  });

  it("withdraws the disband confirmation with 取消", async () => {
    const panel = renderGuild(guildSeenAs("leader"));
    await panel.ready;
    await click(button("解散公会"));
    await click(button("取消"));
    expect(hasButton("确认解散")).toBe(false);
    expect(stand.server.requests).toHaveLength(0);
  });

  it.each([
    ["a", "AB", true],
    ["晨星", "A", true],
    [" ab ", " v ", true],
    [" ab ", "vl", false],
  ])("name %j and tag %j keep creating disabled: %s", async (name, tag, disabled) => {
    const panel = renderGuild(noGuild());
    await panel.ready;
    await type("例如：corvin镇冒险团", name);
    await type("VLM", tag);
    expect(button("支付 5,000 金币并创建公会").disabled).toBe(disabled);
  });

  it("empties the creation fields after success", async () => {
    stand.server.script(
      { status: 200, json: { guildId: ids.guild, name: "晨星会", tag: "MS", remainingGold: 0 } },
      { status: 200, json: noGuild() },
    );
    const panel = renderGuild(noGuild());
    await panel.ready;
    await type("例如：corvin镇冒险团", "晨星会");
    await type("VLM", "ms");
    await type("欢迎加入，友好交流！", "你好");
    await click(button("支付 5,000 金币并创建公会"));
    await until(() => panel.onGuildStateSynced.mock.calls.length === 1);
    for (const placeholder of ["例如：corvin镇冒险团", "VLM", "欢迎加入，友好交流！"]) expect(field(placeholder).value).toBe("");
  });

  it("upper-cases the tag as it is typed and lists invitations", async () => {
    const panel = renderGuild(noGuild());
    await panel.ready;
    await type("VLM", "vlm");
    expect(field("VLM").value).toBe("VLM");
    expect(pageText()).toContain("收到的公会邀请 (1)");
    expect(pageText()).toContain("[MS] 晨星会");
    expect(pageText()).toContain("邀请人：凯什_01");
  });

  it("shows no invitation text when there is none", async () => {
    const panel = renderGuild({ ...noGuild(), incomingInvites: [] });
    await panel.ready;
    expect(pageText()).toContain("暂无待处理的公会邀请");
    expect(pageText()).toContain("公会（Team · G）");
  });

  it("closes with its button and a press on the backdrop", async () => {
    const panel = renderGuild(noGuild());
    await panel.ready;
    await click(button("关闭公会窗口"));
    const dialog = document.querySelector('[role="dialog"]')!;
    await press(dialog.parentElement!);
    expect(panel.onClose).toHaveBeenCalledTimes(2);
  });
});
