/** Records for the hub's tests, read through the client's schemas from the stand-in's hand-written bodies. */
import { ids } from "../../server/fixtures";
import { monsterInstanceFixture, pcStateFixture, rpgStateFixture } from "../../server/roomFixtures";
import { monsterInstanceSchema, pcStateSchema, rpgStateSchema, type MonsterInstance, type PcState, type RpgState } from "../../../web/protocol/rpg";

/** Monster ids beyond the fixtures' lead, numbered from 1. */
export const monsterId = (n: number): string => `00000000-0000-4000-8000-${String(n).padStart(12, "0")}`;

export const leadId = ids.lead;

export const monster = (change: Record<string, unknown> = {}): MonsterInstance =>
  monsterInstanceSchema.parse({ ...monsterInstanceFixture(), ...change });

export const boxed = (n: number, change: Record<string, unknown> = {}): MonsterInstance =>
  monster({ id: monsterId(n), locationType: "pc_box", partySlot: null, boxIndex: 0, boxSlot: n, ...change });

export const rpgState = (change: Record<string, unknown> = {}): RpgState =>
  rpgStateSchema.parse({ ...rpgStateFixture(), ...change });

export const pcState = (change: Record<string, unknown> = {}): PcState =>
  pcStateSchema.parse({ ...pcStateFixture(), ...change });
