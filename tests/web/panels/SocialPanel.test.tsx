// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { mapDisplayName } from "../../../web/data/displayName";
import type { SocialOverview } from "../../../web/protocol/social";
import { SocialPanel, type SocialTab } from "../../../web/panels/social/SocialPanel";
import * as fixtures from "../../server/fixtures";
import { accessToken, ids } from "../../server/fixtures";
import {
  bannerText,
  button,
  click,
  expectOnlyToast,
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
const characterPath = `/api/v1/characters/${ids.character}`;


/** The fixture overview plus an outgoing request and an offline friend without a channel. */
function overview(): SocialOverview {
  const base = fixtures.socialOverviewFixture();
  return {
    ...base,
    friends: [
      ...base.friends,
      { characterId: ids.member, characterName: "米洛", online: false, mapId: null, channelId: null, sinceIso: fixtures.isoTime },
    ],
    outgoingRequests: [
      {
        requestId: "0f1e2d3c-4b5a-4c6d-8e7f-9a0b1c2d3e4f",
        direction: "outgoing",
        characterId: ids.member,
        characterName: "米洛",
        createdAtIso: fixtures.isoTime,
      },
    ],
  } as SocialOverview;
}

function renderPanel(options: { initial?: SocialOverview | null; tab?: SocialTab; whisper?: boolean } = {}) {
  const onToast = toastRecorder();
  const onOverviewSynced = vi.fn();
  const onStartWhisper = vi.fn();
  const onClose = vi.fn();
  const initial = options.initial === null ? undefined : (options.initial ?? overview());
  const ready = mount(
    <SocialPanel
      accessToken={accessToken}
      characterId={ids.character}
      initialOverview={initial}
      initialTab={options.tab}
      onOverviewSynced={onOverviewSynced}
      onStartWhisper={options.whisper === false ? undefined : onStartWhisper}
      onToast={onToast}
      onClose={onClose}
    />,
  );
  return { ready, onToast, onOverviewSynced, onStartWhisper, onClose };
}

interface ActionCase extends DialogActionCase {
  tab: SocialTab;
}

const requestPath = `${characterPath}/friends/requests`;

const actionCases: ActionCase[] = [
  {
    name: "add friend (pending)",
    tab: "friends",
    prepare: async () => {
      await type("输入角色名发送好友申请", " 莉娜 ");
      return button("添加好友");
    },
    request: { method: "POST", url: requestPath, body: { targetCharacterName: "莉娜" } },
    toast: ["已向「莉娜」发送好友申请", "success"],
    fallback: "发送好友申请失败",
    cleared: ["输入角色名发送好友申请"],
  },
  {
    name: "add friend who already asked us (accepted)",
    tab: "friends",
    prepare: async () => {
      await type("输入角色名发送好友申请", "Rowan");
      return button("添加好友");
    },
    request: { method: "POST", url: requestPath, body: { targetCharacterName: "Rowan" } },
    toast: ["与「Rowan」互加好友成功", "success"],
    fallback: "发送好友申请失败",
  },
  {
    name: "accept a request",
    tab: "requests",
    prepare: async () => button("同意", "Rowan"),
    request: { method: "POST", url: `${requestPath}/${ids.request}/respond`, body: { action: "accept" } },
    toast: ["已同意「Rowan」的好友申请", "info"],
    fallback: "处理好友申请失败",
  },
  {
    name: "decline a request",
    tab: "requests",
    prepare: async () => button("拒绝", "Rowan"),
    request: { method: "POST", url: `${requestPath}/${ids.request}/respond`, body: { action: "decline" } },
    toast: ["已拒绝「Rowan」的好友申请", "info"],
    fallback: "处理好友申请失败",
  },
  {
    name: "withdraw an own request",
    tab: "requests",
    prepare: async () => button("撤回", "米洛"),
    request: {
      method: "POST",
      url: `${requestPath}/0f1e2d3c-4b5a-4c6d-8e7f-9a0b1c2d3e4f/respond`,
      body: { action: "cancel" },
    },
    toast: ["已撤回发给「米洛」的好友申请", "info"],
    fallback: "处理好友申请失败",
  },
  {
    name: "remove a friend",
    tab: "friends",
    prepare: async () => button("移除", "莉娜"),
    request: { method: "DELETE", url: `${characterPath}/friends/${ids.friend}` },
    toast: ["已将「莉娜」从好友列表移除", "info"],
    fallback: "移除好友失败",
  },
  {
    name: "block",
    tab: "blocks",
    prepare: async () => {
      await type("目标角色名", " 米洛");
      await type("拉黑原因（可选）", " 刷屏骚扰 ");
      return button("加入黑名单");
    },
    request: { method: "POST", url: `${characterPath}/blocks`, body: { targetCharacterName: "米洛", reason: "刷屏骚扰" } },
    toast: ["已将「米洛」加入黑名单", "info"],
    fallback: "拉黑玩家失败",
    cleared: ["目标角色名", "拉黑原因（可选）"],
  },
  {
    name: "unblock",
    tab: "blocks",
    prepare: async () => button("解除拉黑", "spam_bot"),
    request: { method: "DELETE", url: `${characterPath}/blocks/${ids.blocked}` },
    toast: ["已将「spam_bot」移出黑名单", "success"],
    fallback: "解除拉黑失败",
  },
];

describe("SocialPanel actions against the stand-in server", () => {
  itRunsEachAction({
    stand,
    cases: actionCases,
    render: (entry) => {
      const panel = renderPanel({ tab: entry.tab });
      return { ...panel, onSynced: panel.onOverviewSynced };
    },
    reload: { url: `${characterPath}/social`, overview: fixtures.socialOverviewFixture() },
    refusal: { status: 409, code: "SOCIAL_REFUSED", message: "对方已将你拉黑" },
  });

  it("refuses an unknown character with the server's text", async () => {
    const panel = renderPanel();
    await panel.ready;
    await type("输入角色名发送好友申请", "无名氏");
    await click(button("添加好友"));
    await until(() => bannerText() !== undefined);
    expect(bannerText()).toBe("角色「无名氏」不存在");
    expectOnlyToast(panel.onToast, "角色「无名氏」不存在", "warning");
  });

  it("keeps the add and block buttons disabled for blank names", async () => {
    const panel = renderPanel();
    await panel.ready;
    await type("输入角色名发送好友申请", "   ");
    expect(button("添加好友").disabled).toBe(true);
    await click(button("黑名单 (1/100)"));
    await type("拉黑原因（可选）", "理由");
    expect(button("加入黑名单").disabled).toBe(true);
    expect(stand.server.requests).toHaveLength(0);
  });
});

describe("SocialPanel views", () => {
  it("loads the overview on opening and reports it, without a toast", async () => {
    const panel = renderPanel({ initial: null });
    await panel.ready;
    await untilText("莉娜");
    expect(sentSince(stand.server, 0)).toEqual([{ method: "GET", url: `${characterPath}/social`, body: undefined }]);
    expect(panel.onOverviewSynced).toHaveBeenCalledTimes(1);
    expect(pageText()).toContain("好友 1/100");
    expect(pageText()).toContain("好友列表 (1)");
    expect(pageText()).toContain("黑名单 (1/100)");
    expect(panel.onToast).not.toHaveBeenCalled();
  });

  it("shows a failed load in the banner only, with the fallback when the server gives no text", async () => {
    stand.server.script({ status: 503, json: { error: { message: "" } } });
    const panel = renderPanel({ initial: null });
    await panel.ready;
    await until(() => bannerText() !== undefined);
    expect(bannerText()).toBe("加载社交列表失败");
    expect(panel.onToast).not.toHaveBeenCalled();
    await click(button("刷新"));
    await untilText("莉娜");
    expect(bannerText()).toBeUndefined();
  });

  it("shows where friends are and lets only online friends be whispered", async () => {
    const panel = renderPanel();
    await panel.ready;
    expect(pageText()).toContain(`莉娜${mapDisplayName("MAP_ROUTE1")} · 1线`);
    expect(button("私聊", "米洛").disabled).toBe(true);
    expect(pageText()).toMatch(/米洛离线/);
    expect(document.querySelector('[title="在线"]')).not.toBeNull();
    expect(document.querySelector('[title="离线"]')).not.toBeNull();
    await click(button("私聊", "莉娜"));
    expect(panel.onStartWhisper).toHaveBeenCalledWith("莉娜");
    expect(panel.onClose).toHaveBeenCalledTimes(1);
  });

  it("offers no whisper without a whisper callback", async () => {
    const panel = renderPanel({ whisper: false });
    await panel.ready;
    expect(hasButton("私聊", "莉娜")).toBe(false);
    expect(hasButton("移除", "莉娜")).toBe(true);
  });

  it("lists requests with their times and a count badge, and blocks with reason and date", async () => {
    const panel = renderPanel({ tab: "requests" });
    await panel.ready;
    expect(pageText()).toContain("收到的好友申请 (1)");
    expect(pageText()).toContain("申请时间：2025-01-02 03:04");
    expect(pageText()).toContain("发出的好友申请 (1)");
    expect(pageText()).toContain("等待对方同意");
    expect(button("好友申请1").getAttribute("aria-selected")).toBe("true");
    await click(button("黑名单 (1/100)"));
    expect(pageText()).toContain("原因：刷屏 · 日期：2025-01-02");
    expect(pageText()).toContain("加入黑名单后将自动解除好友关系");
  });

  it("shows the empty lists", async () => {
    const empty = { ...fixtures.socialOverviewFixture(), friends: [], incomingRequests: [], blocks: [] } as SocialOverview;
    const panel = renderPanel({ initial: empty });
    await panel.ready;
    expect(pageText()).toContain("暂无好友。可输入对方角色名或点击同屏玩家菜单添加好友。");
    await click(button("好友申请"));
    expect(pageText()).toContain("暂无待处理的好友申请");
    expect(pageText()).toContain("暂无已发出且待回应的申请");
    await click(button("黑名单 (0/100)"));
    expect(pageText()).toContain("黑名单为空");
  });

  it("closes with its button and a press on the backdrop, not a press that only ends there", async () => {
    const panel = renderPanel();
    await panel.ready;
    await click(button("关闭好友与黑名单"));
    const dialog = document.querySelector('[role="dialog"]')!;
    await press(dialog.parentElement!);
    await press(dialog);
    await press(field("输入角色名发送好友申请"), dialog.parentElement!);
    expect(panel.onClose).toHaveBeenCalledTimes(2);
  });
});
