/**
 * What the stand-in remembers when it is started to be played by hand: accounts by name with their
 * passwords and tokens, and each account's characters. Kept in memory only; a restart forgets all.
 * Answers the account and character routes; every other route keeps its fixture answer.
 */
import { randomUUID } from "node:crypto";
import { characterFixture, type CharacterRecord } from "./fixtures";
import { errorEnvelope, field, ok, type RestAnswer, type RestContext, type RestRequest, type RestRoute } from "./restRoutes";

/** An account holds at most this many characters, in slots 1 to 3. */
const characterSlots = 3;

interface KeptAccount {
  readonly account: { id: string; username: string; role: string; createdAt: string };
  readonly password: string;
  readonly token: string;
  readonly characters: CharacterRecord[];
}

const text = (body: unknown, key: string): string | undefined => {
  const value = field(body, key);
  return typeof value === "string" ? value : undefined;
};

export class KeptWorld {
  private readonly byName = new Map<string, KeptAccount>();
  private readonly byToken = new Map<string, KeptAccount>();

  /** The account a bearer token belongs to, if any. */
  holder(authorization: string | undefined): KeptAccount | undefined {
    return authorization?.startsWith("Bearer ") ? this.byToken.get(authorization.slice("Bearer ".length)) : undefined;
  }

  register(body: unknown): RestAnswer {
    const username = text(body, "username");
    const password = text(body, "password");
    if (!username || !password) return errorEnvelope(400, "VALIDATION_FAILED", "用户名和密码不能为空");
    if (this.byName.has(username)) return errorEnvelope(409, "USERNAME_TAKEN", "用户名已被注册");
    const kept: KeptAccount = {
      account: { id: randomUUID(), username, role: "player", createdAt: new Date().toISOString() },
      password,
      token: `stand-in-token-${randomUUID()}`,
      characters: [],
    };
    this.byName.set(username, kept);
    this.byToken.set(kept.token, kept);
    return { status: 201, json: this.authResponse(kept) };
  }

  login(body: unknown): RestAnswer {
    const kept = this.byName.get(text(body, "username") ?? "");
    if (!kept || kept.password !== text(body, "password")) return errorEnvelope(401, "INVALID_CREDENTIALS", "用户名或密码错误");
    return ok(this.authResponse(kept));
  }

  list(kept: KeptAccount): RestAnswer {
    return ok({ account: kept.account, characters: kept.characters, activeCharacterId: null });
  }

  create(kept: KeptAccount, body: unknown): RestAnswer {
    const name = text(body, "name");
    if (!name) return errorEnvelope(400, "VALIDATION_FAILED", "角色昵称不能为空");
    if ([...this.byName.values()].some((other) => other.characters.some((c) => c.name === name))) {
      return errorEnvelope(409, "CHARACTER_NAME_TAKEN", "角色昵称已被使用");
    }
    const slotIndex = [...Array(characterSlots).keys()].map((k) => k + 1).find((slot) => !kept.characters.some((c) => c.slotIndex === slot));
    if (slotIndex === undefined) return errorEnvelope(409, "CHARACTER_SLOTS_FULL", "角色栏位已满");
    const fixture = characterFixture();
    const character: CharacterRecord = {
      ...fixture,
      id: randomUUID(),
      accountId: kept.account.id,
      slotIndex,
      name,
      avatarPreset: text(body, "avatarPreset") ?? fixture.avatarPreset,
      rivalName: text(body, "rivalName") ?? fixture.rivalName,
      startingRegion: text(body, "startingRegion") ?? fixture.startingRegion,
      playTimeSeconds: 0,
      leadVarnok: { ...fixture.leadVarnok, id: randomUUID() },
      createdAt: new Date().toISOString(),
    };
    kept.characters.push(character);
    kept.characters.sort((a, b) => a.slotIndex - b.slotIndex);
    return { status: 201, json: { character } };
  }

  remove(kept: KeptAccount, characterId: string, body: unknown): RestAnswer {
    const at = kept.characters.findIndex((c) => c.id === characterId);
    if (at < 0) return errorEnvelope(404, "CHARACTER_NOT_FOUND", "角色不存在");
    if (kept.characters[at]?.name !== text(body, "confirmName")) return errorEnvelope(400, "CONFIRM_NAME_MISMATCH", "确认名称不一致");
    kept.characters.splice(at, 1);
    return ok({ deletedCharacterId: characterId, remainingCharacters: kept.characters });
  }

  /** The account's character of that id, for world entry. */
  character(kept: KeptAccount, characterId: unknown): CharacterRecord | undefined {
    return kept.characters.find((c) => c.id === characterId);
  }

  private authResponse(kept: KeptAccount) {
    return { accessToken: kept.token, expiresInSeconds: 3600, account: kept.account, characters: kept.characters };
  }
}

const unauthorised = () => errorEnvelope(401, "UNAUTHORIZED", "访问令牌无效或已过期");

/** The routes the kept world answers instead of the fixtures; each checks the token itself. */
export function keptRoutes(world: KeptWorld): readonly RestRoute[] {
  const held =
    (answer: (kept: KeptAccount, request: RestRequest, context: RestContext) => RestAnswer | Promise<RestAnswer>) =>
    (request: RestRequest, context: RestContext) => {
      const kept = world.holder(request.authorization);
      return kept ? answer(kept, request, context) : unauthorised();
    };
  const c = "/api/v1/characters/:characterId";
  return [
    { method: "POST", pattern: "/api/v1/auth/register", authorised: false, answer: ({ body }) => world.register(body) },
    { method: "POST", pattern: "/api/v1/auth/login", authorised: false, answer: ({ body }) => world.login(body) },
    { method: "GET", pattern: "/api/v1/characters", authorised: false, answer: held((kept) => world.list(kept)) },
    { method: "POST", pattern: "/api/v1/characters", authorised: false, answer: held((kept, { body }) => world.create(kept, body)) },
    {
      method: "DELETE",
      pattern: c,
      authorised: false,
      answer: held((kept, { params, body }) => world.remove(kept, params.characterId ?? "", body)),
    },
    {
      method: "POST",
      pattern: "/api/v1/world/enter",
      authorised: false,
      answer: held((kept, request, context) => {
        const character = world.character(kept, field(request.body, "characterId"));
        return character ? context.enterWorld(request, character) : errorEnvelope(404, "CHARACTER_NOT_FOUND", "角色不存在");
      }),
    },
  ];
}
