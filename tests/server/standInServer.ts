/**
 * The stand-in game server for tests: the real room service on loopback plus a plain HTTP layer
 * for "/api/v1/", world and battle rooms, and a control interface (in process, and over HTTP under
 * "/__control/" for tests in another process). Start it inside a test file and stop it at the end;
 * one per process (the room service's match-maker is a process-wide singleton). From a plain node
 * script: `npx tsx tests/server/main.ts --port 34001`.
 */
import type { IncomingHttpHeaders, IncomingMessage, Server as HttpServer, ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { matchMaker, Server } from "@colyseus/core";
import { WebSocketTransport } from "@colyseus/ws-transport";
import { WebSocket as NodeWebSocket } from "ws";
import { accessToken, characterFixture, queueStatusFixture, queueTicketFixture } from "./fixtures";
import { errorEnvelope, matchRoute, type RestAnswer, type RestContext, type RestRequest } from "./restRoutes";
import { defineBattleRoom, startBattle, type BattleRoom, type BattleStateChange } from "./battleRoom";
import { controlPathPrefix, runControlCommand } from "./control";
import { MapBook } from "./mapBook";
import { RoomRegistry, type LoggedRoomLeave, type LoggedRoomMessage, type StandInRoomName } from "./roomRegistry";
import {
  addBystander,
  defineWorldRoom,
  kickDuplicateLogin,
  sendMapTransfer,
  type TransferOptions,
  type WorldPlayerFields,
  type WorldSeatOptions,
} from "./worldRoom";

export { errorEnvelope } from "./restRoutes";
export type { LoggedRoomLeave, LoggedRoomMessage } from "./roomRegistry";

export interface RecordedRequest {
  readonly method: string;
  /** path and query exactly as the client sent them */
  readonly url: string;
  readonly headers: IncomingHttpHeaders;
  readonly bodyText: string;
}

/** An answer that replaces the next fixture answer, for failure modes. */
export type ScriptedAnswer =
  | { readonly status: number; readonly json: unknown }
  | { readonly status: number; readonly text: string; readonly contentType: string }
  | { readonly status: number };

/** Never answered: the request hangs until the client gives up. */
export const stalledAnswer = { stall: true } as const;
type StalledAnswer = typeof stalledAnswer;

/** The next world entry: a seat, a place in the queue, or this answer (a failure). */
export type WorldEntryAnswer = "seat" | "queue" | RestAnswer;

/**
 * What a test may do to the server. Commands that name a client take its session id; without one
 * they act on the client seated last in a world room (a battle room for `finishBattle`).
 */
export interface StandInControl {
  /** every "/api/v1/" request, oldest first */
  readonly requests: RecordedRequest[];
  /** every message clients sent to world and battle rooms, with its exact body, oldest first */
  readonly roomMessages: LoggedRoomMessage[];
  /** every client leaving a world or battle room, with its close code, oldest first */
  readonly roomLeaves: LoggedRoomLeave[];
  /** the map bundles served; a test may change a content hash or refuse a map */
  readonly maps: MapBook;
  /** the next "/api/v1/" requests get these answers, in order, instead of the fixtures */
  script(...answers: (ScriptedAnswer | StalledAnswer)[]): void;
  /** the next world entries get these answers, in order */
  scriptWorldEntry(...answers: WorldEntryAnswer[]): void;
  /** while full, world entry answers 202 with a queue ticket */
  setServerFull(full: boolean): void;
  /** while withheld, world rooms seat clients without saying "world_ready" */
  withholdWorldReady(withheld: boolean): void;
  /** the clients in rooms now, oldest first */
  sessions(): { sessionId: string; roomName: StandInRoomName; roomId: string }[];
  /** sends any server message to a client */
  push(type: string, message?: unknown, sessionId?: string): void;
  /** ends a client's connection with a close code */
  close(code: number, reason?: string, sessionId?: string): void;
  /** cuts a client's connection without a close frame; the room keeps the seat for resuming */
  drop(sessionId?: string): void;
  /** puts another trainer, without a client, into the client's world room */
  addPlayer(player: WorldPlayerFields, sessionId?: string): void;
  /** "session_kicked", then a close with 4001 */
  kick(sessionId?: string): void;
  /** "map_transfer" to the target map with a fresh seat reservation */
  transfer(targetMapId: string, options?: TransferOptions, sessionId?: string): Promise<void>;
  /** opens a battle room and sends "battle_started"; `change` replaces fields of its states; returns the battle room's id */
  startBattle(sessionId?: string, change?: BattleStateChange): Promise<string>;
  /** the finished snapshot with its settlement, then the battle room closes unless `close` is false */
  finishBattle(sessionId?: string, close?: boolean): Promise<void>;
  /** back to the fixtures: no scripts, not full, pristine maps, empty logs */
  reset(): void;
}

export interface StandInServer extends StandInControl {
  readonly httpBaseUrl: string;
  readonly wsBaseUrl: string;
  /** base of the control interface over HTTP */
  readonly controlUrl: string;
  stop(): Promise<void>;
}

export const htmlErrorPage = (status: number): ScriptedAnswer => ({
  status,
  text: "<!doctype html><html><body><h1>Internal Server Error</h1></body></html>",
  contentType: "text/html; charset=utf-8",
});

/** Polls a ticket needs before it is ready. */
const queuePollsUntilReady = 2;

class QueueBook {
  private readonly tickets = new Map<string, number>();
  private issued = 0;

  issue(): RestAnswer {
    this.issued += 1;
    const ticketId = `ticket-${String(this.issued).padStart(8, "0")}`;
    this.tickets.set(ticketId, queuePollsUntilReady);
    return { status: 202, json: queueTicketFixture(ticketId, queuePollsUntilReady) };
  }

  poll(ticketId: string): RestAnswer {
    const remaining = this.tickets.get(ticketId);
    if (remaining === undefined) return errorEnvelope(404, "QUEUE_TICKET_NOT_FOUND", "排队凭证不存在或已过期");
    const position = Math.max(remaining - 1, 0);
    this.tickets.set(ticketId, position);
    return { status: 200, json: queueStatusFixture(ticketId, position === 0 ? "ready" : "waiting", position) };
  }

  isReady(ticketId: unknown): boolean {
    return typeof ticketId === "string" && this.tickets.get(ticketId) === 0;
  }

  leave(ticketId: string): RestAnswer {
    this.tickets.delete(ticketId);
    return { status: 204 };
  }
}

function readBody(request: IncomingMessage): Promise<string> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    request.on("data", (chunk: Buffer) => chunks.push(chunk));
    request.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    request.on("error", reject);
  });
}

