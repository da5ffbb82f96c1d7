import { afterEach, describe, expect, it, vi } from "vitest";
import { z } from "zod";
import { int, record } from "../protocol/receipt";
import {
  loadLocalRecord,
  readLocalRecord,
  removeLocalRecord,
  schemaRecord,
  writeLocalRecord,
} from "./localRecord";
import { fullStorage, MemoryStorage, refusingStorage } from "../../tests/web/support/memoryStorage";

const counter = schemaRecord("test:counter", record({ count: int({ min: 0 }).default(0), tags: z.array(z.string()).max(1).default([]) }));

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("reading a stored record", () => {
  it.each([
    ["no text", null, { status: "absent" }],
    ["an empty text", "", { status: "absent" }],
    ["text that is not JSON", "{", { status: "unreadable" }],
    ["JSON that does not validate", '{"count":-1}', { status: "invalid" }],
    ["JSON of another shape", '"count"', { status: "invalid" }],
    ["a valid record", '{"count":3,"extra":true}', { status: "valid", value: { count: 3, tags: [] } }],
  ])("%s", (_, text, outcome) => {
    const storage = new MemoryStorage();
    if (text !== null) storage.setItem(counter.key, text);
    expect(readLocalRecord(counter, storage)).toEqual(outcome);
    expect(storage.getItem(counter.key)).toBe(text);
  });

  it("is unreadable when the storage throws, absent without a storage", () => {
    expect(readLocalRecord(counter, refusingStorage())).toEqual({ status: "unreadable" });
    vi.stubGlobal("localStorage", undefined);
    expect(readLocalRecord(counter)).toEqual({ status: "absent" });
  });

  it("falls back only when there is no valid record", () => {
    const storage = new MemoryStorage();
    expect(loadLocalRecord(counter, () => null, storage)).toBeNull();
    storage.setItem(counter.key, '{"count":2}');
    expect(loadLocalRecord(counter, () => null, storage)).toEqual({ count: 2, tags: [] });
  });
});

describe("writing a stored record", () => {
  it("stores the validated record with defaults filled in", () => {
    const storage = new MemoryStorage();
    expect(writeLocalRecord(counter, { count: 1 } as never, storage)).toMatchObject({ ok: true, stored: true });
    expect(storage.getItem(counter.key)).toBe('{"count":1,"tags":[]}');
  });

  it("writes nothing for an invalid record", () => {
    const storage = new MemoryStorage();
    expect(writeLocalRecord(counter, { count: 1, tags: ["a", "b"] }, storage)).toEqual({ ok: false, reason: "invalid" });
    expect(storage.items.size).toBe(0);
  });

  it("reports a write the storage refuses", () => {
    const outcome = writeLocalRecord(counter, { count: 1, tags: [] }, fullStorage());
    expect(outcome).toMatchObject({ ok: false, reason: "refused", error: { name: "QuotaExceededError" } });
  });

  it("is a no-op without a storage", () => {
    vi.stubGlobal("localStorage", undefined);
    expect(writeLocalRecord(counter, { count: 1, tags: [] })).toMatchObject({ ok: true, stored: false });
    expect(() => removeLocalRecord(counter)).not.toThrow();
  });

  it("removes the key and ignores a storage that refuses", () => {
    const storage = new MemoryStorage();
    storage.setItem(counter.key, "{}");
    removeLocalRecord(counter, storage);
    expect(storage.items.size).toBe(0);
    expect(() => removeLocalRecord(counter, refusingStorage())).not.toThrow();
  });
});
