/** Typed battle states for the panel tests, read from the stand-in server's wire bodies. */
import { battleStateSchema, type BattleState } from "../../../web/protocol/battle";
import { battleStateFixture } from "../../server/roomFixtures";

/** The stand-in server's battle state with some fields replaced, read as the client reads it. */
export function battleState(change: Record<string, unknown> = {}): BattleState {
  return battleStateSchema.parse({ ...battleStateFixture(), ...change });
}
