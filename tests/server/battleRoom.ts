/**
 * The stand-in battle room: sends a full "battle_state" snapshot on join and after every accepted
 * action, "battle_error" for an action it does not take, and a finished snapshot with its
 * settlement before it closes. A test may start it with fields that replace the fixture's in every
 * snapshot (another role, kind, party or bag). Started to be played, it follows the actions sent
 * instead (see battlePlay.ts).
 */
import { matchMaker, Room, type Client } from "@colyseus/core";
import { BattlePlay } from "./battlePlay";
import { battleSettlementFixture, battleStartedFixture, battleStateFixture } from "./roomFixtures";
import type { RoomRegistry, SeatedClient } from "./roomRegistry";

const turnSeconds = 30;
const actionRefused = { message: "本回合无法执行该指令" };

/** Fields of the battle state that replace the fixture's. */
export type BattleStateChange = Readonly<Record<string, unknown>>;

export function defineBattleRoom(registry: RoomRegistry) {
  return class BattleRoom extends Room {
    private turn = 1;
    private change: BattleStateChange = {};
    private play: BattlePlay | undefined;
    private readonly startedAtEpochMs = Date.now();

    onCreate(options: { change?: BattleStateChange; play?: boolean }) {
      this.autoDispose = true;
      this.change = options.change ?? {};
      this.play = options.play ? new BattlePlay() : undefined;
      this.onMessage("*", (client: Client, type: string | number, message: unknown) => {
        registry.record("battle", this, client, type, message);
        if (type === "battle_action") this.takeAction(message);
      });
    }

    onJoin(client: Client) {
      registry.seat("battle", this, client);
      client.send("battle_state", this.snapshot());
    }

    onLeave(client: Client, code?: number) {
      registry.unseat(client.sessionId, code);
    }

    snapshot(finished = false) {
      return {
        ...battleStateFixture(),
        // live clocks, so the page shows a running battle
        startedAtEpochMs: this.startedAtEpochMs,
        turnDeadlineAtMs: Date.now() + turnSeconds * 1000,
        ...this.play?.fields(),
        ...this.change,
        battleRoomId: this.roomId,
        turn: this.turn,
        ...(finished
          ? { phase: "finished", requestState: "finished", turnDeadlineAtMs: null, settlement: this.play?.ending ?? battleSettlementFixture() }
          : {}),
      };
    }

    /** The settlement snapshot, then the room closes, unless the clients are to leave it themselves. */
    async finish(close = true): Promise<void> {
      this.broadcast("battle_state", this.snapshot(true));
      if (close) await this.disconnect();
    }

    private takeAction(raw: unknown): void {
      if (this.play) return this.playAction(this.play, raw);
      const actionType = typeof raw === "object" && raw !== null ? (raw as { actionType?: unknown }).actionType : undefined;
      if (actionType === "run") {
        void this.finish();
      } else if (actionType === "move") {
        this.turn += 1;
        this.broadcast("battle_state", this.snapshot());
      } else {
        this.broadcast("battle_error", actionRefused);
      }
    }

    private playAction(play: BattlePlay, raw: unknown): void {
      if (play.ending || !play.act(raw, this.turn)) return void this.broadcast("battle_error", actionRefused);
      if (play.ending) return void this.finish();
      this.turn += 1;
      this.broadcast("battle_state", this.snapshot());
    }
  };
}

const pick = (change: BattleStateChange, keys: readonly string[]) =>
  Object.fromEntries(keys.filter((key) => Object.hasOwn(change, key)).map((key) => [key, change[key]]));

export type BattleRoom = InstanceType<ReturnType<typeof defineBattleRoom>>;

/** Opens a battle room and tells the world-room client to join it, in the role and kind of the change. */
export async function startBattle(seated: SeatedClient, change: BattleStateChange = {}, play = false): Promise<string> {
  // A played battle carries the trainer's own name.
  const trainer = (seated.room.state as { players?: Map<string, { name: string }> }).players?.get(seated.client.sessionId)?.name;
  const named = play && trainer ? { p1Name: trainer, ...change } : change;
  const seatReservation = await matchMaker.create("battle", { change: named, play });
  const started = { ...battleStartedFixture(), ...pick(change, ["kind", "role"]) };
  seated.client.send("battle_started", { ...started, battleRoomId: seatReservation.roomId, seatReservation });
  return seatReservation.roomId;
}