function parseJson(text: string): unknown {
  try {
    return text === "" ? undefined : (JSON.parse(text) as unknown);
  } catch {
    return undefined;
  }
}

function send(response: ServerResponse, answer: ScriptedAnswer | StalledAnswer): void {
  if ("stall" in answer) return;
  if ("json" in answer) {
    response.writeHead(answer.status, { "content-type": "application/json; charset=utf-8" });
    response.end(JSON.stringify(answer.json));
  } else if ("text" in answer) {
    response.writeHead(answer.status, { "content-type": answer.contentType });
    response.end(answer.text);
  } else {
    response.writeHead(answer.status);
    response.end();
  }
}

function fieldOf(body: unknown, key: string): unknown {
  return typeof body === "object" && body !== null ? (body as Record<string, unknown>)[key] : undefined;
}

/** A seat in the world room of the entered character's map and channel. */
async function admit(body: unknown, maps: MapBook): Promise<RestAnswer> {
  const { id, mapId, accountId, name, avatarPreset, x, y, facing, gold, leadVarnok } = characterFixture();
  const channelId = typeof fieldOf(body, "preferredChannelId") === "number" ? (fieldOf(body, "preferredChannelId") as number) : 1;
  const characterId = String(fieldOf(body, "characterId") ?? id);
  const player = { characterId, accountId, name, avatarPreset, x, y, facing, gold, leadSpeciesId: leadVarnok.speciesId };
  const seat: WorldSeatOptions = { mapId, channelId, player: { ...player, followerVisible: true, followerX: x, followerY: y - 1 } };
  const seatReservation = await matchMaker.joinOrCreate("world", seat);
  return {
    status: 200,
    json: {
      seatReservation,
      mapId,
      resolvedChannelId: channelId,
      mapBundle: maps.bundle(mapId),
      devToolsEnabled: false,
    },
  };
}

/** The room service resumes dropped clients through the WebSocket global, which Node 20 lacks. */
function provideWebSocketGlobal(): void {
  const scope = globalThis as { WebSocket?: unknown };
  scope.WebSocket ??= NodeWebSocket;
}

