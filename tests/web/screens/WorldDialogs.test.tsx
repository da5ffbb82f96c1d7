// @vitest-environment happy-dom
import { act } from "react";
import { describe, expect, it, vi } from "vitest";
import { mount, pressKey } from "../support/domHarness";
import { usePanelFlags, type PanelFlags, type RestPanel } from "../../../web/screens/world/usePanelFlags";
import { WorldDialogs } from "../../../web/screens/world/WorldDialogs";
import * as fixtures from "../../server/fixtures";
import { accessToken, ids } from "../../server/fixtures";
import { button, click, feedbackRecorder, pageText, until, untilText, withStandInServer } from "../support/panelHarness";

const stand = withStandInServer();

interface Seen {
  panels?: PanelFlags;
}

interface HostProps {
  seen: Seen;
  accessToken?: string;
  characterId?: string;
  callbacks: ReturnType<typeof callbackRecorders>;
}

function callbackRecorders() {
  const feedback = feedbackRecorder();
  return { feedback, showToast: feedback.showToast, setSocial: vi.fn(), setGuild: vi.fn(), onStartWhisper: vi.fn() };
}

/** The root's share of it: the panel flags and what the dialogs report to. */
function Host({ seen, callbacks, ...signedIn }: HostProps) {
  const panels = usePanelFlags();
  seen.panels = panels;
  return (
    <WorldDialogs
      panels={panels}
      {...signedIn}
      currentGold={123456}
      overviews={{ setSocial: callbacks.setSocial, setGuild: callbacks.setGuild }}
      feedback={callbacks.feedback}
      onStartWhisper={callbacks.onStartWhisper}
    />
  );
}

function renderDialogs(signedIn: { accessToken?: string; characterId?: string } = { accessToken, characterId: ids.character }) {
  const seen: Seen = {};
  const callbacks = callbackRecorders();
  const mounted = mount(<Host seen={seen} callbacks={callbacks} {...signedIn} />);
  const open = (...panels: RestPanel[]) =>
    act(() => {
      for (const panel of panels) seen.panels!.setRestPanel(panel, true);
    });
  const rerender = (next: { accessToken?: string; characterId?: string }) =>
    mounted.rerender(<Host seen={seen} callbacks={callbacks} {...next} />);
  return { seen, callbacks, open, rerender };
}

const dialogLabels = () => [...document.querySelectorAll('[role="dialog"]')].map((dialog) => dialog.getAttribute("aria-label"));
const openFlags = (panels: PanelFlags) => ({
  creatureIndex: panels.creatureIndex,
  trainerCard: panels.trainerCard,
  social: panels.social,
  guild: panels.guild,
});

const dialogCases: { panel: RestPanel; label: string; close: string; shows: string }[] = [
  { panel: "creatureIndex", label: "全国图鉴", close: "关闭 (Esc)", shows: "遇过 1 次 · 捕获 1 次" },
  { panel: "trainerCard", label: "训练家名片", close: "关闭 (Esc)", shows: fixtures.trainerCardFixture().trainerCode },
  { panel: "social", label: "好友与黑名单", close: "关闭好友与黑名单", shows: "好友 1/100" },
  { panel: "guild", label: "公会", close: "关闭公会窗口", shows: "[MS] 晨星会" },
];

describe("WorldDialogs", () => {
  it.each(dialogCases)("opens $label from its flag, loads it and closes it through its flag", async (entry) => {
    const dialogs = renderDialogs();
    expect(dialogLabels()).toEqual([]);
    dialogs.open(entry.panel);
    expect(dialogLabels()).toEqual([entry.label]);
    await untilText(entry.shows);
    await click(button(entry.close));
    expect(dialogLabels()).toEqual([]);
    expect(dialogs.seen.panels![entry.panel]).toBe(false);
  });

  it("hands what the social panel and the guild dialog report to the root", async () => {
    const dialogs = renderDialogs();
    dialogs.open("guild", "social");
    await until(() => dialogs.callbacks.setSocial.mock.calls.length === 1 && dialogs.callbacks.setGuild.mock.calls.length === 1);
    expect(dialogs.callbacks.setSocial).toHaveBeenCalledWith(fixtures.socialOverviewFixture());
    expect(dialogs.callbacks.setGuild).toHaveBeenCalledWith(fixtures.guildOverviewFixture());
    await click(button("私聊", "莉娜"));
    expect(dialogs.callbacks.onStartWhisper).toHaveBeenCalledWith("莉娜");
    expect(dialogLabels()).toEqual(["公会"]);
    await click(button("解散公会"));
    await click(button("确认解散"));
    await until(() => dialogs.callbacks.setGuild.mock.calls.length === 2, "the guild's reload");
    expect(dialogs.callbacks.showToast.mock.calls).toEqual([["公会已解散", "info"]]);
  });

  it("gives the guild dialog the character's gold", async () => {
    stand.server.script({ status: 200, json: { ...fixtures.guildOverviewFixture(), guild: null } });
    const dialogs = renderDialogs();
    dialogs.open("guild");
    await untilText("（持有 123,456）");
  });

  it("draws the newest dialog on top", async () => {
    const dialogs = renderDialogs();
    dialogs.open("social");
    dialogs.open("creatureIndex");
    expect(dialogLabels()).toEqual(["好友与黑名单", "全国图鉴"]);
  });

  it("shows nothing without a token or a character, and closes all four when the character goes", async () => {
    const dialogs = renderDialogs({ accessToken });
    dialogs.open("creatureIndex", "trainerCard", "social", "guild");
    expect(dialogLabels()).toEqual([]);
    expect(openFlags(dialogs.seen.panels!)).toEqual({ creatureIndex: false, trainerCard: false, social: false, guild: false });
    dialogs.rerender({ accessToken, characterId: ids.character });
    dialogs.open("trainerCard", "guild");
    expect(dialogLabels()).toEqual(["训练家名片", "公会"]);
    await untilText("[MS] 晨星会");
    await untilText(fixtures.trainerCardFixture().trainerCode);
    dialogs.rerender({ accessToken });
    expect(dialogLabels()).toEqual([]);
    expect(openFlags(dialogs.seen.panels!)).toEqual({ creatureIndex: false, trainerCard: false, social: false, guild: false });
    expect(pageText()).toBe("");
  });
});
