// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { characterFixture, queueTicketFixture } from "../../../tests/server/fixtures";
import { GameApiError, GameQueuePendingError } from "../../net/gameApiError";
import type { WorldSession } from "../../net/worldSession";
import { mount, unmountAll } from "../../../tests/web/support/domHarness";
import { characterSchema } from "../../protocol/account";
import { loginQueueTicketSchema, type ServerStatus } from "../../protocol/world";
import { fetchServerStatus } from "../../net/restClient";
import type { FeedbackActions } from "../../ui/feedback";
import type { AccountControl } from "./useAccount";
import type { EndpointInForce } from "./useEndpointInForce";
import { useLobby, type LobbyControl, type LobbyWorld } from "./useLobby";

vi.mock("../../net/restClient", () => ({ fetchServerStatus: vi.fn(), pollLoginQueue: vi.fn(), cancelLoginQueue: vi.fn() }));

const character = characterSchema.parse(characterFixture());
const ticket = loginQueueTicketSchema.parse(queueTicketFixture("ticket-00000001", 2));
const feedback: FeedbackActions = { showToast: vi.fn(), clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() };
const account = { token: "token-1", latestToken: () => "token-1" } as AccountControl;
const endpoint = { saveDrafts: () => undefined, resetToDefault: () => undefined } as unknown as EndpointInForce;

let lobby: LobbyControl;
function Probe(props: { world: LobbyWorld; dndEnabled: boolean }) {
  lobby = useLobby({
    account,
    world: props.world,
    endpoint,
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

describe("the server status", () => {
  afterEach(() => {
    unmountAll();
    vi.clearAllMocks();
  });

  const statusOf = (serverName: string) => ({ serverName }) as unknown as ServerStatus;
  function heldStatusFetches() {
    const pending: ((status: ServerStatus) => void)[] = [];
    vi.mocked(fetchServerStatus).mockImplementation(() => new Promise((resolve) => pending.push(resolve)));
    return pending;
  }

  it("drops an older answer that lands after a newer one, and stays loading for the newer", async () => {
    const pending = heldStatusFetches();
    mount(<Probe world={worldThat(async () => undefined).world} dndEnabled={false} />);
    act(() => lobby.refreshStatus());
    act(() => lobby.refreshStatus());
    await act(async () => pending[0]!(statusOf("old")));
    expect(lobby).toMatchObject({ serverStatus: undefined, statusLoading: true });
    await act(async () => pending[1]!(statusOf("new")));
    expect(lobby).toMatchObject({ serverStatus: statusOf("new"), statusLoading: false });
  });

  it.each([
    ["saving", () => lobby.saveEndpoint()],
    ["resetting", () => lobby.resetEndpoint()],
  ])("clears the old server's status on %s an endpoint and fetches the new one's", async (_, change) => {
    const pending = heldStatusFetches();
    mount(<Probe world={worldThat(async () => undefined).world} dndEnabled={false} />);
    act(() => lobby.refreshStatus());
    await act(async () => pending[0]!(statusOf("old server")));
    act(change);
    expect(lobby).toMatchObject({ serverStatus: undefined, statusLoading: true });
    expect(pending).toHaveLength(2);
  });

  it("keeps the status when the endpoint change is refused", async () => {
    const pending = heldStatusFetches();
    endpoint.saveDrafts = () => {
      throw new Error("地址不合法");
    };
    mount(<Probe world={worldThat(async () => undefined).world} dndEnabled={false} />);
    act(() => lobby.refreshStatus());
    await act(async () => pending[0]!(statusOf("old server")));
    act(() => lobby.saveEndpoint());
    expect(lobby.serverStatus).toEqual(statusOf("old server"));
    expect(feedback.showError).toHaveBeenCalledWith("地址不合法");
    expect(pending).toHaveLength(1);
  });
});
