// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { fullStorage, refusingStorage, useMemoryLocalStorage } from "../../tests/web/support/memoryStorage";
import {
  clearCustomStringPack,
  customStringPackStorageKey,
  loadCustomStringPack,
  parseStringPackDraft,
  sampleStringPack,
  saveCustomStringPack,
  stringPackDraftText,
} from "./customStringPack";

const storage = useMemoryLocalStorage();

const english = { packName: "plain names", locale: "en", overrides: { moves: { "1": "Tackle" } } } as const;

describe("stored string pack", () => {
  it.each([
    ["nothing stored", null],
    ["text that is not JSON", "{packName"],
    ["a pack without a name", '{"locale":"zh-Hans","overrides":{}}'],
    ["a pack of an unknown locale", '{"packName":"p","locale":"fr","overrides":{}}'],
    ["a foreign record", "[1,2]"],
  ])("is none for %s, and what is stored stays", (_, text) => {
    if (text !== null) storage().setItem(customStringPackStorageKey, text);
    expect(loadCustomStringPack()).toBeUndefined();
    expect(storage().getItem(customStringPackStorageKey)).toBe(text);
  });

  it("is none when the storage refuses", () => {
    vi.stubGlobal("localStorage", refusingStorage());
    expect(loadCustomStringPack()).toBeUndefined();
  });

  it("stores a pack of any valid locale, reads it back and removes it", () => {
    expect(saveCustomStringPack(english)).toMatchObject({ ok: true, stored: true });
    expect(loadCustomStringPack()).toEqual(english);
    expect(saveCustomStringPack(sampleStringPack)).toMatchObject({ ok: true });
    expect(loadCustomStringPack()).toEqual(sampleStringPack);
    clearCustomStringPack();
    expect(storage().items.size).toBe(0);
  });

  it("reports a pack that does not validate and a storage that refuses", () => {
    expect(saveCustomStringPack({ ...english, packName: "" })).toEqual({ ok: false, reason: "invalid" });
    vi.stubGlobal("localStorage", fullStorage());
    expect(saveCustomStringPack(english)).toMatchObject({ ok: false, reason: "refused" });
  });
});

describe("editor draft", () => {
  it("starts from the pack in force, else the sample, indented by two spaces", () => {
    expect(stringPackDraftText(undefined)).toBe(JSON.stringify(sampleStringPack, null, 2));
    expect(stringPackDraftText(english)).toContain('\n  "locale": "en",\n');
  });

  it("accepts the sample's text", () => {
    expect(parseStringPackDraft(stringPackDraftText(undefined))).toEqual({ ok: true, pack: sampleStringPack });
  });

  it.each([
    ["text that is not JSON", "{", /JSON/],
    ["an empty draft", "", /JSON/],
    ["a pack without a name", '{"locale":"zh-Hans","overrides":{}}', /expected string, received undefined/],
    ["an override of 65 characters", `{"packName":"p","locale":"en","overrides":{"moves":{"1":"${"m".repeat(65)}"}}}`, /<=64/],
    ["JSON null", "null", /expected object/],
  ])("refuses %s with the first problem", (_, draft, message) => {
    const result = parseStringPackDraft(draft);
    expect(result.ok).toBe(false);
    expect(!result.ok && result.message).toMatch(message);
  });
});
