// Cost of one room-state patch on the client at 10, 100 and 1,000 players: the schema decoder
// applying the patch (the room library's share) and reading the player list into a snapshot
// (ours), in time per patch and bytes allocated per patch. A benchmark, not a test:
//
//   node --expose-gc --max-semi-space-size=128 --import tsx tools/bench-world-snapshot.ts
//
// Each patch moves one player one tile, as a step does in the stand-in's world room.
import { Encoder, MapSchema, Reflection } from "@colyseus/schema";
import type { Character } from "../web/protocol/account";
import { buildWorldSnapshot, readRoomPlayers, type WorldSnapshotScalars } from "../web/net/worldSnapshot";
import type { MapBundle } from "../web/protocol/map";
import generatedBundles from "../web/data/generated/mapBundles.json";
import { characterFixture } from "../tests/server/fixtures";
import { WorldPlayerState, WorldState } from "../tests/server/worldRoom";

const playerCounts = [10, 100, 1000];
/** Patches timed per player count; enough for a few hundred milliseconds at the largest room. */
const timedPatches = 2000;
/** Patches whose allocations are counted, inside one young generation so no collection runs. */
const countedPatches = 200;

// The full state of the largest room exceeds the encoder's default buffer.
Encoder.BUFFER_SIZE = 256 * 1024;
const gc = (globalThis as { gc?: () => void }).gc;
const character = characterFixture() as Character;
const bundle = (generatedBundles as unknown as MapBundle[])[0]!;

function roomWith(players: number) {
  const state = new WorldState({ players: new MapSchema<WorldPlayerState>() });
  for (let i = 0; i < players; i += 1) {
    const player = new WorldPlayerState();
    Object.assign(player, { characterId: `character-${i}`, name: `训练家${i}`, x: i % 24, y: i % 20, leadSpeciesId: 1 + (i % 649) });
    state.players.set(`session-${i}`, player);
  }
  const encoder = new Encoder(state);
  const decoder = Reflection.decode(Reflection.encode(encoder));
  decoder.decode(encoder.encodeAll());
  encoder.discardChanges();
  const scalars: WorldSnapshotScalars = {
    roomId: "room",
    sessionId: `session-${players - 1}`,
    sessionEpoch: 1,
    mapId: bundle.mapId,
    channelId: 1,
    mapBundle: bundle,
    devToolsEnabled: false,
    lastEventNote: "",
  };
  let step = 0;
  /** The bytes of the next patch: one player moves one tile. */
  const nextPatch = (): Uint8Array => {
    const player = state.players.get(`session-${step % players}`)!;
    player.x = (player.x + 1) % 24;
    player.stepSeq = step;
    step += 1;
    const bytes = encoder.encode().slice();
    encoder.discardChanges();
    return bytes;
  };
  return { decoder, scalars, nextPatch };
}

function measure(players: number) {
  const { decoder, scalars, nextPatch } = roomWith(players);
  const patches = Array.from({ length: timedPatches + countedPatches }, nextPatch);
  let decodeNs = 0n;
  let snapshotNs = 0n;
  let checksum = 0;
  for (let i = 0; i < timedPatches; i += 1) {
    const t0 = process.hrtime.bigint();
    decoder.decode(patches[i]!);
    const t1 = process.hrtime.bigint();
    const snapshot = buildWorldSnapshot(scalars, decoder.state, character);
    const t2 = process.hrtime.bigint();
    checksum += snapshot.players.length + (snapshot.localPlayer?.x ?? 0);
    decodeNs += t1 - t0;
    snapshotNs += t2 - t1;
  }
  gc?.();
  const decodeBefore = process.memoryUsage().heapUsed;
  for (let i = timedPatches; i < timedPatches + countedPatches; i += 1) decoder.decode(patches[i]!);
  const decodeBytes = (process.memoryUsage().heapUsed - decodeBefore) / countedPatches;
  gc?.();
  const kept: unknown[] = [];
  const readBefore = process.memoryUsage().heapUsed;
  for (let i = 0; i < countedPatches; i += 1) kept.push(readRoomPlayers(decoder.state, character, scalars.sessionId));
  const readBytes = (process.memoryUsage().heapUsed - readBefore) / countedPatches;
  const snapshotBefore = process.memoryUsage().heapUsed;
  for (let i = 0; i < countedPatches; i += 1) kept.push(buildWorldSnapshot(scalars, decoder.state, character));
  const snapshotBytes = (process.memoryUsage().heapUsed - snapshotBefore) / countedPatches;
  checksum += kept.length;
  return {
    players,
    decodeUs: Number(decodeNs) / timedPatches / 1000,
    snapshotUs: Number(snapshotNs) / timedPatches / 1000,
    decodeBytes,
    readBytes,
    snapshotBytes,
    checksum,
  };
}

if (!gc) console.warn("run with --expose-gc for allocation figures");
measure(100); // warm-up
console.log("players  decode µs/patch  snapshot µs/patch  µs/player  decode B/patch  players B/read  snapshot B/patch  B/player");
for (const players of playerCounts) {
  const r = measure(players);
  console.log(
    [
      String(r.players).padStart(7),
      r.decodeUs.toFixed(2).padStart(16),
      r.snapshotUs.toFixed(2).padStart(18),
      (r.snapshotUs / players).toFixed(3).padStart(10),
      Math.round(r.decodeBytes).toString().padStart(15),
      Math.round(r.readBytes).toString().padStart(15),
      Math.round(r.snapshotBytes).toString().padStart(17),
      Math.round(r.snapshotBytes / players).toString().padStart(9),
    ].join(""),
  );
}
