// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { characterFixture } from "../../../tests/server/fixtures";
import { mount, unmountAll } from "../../../tests/web/support/domHarness";
import type { WorldSession, WorldSessionCallbacks } from "../../net/worldSession";
import { characterSchema } from "../../protocol/account";
import type { SessionKickedMessage } from "../../protocol/world";
import type { FeedbackActions } from "../../ui/feedback";
import { useWorldSession, type WorldControl, type WorldExit } from "./useWorldSession";

const opened: { callbacks?: WorldSessionCallbacks; logout: ReturnType<typeof vi.fn> } = { logout: vi.fn(async () => undefined) };
vi.mock("../../net/worldSession", () => ({
  enterWorld: vi.fn(async (options: { callbacks: WorldSessionCallbacks }) => {
    opened.callbacks = options.callbacks;
    return { logout: opened.logout } as unknown as WorldSession;
  }),
}));

const character = characterSchema.parse(characterFixture());
const kick: SessionKickedMessage = { code: 4001, reason: "DUPLICATE_LOGIN_KICKED", message: "顶号", supersededByEpoch: 3 };
const feedback: FeedbackActions = { showToast: vi.fn(), clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() };

let world: WorldControl;
function mountWorld() {
  const exits: WorldExit[] = [];
  function Probe() {
    world = useWorldSession({
      feedback,
      isFastText: () => false,
      stringPack: () => undefined,
      onWorldClosed: (exit) => exits.push(exit),
      onBattleStarted: () => undefined,
    });
    return null;
  }
  mount(<Probe />);
  return exits;
}

async function enter() {
  await act(() => world.enter({ accessToken: "t", character }));
  return opened.callbacks!;
}

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

describe("the one way out of the world", () => {
  it.each([
    ["a disconnection, with its code and reason", (c: WorldSessionCallbacks) => c.onDisconnected(4003, "RECONNECT_FAILED"), { kind: "disconnection", code: 4003, reason: "RECONNECT_FAILED" }],
    ["a kick", (c: WorldSessionCallbacks) => c.onKickedByDuplicateLogin(kick), { kind: "kick", kick }],
  ] as const)("reports %s once and clears the world records", async (_, end, exit) => {
    const exits = mountWorld();
    const callbacks = await enter();
    act(() => callbacks.onSnapshotChange({ mapId: "MAP_CORVIN_TOWN" } as never));
    act(() => end(callbacks));
    // the room's close after the kick announcement is heard no more
    act(() => callbacks.onDisconnected(4001, "DUPLICATE_LOGIN_KICKED"));
    expect(exits).toEqual([exit]);
    expect(world.world.snapshot).toBeUndefined();
    expect(world.world.kick).toEqual(exit.kind === "kick" ? kick : undefined);
    expect(world.current()).toBeUndefined();
  });

  it.each([["leave"], ["logout"]] as const)("logs the session out on %s and says which way it went", async (kind) => {
    const exits = mountWorld();
    await enter();
    await act(() => world.leave(kind));
    expect(opened.logout).toHaveBeenCalledTimes(1);
    expect(exits).toEqual([{ kind }]);
  });

  it("leaves the toast and the error banner to the lobby's entry step", async () => {
    mountWorld();
    await enter();
    expect(feedback.clearToast).not.toHaveBeenCalled();
    expect(feedback.clearError).not.toHaveBeenCalled();
  });
});