export async function startStandInServer(options: { port?: number } = {}): Promise<StandInServer> {
  provideWebSocketGlobal();
  const requests: RecordedRequest[] = [];
  const registry = new RoomRegistry();
  const maps = new MapBook();
  const scripted: (ScriptedAnswer | StalledAnswer)[] = [];
  const entryAnswers: WorldEntryAnswer[] = [];
  let queue = new QueueBook();
  let serverFull = false;
  let worldReadyWithheld = false;

  const enterWorld = (request: RestRequest): Promise<RestAnswer> => {
    const next = entryAnswers.shift();
    if (next === "queue") return Promise.resolve(queue.issue());
    if (next === "seat") return admit(request.body, maps);
    if (next) return Promise.resolve(next);
    return serverFull && !queue.isReady(fieldOf(request.body, "queueTicketId")) ? Promise.resolve(queue.issue()) : admit(request.body, maps);
  };
  const context: RestContext = {
    enterWorld,
    pollQueue: (ticketId) => queue.poll(ticketId),
    leaveQueue: (ticketId) => queue.leave(ticketId),
    mapBundle: (mapId) => maps.answer(mapId),
  };

  const worldClient = (sessionId?: string) => (sessionId ? registry.find(sessionId) : registry.latest("world"));
  const control: StandInControl = {
    requests,
    roomMessages: registry.log,
    roomLeaves: registry.leaves,
    maps,
    script: (...answers) => void scripted.push(...answers),
    scriptWorldEntry: (...answers) => void entryAnswers.push(...answers),
    setServerFull: (full) => void (serverFull = full),
    withholdWorldReady: (withheld) => void (worldReadyWithheld = withheld),
    sessions: () => registry.list(),
    push: (type, message, sessionId) => worldClient(sessionId).client.send(type, message),
    close: (code, reason, sessionId) => registry.close(worldClient(sessionId).client.sessionId, code, reason),
    drop: (sessionId) => registry.drop(worldClient(sessionId).client.sessionId),
    kick: (sessionId) => kickDuplicateLogin(worldClient(sessionId)),
    addPlayer: (player, sessionId) => addBystander(worldClient(sessionId), player),
    transfer: (targetMapId, transferOptions, sessionId) =>
      sendMapTransfer({ registry, maps }, worldClient(sessionId), targetMapId, transferOptions),
    startBattle: (sessionId, change) => startBattle(worldClient(sessionId), change),
    finishBattle: (sessionId, close) => {
      const seated = sessionId ? registry.find(sessionId) : registry.latest("battle");
      return (seated.room as BattleRoom).finish(close);
    },
    reset: () => {
      requests.length = 0;
      registry.log.length = 0;
      registry.leaves.length = 0;
      scripted.length = 0;
      entryAnswers.length = 0;
      queue = new QueueBook();
      serverFull = false;
      worldReadyWithheld = false;
      maps.reset();
    },
  };

  async function handleControl(path: string, request: IncomingMessage, response: ServerResponse): Promise<void> {
    const args = parseJson(await readBody(request));
    send(response, await runControlCommand(control, path.slice(controlPathPrefix.length), args));
  }

  async function handleRest(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const method = request.method ?? "GET";
    const url = request.url ?? "/";
    const [path = "", query = ""] = url.split("?", 2);
    if (path.startsWith(controlPathPrefix)) return handleControl(path, request, response);
    const bodyText = await readBody(request);
    requests.push({ method, url, headers: request.headers, bodyText });
    const next = scripted.shift();
    if (next) return send(response, next);
    const matched = matchRoute(method, path);
    if (!matched) return send(response, errorEnvelope(404, "NOT_FOUND", "未知接口"));
    if (matched.route.authorised && request.headers.authorization !== `Bearer ${accessToken}`) {
      return send(response, errorEnvelope(401, "UNAUTHORIZED", "访问令牌无效或已过期"));
    }
    const restRequest: RestRequest = { params: matched.params, query: new URLSearchParams(query), body: parseJson(bodyText) };
    const answer = await matched.route.answer(restRequest, context);
    send(response, answer.json === undefined ? { status: answer.status } : { status: answer.status, json: answer.json });
  }

  const transport = new WebSocketTransport();
  const server = new Server({
    transport,
    greet: false,
    gracefullyShutdown: false,
    // Requests the room service does not route itself (its own CORS layer answers every preflight).
    express: (app: { use(handler: (request: IncomingMessage, response: ServerResponse) => void): void }) => {
      app.use((request, response) => {
        handleRest(request, response).catch(() => send(response, errorEnvelope(500, "STAND_IN_FAILURE", "stand-in failure")));
      });
    },
  });
  server.define("world", defineWorldRoom({ registry, maps, worldReadyWithheld: () => worldReadyWithheld })).filterBy(["mapId", "channelId"]);
  server.define("battle", defineBattleRoom(registry));
  await server.listen(options.port ?? 0, "127.0.0.1");

  const httpServer = transport.server as HttpServer;
  const { port } = httpServer.address() as AddressInfo;
  const httpBaseUrl = `http://127.0.0.1:${port}`;
  return {
    ...control,
    httpBaseUrl,
    wsBaseUrl: `ws://127.0.0.1:${port}`,
    controlUrl: `${httpBaseUrl}${controlPathPrefix}`,
    stop: async () => {
      const closed = new Promise<void>((resolve) => httpServer.once("close", () => resolve()));
      httpServer.closeAllConnections();
      await server.gracefullyShutdown(false);
      await closed;
    },
  };
}
