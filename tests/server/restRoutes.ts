/**
 * The stand-in's HTTP interface under "/api/v1/": one row per endpoint, answered from the
 * hand-written fixtures. Authorised rows require "authorization: Bearer {accessToken}".
 */
import * as fixtures from "./fixtures";
import { ids } from "./fixtures";
import { socialRoutes } from "./socialRoutes";

export interface RestRequest {
  readonly params: Readonly<Record<string, string>>;
  readonly query: URLSearchParams;
  /** the parsed JSON body, or undefined when there was none or it was not JSON */
  readonly body: unknown;
  /** the request's authorization header */
  readonly authorization?: string;
}

export interface RestAnswer {
  readonly status: number;
  /** sent as JSON; no body when absent */
  readonly json?: unknown;
}

/** What the answers may depend on beyond the request itself. */
export interface RestContext {
  /** world entry, as the given character (the fixture's when absent); the stand-in server supplies it */
  enterWorld(request: RestRequest, character?: fixtures.CharacterRecord): Promise<RestAnswer>;
  pollQueue(ticketId: string): RestAnswer;
  leaveQueue(ticketId: string): RestAnswer;
  /** the map bundle of "GET /api/v1/maps/{mapId}" */
  mapBundle(mapId: string): RestAnswer;
}

export interface RestRoute {
  readonly method: string;
  /** path segments; ":name" captures one percent-decoded segment */
  readonly pattern: string;
  readonly authorised: boolean;
  answer(request: RestRequest, context: RestContext): RestAnswer | Promise<RestAnswer>;
}

export function errorEnvelope(status: number, code: string, message: string): RestAnswer {
  return { status, json: { error: { code, message } } };
}

export const ok = (json: unknown): RestAnswer => ({ status: 200, json });

export function field(body: unknown, key: string): unknown {
  return typeof body === "object" && body !== null ? (body as Record<string, unknown>)[key] : undefined;
}

function createdCharacter(body: unknown) {
  return {
    character: {
      ...fixtures.characterFixture(),
      id: ids.secondCharacter,
      slotIndex: 2,
      name: field(body, "name"),
      avatarPreset: field(body, "avatarPreset"),
      rivalName: field(body, "rivalName") ?? "tarek",
      leadVarnok: null,
    },
  };
}

const c = "/api/v1/characters/:characterId";

export const restRoutes: readonly RestRoute[] = [
  { method: "POST", pattern: "/api/v1/auth/register", authorised: false, answer: () => ({ status: 201, json: fixtures.authResponseFixture() }) },
  { method: "POST", pattern: "/api/v1/auth/login", authorised: false, answer: () => ok(fixtures.authResponseFixture()) },
  { method: "GET", pattern: "/api/v1/characters", authorised: true, answer: () => ok(fixtures.characterListFixture()) },
  { method: "POST", pattern: "/api/v1/characters", authorised: true, answer: ({ body }) => ({ status: 201, json: createdCharacter(body) }) },
  { method: "DELETE", pattern: c, authorised: true, answer: () => ok(fixtures.deleteCharacterFixture()) },
  { method: "GET", pattern: "/api/v1/world/server-status", authorised: false, answer: () => ok(fixtures.serverStatusFixture()) },
  { method: "POST", pattern: "/api/v1/world/enter", authorised: true, answer: (request, context) => context.enterWorld(request) },
  { method: "GET", pattern: "/api/v1/world/queue/:ticketId", authorised: true, answer: ({ params }, context) => context.pollQueue(params.ticketId ?? "") },
  { method: "DELETE", pattern: "/api/v1/world/queue/:ticketId", authorised: true, answer: ({ params }, context) => context.leaveQueue(params.ticketId ?? "") },
  { method: "GET", pattern: "/api/v1/world/channels", authorised: true, answer: ({ query }) => ok(fixtures.mapChannelsFixture(query.get("mapId") ?? "")) },
  { method: "GET", pattern: "/api/v1/maps/:mapId", authorised: true, answer: ({ params }, context) => context.mapBundle(params.mapId ?? "") },
  ...socialRoutes,
];

function decodePart(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

/** The route and its captured path parts, or undefined. */
export function matchRoute(
  method: string,
  path: string,
  routes: readonly RestRoute[] = restRoutes,
): { route: RestRoute; params: Record<string, string> } | undefined {
  const segments = path.split("/");
  for (const route of routes) {
    const wanted = route.pattern.split("/");
    if (route.method !== method || wanted.length !== segments.length) continue;
    const params: Record<string, string> = {};
    const matches = wanted.every((part, index) => {
      const actual = segments[index] ?? "";
      if (!part.startsWith(":")) return part === actual;
      params[part.slice(1)] = decodePart(actual);
      return actual !== "";
    });
    if (matches) return { route, params };
  }
  return undefined;
}
