// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { characterFixture, queueTicketFixture } from "../../../tests/server/fixtures";
import { GameApiError, GameQueuePendingError } from "../../net/gameApiError";
import type { WorldSession } from "../../net/worldSession";
import { mount, unmountAll } from "../../../tests/web/support/domHarness";
import { characterSchema } from "../../protocol/account";
import { loginQueueTicketSchema } from "../../protocol/world";
import type { FeedbackActions } from "../../ui/feedback";
import type { AccountControl } from "./useAccount";
import type { EndpointInForce } from "./useEndpointInForce";
import { useLobby, type LobbyControl, type LobbyWorld } from "./useLobby";

vi.mock("../../net/restClient", () => ({ fetchServerStatus: vi.fn(), pollLoginQueue: vi.fn(), cancelLoginQueue: vi.fn() }));

const character = characterSchema.parse(characterFixture());
const ticket = loginQueueTicketSchema.parse(queueTicketFixture("ticket-00000001", 2));
const feedback: FeedbackActions = { showToast: vi.fn(), clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() };
const account = { token: "token-1", latestToken: () => "token-1" } as AccountControl;

let lobby: LobbyControl;
function Probe(props: { world: LobbyWorld; dndEnabled: boolean }) {
  lobby = useLobby({
    account,
    world: props.world,
    endpoint: {} as EndpointInForce,
    feedback,
    inView: false,
    chatDnd: () => ({ dndEnabled: props.dndEnabled, dndAutoReply: "忙" }),
  });
  return null;
}

function worldThat(entry: () => Promise<void>) {
  const session = { setChatDnd: vi.fn() };
  const world: LobbyWorld = {
    enter: vi.fn(entry),
    current: () => session as unknown as WorldSession,
    leave: vi.fn(async () => undefined),
    clearKick: vi.fn(),
  };
  return { world, session };
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe("entering the world from the lobby", () => {
  afterEach(() => {
    unmountAll();
    vi.clearAllMocks();
  });

  it.each([
    ["do-not-disturb on", true, [[true, "忙"]]],
    ["do-not-disturb off", false, []],
  ])("a successful entry with %s passes the channel and tells the new session", async (_, dndEnabled, dndCalls) => {
    const { world, session } = worldThat(async () => undefined);
    mount(<Probe world={world} dndEnabled={dndEnabled} />);
    act(() => lobby.setPreferredChannel("12"));
    act(() => lobby.enterCharacter(character));
    expect(lobby.enteringCharacterId).toBe(character.id);
    await settle();
    expect(world.clearKick).toHaveBeenCalled();
    expect(world.enter).toHaveBeenCalledWith({ accessToken: "token-1", character, preferredChannelId: 12 });
    expect(session.setChatDnd.mock.calls).toEqual(dndCalls);
    expect(lobby).toMatchObject({ enteringCharacterId: undefined, queueWait: undefined });
  });

  it("a queue answer starts the wait; any other failure goes to the error banner", async () => {
    const queued = worldThat(() => Promise.reject(new GameQueuePendingError(ticket)));
    mount(<Probe world={queued.world} dndEnabled={false} />);
    act(() => lobby.enterCharacter(character));
    await settle();
    expect(lobby.queueWait).toEqual({ character, queued: ticket });
    expect(feedback.showError).not.toHaveBeenCalled();
    unmountAll();

    const refused = worldThat(() => Promise.reject(new GameApiError("CHARACTER_LOCKED", "角色正在结算中，请稍后再试", 409)));
    mount(<Probe world={refused.world} dndEnabled={false} />);
    act(() => lobby.enterCharacter(character));
    await settle();
    expect(feedback.showError).toHaveBeenCalledWith("角色正在结算中，请稍后再试");
    expect(lobby).toMatchObject({ enteringCharacterId: undefined, queueWait: undefined });
  });
});
