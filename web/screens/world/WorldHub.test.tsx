// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { characterFixture, ids, mapBundleFixture } from "../../../tests/server/fixtures";
import { pvpChallengeInviteFixture } from "../../../tests/server/roomFixtures";
import type { WorldSession } from "../../net/worldSession";
import { buildWorldSnapshot } from "../../net/worldSnapshot";
import { button, buttons, click, mount, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { leadId, monster, monsterId, pcState, rpgState } from "../../../tests/web/support/hubFixtures";
import { dialog, rightClick, row } from "../../../tests/web/support/hubHarness";
import { speciesName } from "../../data/gameNames";
import { characterSchema } from "../../protocol/account";
import { pvpChallengeInviteSchema } from "../../protocol/battle";
import { mapBundleSchema } from "../../protocol/map";
import type { FeedbackActions } from "../../ui/feedback";
import { usePanelFlags, type PanelFlags } from "./usePanelFlags";
import type { SocialOverviewControl } from "./useSocialOverview";
import type { WorldRecords } from "./useWorldSession";
import { WorldHub } from "./WorldHub";

const players = new Map([
  ["own", { characterId: ids.character, name: "凯什_01", x: 5, y: 7 }],
  ["other", { characterId: ids.friend, name: "莉娜", x: 4, y: 9 }],
]);
const snapshot = buildWorldSnapshot(
  {
    roomId: "room-1",
    sessionId: "own",
    sessionEpoch: 1,
    mapId: "MAP_CORVIN_TOWN",
    channelId: 1,
    mapBundle: mapBundleSchema.parse(mapBundleFixture()),
    devToolsEnabled: false,
    lastEventNote: "",
  },
  { players },
  characterSchema.parse(characterFixture()),
);

const records: WorldRecords = {
  connectionStatus: "connected",
  snapshot,
  rpgState: rpgState({ party: [monster(), monster({ id: monsterId(1), nickname: "小叶", partySlot: 2 })] }),
  pcState: pcState(),
  pvpInvite: pvpChallengeInviteSchema.parse(pvpChallengeInviteFixture()),
};

function renderHub(session: Partial<WorldSession> | undefined) {
  const seen: { panels?: PanelFlags } = {};
  const clearInvite = vi.fn();
  const feedback: FeedbackActions = { showToast: vi.fn(), clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() };
  const playerAction = () => vi.fn(async () => undefined);
  const social: Pick<SocialOverviewControl, "playerMenu" | "addFriend" | "removeFriend" | "block" | "unblock" | "inviteToGuild"> = {
    playerMenu: { friendCharacterIds: new Set([ids.friend]), blockedCharacterIds: new Set(), canInviteToGuild: true },
    addFriend: playerAction(),
    removeFriend: playerAction(),
    block: playerAction(),
    unblock: playerAction(),
    inviteToGuild: playerAction(),
  };
  const whisper = vi.fn();
  function Host() {
    const panels = usePanelFlags();
    seen.panels = panels;
    return (
      <WorldHub
        world={{ world: records, current: () => session as WorldSession | undefined, clearInvite }}
        panels={panels}
        social={social}
        feedback={feedback}
        onStartWhisperPlayer={whisper}
      />
    );
  }
  mount(<Host />);
  const openTab = (tab: NonNullable<PanelFlags["hubTab"]>) => act(() => seen.panels!.setHubTab(tab));
  return { seen, clearInvite, feedback, social, whisper, openTab };
}

const hub = () => dialog("RPG 中心");

afterEach(() => unmountAll());

describe("the hub over the world", () => {
  it("opens and closes with the panel flags' tab", () => {
    const { seen, openTab } = renderHub(undefined);
    expect(hub()).toBeNull();
    openTab("party");
    expect(textOf(hub())).toContain("小叶");
    click(button(hub()!, "关闭"));
    expect(seen.panels!.hubTab).toBeUndefined();
    expect(hub()).toBeNull();
  });

  it("sends an intent to the session, and does nothing without one", () => {
    const reorderParty = vi.fn();
    renderHub({ reorderParty }).openTab("party");
    click(button(row(speciesName(4)), "↓ 下移"));
    expect(reorderParty.mock.calls).toEqual([[leadId, monsterId(1)]]);
    unmountAll();
    renderHub(undefined).openTab("party");
    expect(() => click(button(row(speciesName(4)), "↓ 下移"))).not.toThrow();
  });

  it("lists the other players of the snapshot with the social relations, and routes the menu's own intents", () => {
    const { openTab, social, whisper, seen } = renderHub({});
    openTab("players_pvp");
    expect(document.querySelectorAll("li[aria-label]")).toHaveLength(1);
    rightClick(row("莉娜"));
    click(button(dialog("玩家菜单")!, "移除好友"));
    expect(social.removeFriend).toHaveBeenCalledWith(ids.friend, "莉娜");
    rightClick(row("莉娜"));
    expect(button(dialog("玩家菜单")!, "邀请加入公会").disabled).toBe(false);
    click(button(dialog("玩家菜单")!, "私聊 / 私聊窗口"));
    expect(whisper).toHaveBeenCalledWith("莉娜");
    expect(seen.panels!.hubTab).toBeUndefined();
  });

  it("answers the invitation through the session and forgets it", () => {
    const respondPvpChallenge = vi.fn();
    const { clearInvite } = renderHub({ respondPvpChallenge });
    click(button(document.body, "婉拒"));
    expect(respondPvpChallenge.mock.calls).toEqual([["challenge-01", false]]);
    expect(clearInvite).toHaveBeenCalledOnce();
  });

  it("toasts the outcome of copying a name", async () => {
    const writeText = vi.fn(async () => undefined);
    vi.stubGlobal("navigator", { clipboard: { writeText } });
    try {
      const { openTab, feedback } = renderHub({});
      openTab("players_pvp");
      rightClick(row("莉娜"));
      await act(async () => click(button(dialog("玩家菜单")!, "复制名字")));
      expect(writeText).toHaveBeenCalledWith("莉娜");
      expect(feedback.showToast).toHaveBeenCalledWith("已复制玩家名称「莉娜」", "success");
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("draws the monster summary of a party member", () => {
    renderHub({}).openTab("party");
    rightClick(row("小叶"));
    click(button(dialog("varnok格子菜单")!, "资料（Ctrl+右键）"));
    expect(dialog(`小叶（${speciesName(4)}） 的资料`)).not.toBeNull();
    expect(buttons(document.body, /总览与携带/)).toHaveLength(1);
  });
});
