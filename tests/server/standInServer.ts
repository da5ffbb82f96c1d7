/**
 * The stand-in game server for tests: the real room service on loopback plus a plain HTTP layer
 * for "/api/v1/". Start it inside a test file and stop it at the end; one per test file (the room
 * service's match-maker is a process-wide singleton).
 */
import type { IncomingHttpHeaders, IncomingMessage, Server as HttpServer, ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { matchMaker, Server } from "@colyseus/core";
import { WebSocketTransport } from "@colyseus/ws-transport";
import { WebSocket as NodeWebSocket } from "ws";
import { accessToken, characterFixture, mapBundleFixture, queueStatusFixture, queueTicketFixture } from "./fixtures";
import { errorEnvelope, matchRoute, type RestAnswer, type RestContext, type RestRequest } from "./restRoutes";
import { defineWorldRoom, type LoggedRoomMessage, type WorldSeatOptions } from "./worldRoom";

export { errorEnvelope } from "./restRoutes";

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

export interface StandInServer {
  readonly httpBaseUrl: string;
  readonly wsBaseUrl: string;
  /** every "/api/v1/" request, oldest first */
  readonly requests: RecordedRequest[];
  /** every message clients sent to world rooms, oldest first */
  readonly worldMessages: LoggedRoomMessage[];
  /** the next "/api/v1/" requests get these answers, in order, instead of the fixtures */
  script(...answers: ScriptedAnswer[]): void;
  /** while full, world entry answers 202 with a queue ticket */
  setServerFull(full: boolean): void;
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

function send(response: ServerResponse, answer: ScriptedAnswer): void {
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
async function admit(body: unknown): Promise<RestAnswer> {
  const character = characterFixture();
  const channelId = typeof fieldOf(body, "preferredChannelId") === "number" ? (fieldOf(body, "preferredChannelId") as number) : 1;
  const seat: WorldSeatOptions = {
    mapId: character.mapId,
    channelId,
    player: {
      characterId: String(fieldOf(body, "characterId") ?? character.id),
      accountId: character.accountId,
      name: character.name,
      avatarPreset: character.avatarPreset,
      x: character.x,
      y: character.y,
      facing: character.facing,
      gold: character.gold,
      leadSpeciesId: character.leadVarnok.speciesId,
      followerVisible: true,
      followerX: character.x,
      followerY: character.y - 1,
    },
  };
  const seatReservation = await matchMaker.joinOrCreate("world", seat);
  return {
    status: 200,
    json: {
      seatReservation,
      mapId: character.mapId,
      resolvedChannelId: channelId,
      mapBundle: mapBundleFixture(character.mapId),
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
  const worldMessages: LoggedRoomMessage[] = [];
  const scripted: ScriptedAnswer[] = [];
  const queue = new QueueBook();
  let serverFull = false;

  const context: RestContext = {
    enterWorld: (request) =>
      serverFull && !queue.isReady(fieldOf(request.body, "queueTicketId")) ? Promise.resolve(queue.issue()) : admit(request.body),
    pollQueue: (ticketId) => queue.poll(ticketId),
    leaveQueue: (ticketId) => queue.leave(ticketId),
  };

  async function handleRest(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const bodyText = await readBody(request);
    const method = request.method ?? "GET";
    const url = request.url ?? "/";
    requests.push({ method, url, headers: request.headers, bodyText });
    const next = scripted.shift();
    if (next) return send(response, next);
    const [path = "", query = ""] = url.split("?", 2);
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
  server.define("world", defineWorldRoom(worldMessages)).filterBy(["mapId", "channelId"]);
  await server.listen(options.port ?? 0, "127.0.0.1");

  const httpServer = transport.server as HttpServer;
  const { port } = httpServer.address() as AddressInfo;
  return {
    httpBaseUrl: `http://127.0.0.1:${port}`,
    wsBaseUrl: `ws://127.0.0.1:${port}`,
    requests,
    worldMessages,
    script: (...answers) => void scripted.push(...answers),
    setServerFull: (full) => void (serverFull = full),
    stop: async () => {
      const closed = new Promise<void>((resolve) => httpServer.once("close", () => resolve()));
      httpServer.closeAllConnections();
      await server.gracefullyShutdown(false);
      await closed;
    },
  };
}
