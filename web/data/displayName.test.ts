import { describe, expect, it } from "vitest";
import { receiveLenient, validate } from "../protocol/receipt";
import { lookupDisplayName, mapDisplayName } from "./displayName";
import { goldenMapDescriptors } from "./goldenMapDescriptors";
import { inheritedNames } from "../../tests/web/support/inheritedNames";
import { offlineGameDatabase as db } from "./offlineGameDatabase";
import { stringPackSchema, type StringPack } from "./stringPack";

const pack = (overrides: StringPack["overrides"], locale: StringPack["locale"] = "zh-Hans"): StringPack => ({
  packName: "mine",
  locale,
  overrides,
});

describe("lookupDisplayName", () => {
  it("gives the Chinese name by default and the id text when there is no row", () => {
    expect(lookupDisplayName(db, "species", 25)).toBe(db.species["25"]?.names["zh-Hans"]);
    expect(lookupDisplayName(db, "species", 25, "en")).toBe("Zibbet");
    expect(lookupDisplayName(db, "species", 650)).toBe("650");
    expect(lookupDisplayName(db, "items", 543)).toBe("543");
    expect(lookupDisplayName(db, "moves", "1")).toBe(db.moves["1"]?.names["zh-Hans"]);
  });

  it("gives a system message in the locale, or the key", () => {
    expect(lookupDisplayName(db, "systemMessages", "NURSE_MIRETH_FAST_HEAL")).toBe("你的varnok已全部恢复健康！");
    expect(lookupDisplayName(db, "systemMessages", "MAP_WARP_LOCKED_PHASE1", "en")).toBe(
      "This door is locked. This interior is not open in Phase 1.",
    );
    expect(lookupDisplayName(db, "systemMessages", "NO_SUCH_KEY")).toBe("NO_SUCH_KEY");
  });

  it("uses a pack of the same locale for the table it overrides", () => {
    const heal = pack({ systemMessages: { NURSE_MIRETH_FAST_HEAL: "满血啦" }, species: { "25": "电球" } });
    expect(lookupDisplayName(db, "systemMessages", "NURSE_MIRETH_FAST_HEAL", "zh-Hans", heal)).toBe("满血啦");
    expect(lookupDisplayName(db, "systemMessages", "MAP_WARP_LOCKED_PHASE1", "zh-Hans", heal)).toBe(
      "这扇门紧锁着，一期测试暂未开放该室内区域。",
    );
    expect(lookupDisplayName(db, "species", 25, "zh-Hans", heal)).toBe("电球");
    expect(lookupDisplayName(db, "moves", 25, "zh-Hans", heal)).toBe(db.moves["25"]?.names["zh-Hans"]);
  });

  it("ignores a pack of another locale", () => {
    const english = pack({ species: { "25": "Sparky" } }, "en");
    expect(lookupDisplayName(db, "species", 25, "zh-Hans", english)).toBe(db.species["25"]?.names["zh-Hans"]);
    expect(lookupDisplayName(db, "species", 25, "en", english)).toBe("Sparky");
  });

  const tables = ["species", "moves", "abilities", "items", "systemMessages"] as const;
  const inheritedLookups = tables.flatMap((table) => inheritedNames.map((id) => [table, id] as const));

  it.each(inheritedLookups)("gives %s %j as its id, with or without a pack", (table, id) => {
    const withPack = pack({ [table]: { "1": "一号" } });
    expect(lookupDisplayName(db, table, id)).toBe(id);
    expect(lookupDisplayName(db, table, id, "zh-Hans", withPack)).toBe(id);
    expect(lookupDisplayName(db, table, id, "zh-Hans", pack({}))).toBe(id);
  });
});

describe("mapDisplayName", () => {
  const firstMap = goldenMapDescriptors[0]!;

  const cases: [mapId: string | null | undefined, name: string][] = [
    [firstMap.mapId, firstMap.name["zh-Hans"]],
    ["MAP_ROUTE3", "MAP_ROUTE3"],
    ...inheritedNames.map((id): [string, string] => [id, id]),
    [null, "离线"],
    [undefined, "离线"],
  ];

  it.each(cases)("shows map %j as %j", (mapId, name) => {
    expect(mapDisplayName(mapId)).toBe(name);
  });
});

describe("StringPack", () => {
  const valid = { packName: "mine", locale: "zh-Hans", overrides: { species: { "25": "电球" } } };

  it.each([
    ["a valid pack", valid, true],
    ["no overrides at all", { ...valid, overrides: {} }, true],
    ["an empty species name", { ...valid, overrides: { species: { "25": "" } } }, false],
    ["a name of 65 characters", { ...valid, overrides: { moves: { "1": "x".repeat(65) } } }, false],
    ["a message of 256 characters", { ...valid, overrides: { systemMessages: { K: "x".repeat(256) } } }, true],
    ["a message of 257 characters", { ...valid, overrides: { systemMessages: { K: "x".repeat(257) } } }, false],
    ["an empty pack name", { ...valid, packName: "" }, false],
    ["locale ja", { ...valid, locale: "ja" }, false],
    ["no overrides key", { packName: "mine", locale: "en" }, false],
  ])("%s validates: %s", (_, value, ok) => {
    expect(validate(stringPackSchema, value).ok).toBe(ok);
  });

  it("drops tables it does not define", () => {
    expect(receiveLenient(stringPackSchema, { ...valid, overrides: { natures: { "1": "x" } } })?.overrides).toEqual({});
  });
});
