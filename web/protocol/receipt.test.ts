import { describe, expect, it, vi } from "vitest";
import { z } from "zod";
import {
  enumeration,
  int,
  num,
  oneOf,
  onFirstUse,
  ProtocolValidationError,
  readFields,
  receiveLenient,
  receiveStrict,
  record,
  refineRecord,
  text,
  uuid,
  datetime,
  validate,
} from "./receipt";

const Mood = enumeration(["calm", "angry"]);

const pet = record({
  id: uuid(),
  name: text({
    trim: true,
    min: 3,
    max: 5,
    pattern: /[a-z]+/,
    messages: { min: "名字太短", max: "名字太长", pattern: "名字只能是小写字母" },
  }),
  level: int({ min: 1, max: 99 }),
  weight: num({ min: 0 }),
  mood: Mood.schema.default("calm"),
  nickname: text().nullable(),
  tag: text({ max: 4 }).optional(),
  tags: z.array(text()).max(3),
});

const goodPet = {
  id: "0f8fad5b-d9cb-469f-a165-70867728950e",
  name: "lumo",
  level: 1,
  weight: 2.5,
  nickname: null,
  tags: [],
};

const firstMessage = (value: unknown, schema: z.ZodType = pet): string | undefined => {
  const result = validate(schema, value);
  return result.ok ? undefined : result.violations[0]?.message;
};

describe("records", () => {
  it("drops keys the record does not define", () => {
    const value = receiveStrict(pet, { ...goodPet, extra: 1 });
    expect(value).not.toHaveProperty("extra");
  });

  it("fills a default only for an absent key; null fails unless nullable", () => {
    expect(receiveStrict(pet, goodPet).mood).toBe("calm");
    expect(receiveStrict(pet, { ...goodPet, mood: "angry" }).mood).toBe("angry");
    expect(validate(pet, { ...goodPet, mood: null }).ok).toBe(false);
    expect(validate(pet, { ...goodPet, nickname: undefined }).ok).toBe(false);
  });

  it("keeps an optional key absent", () => {
    expect(receiveStrict(pet, goodPet)).not.toHaveProperty("tag");
  });

  it.each([
    [1, true],
    [99, true],
    [0, false],
    [100, false],
    [2.5, false],
  ])("level %s accepted: %s", (level, ok) => {
    expect(validate(pet, { ...goodPet, level }).ok).toBe(ok);
  });

  it.each([
    [Number.MAX_SAFE_INTEGER, true],
    [-Number.MAX_SAFE_INTEGER, true],
    [2 ** 53, false],
    [-(2 ** 53), false],
  ])("integer %s within ±(2^53 − 1): %s", (value, ok) => {
    expect(validate(int(), value).ok).toBe(ok);
  });

  it.each([
    [2.5, true],
    [Number.NaN, false],
    [Number.POSITIVE_INFINITY, false],
  ])("number %s accepted: %s", (value, ok) => {
    expect(validate(num(), value).ok).toBe(ok);
  });

  it("counts text length in UTF-16 code units", () => {
    expect(validate(text({ max: 4 }), "😀😀").ok).toBe(true);
    expect(validate(text({ max: 3 }), "😀😀").ok).toBe(false);
  });

  it("trims first, checks the trimmed text and keeps it", () => {
    expect(receiveStrict(pet, { ...goodPet, name: " \u3000lumo\t\n" }).name).toBe("lumo");
    expect(firstMessage({ ...goodPet, name: "  ab  " })).toBe("名字太短");
    expect(firstMessage({ ...goodPet, name: "abcdef" })).toBe("名字太长");
  });

  it("requires a pattern to match the whole text", () => {
    expect(firstMessage({ ...goodPet, name: "ab-c" })).toBe("名字只能是小写字母");
  });

  it("reports violations in field order", () => {
    const result = validate(pet, { tags: [1], weight: -1, level: 0, id: "nope", name: "lumo", nickname: null });
    expect(result.ok ? [] : result.violations.map((v) => v.path)).toEqual(["id", "level", "weight", "tags.0"]);
  });
});

describe("uuid and datetime", () => {
  it.each([
    ["0f8fad5b-d9cb-469f-a165-70867728950e", true],
    ["0F8FAD5B-D9CB-469F-A165-70867728950E", true],
    ["00000000-0000-0000-0000-000000000000", true],
    ["ffffffff-ffff-ffff-ffff-ffffffffffff", true],
    ["FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", true],
    ["0f8fad5b-d9cb-969f-a165-70867728950e", false],
    ["0f8fad5b-d9cb-469f-c165-70867728950e", false],
    ["0f8fad5bd9cb469fa16570867728950e", false],
  ])("uuid %s: %s", (value, ok) => {
    expect(validate(uuid(), value).ok).toBe(ok);
  });

  it.each([
    ["2024-05-01T12:30:00Z", true],
    ["2024-05-01T12:30:00.123456Z", true],
    ["2024-05-01T12:30Z", false],
    ["2024-05-01T12:30:00+08:00", false],
    ["2024-05-01T12:30:00", false],
  ])("datetime %s: %s", (value, ok) => {
    expect(validate(datetime(), value).ok).toBe(ok);
  });
});

describe("refinements and unions", () => {
  const target = refineRecord(
    record({ id: uuid().optional(), name: text({ trim: true, min: 1 }).optional() }),
    (r) => r.id !== undefined || r.name !== undefined,
    "必须指定目标",
  );

  it("fails with its own message once the fields pass", () => {
    expect(firstMessage({}, target)).toBe("必须指定目标");
    expect(validate(target, { name: "x" }).ok).toBe(true);
  });

  it("does not run while a field fails", () => {
    const result = validate(target, { name: "   " });
    expect(result.ok ? [] : result.violations.map((v) => v.path)).toEqual(["name"]);
  });

  const shape = oneOf("status", [
    record({ status: z.literal("open"), x: int() }),
    record({ status: z.literal("locked"), key: z.literal("K") }),
  ]);

  it("selects the shape by its key and fails on another value", () => {
    expect(receiveStrict(shape, { status: "open", x: 1, key: "K" })).toEqual({ status: "open", x: 1 });
    expect(validate(shape, { status: "locked", key: "J" }).ok).toBe(false);
    expect(validate(shape, { status: "ajar", x: 1 }).ok).toBe(false);
  });
});

describe("receipt modes", () => {
  it("strict raises the first violation", () => {
    let caught: unknown;
    try {
      receiveStrict(pet, { ...goodPet, level: 0, weight: -1 });
    } catch (error) {
      caught = error;
    }
    expect(caught).toBeInstanceOf(ProtocolValidationError);
    const error = caught as ProtocolValidationError;
    expect(error.name).toBe("ProtocolValidationError");
    expect(error.violation.path).toBe("level");
    expect(error.violations).toHaveLength(2);
    expect(error.message).toContain("level");
  });

  it("lenient gives undefined for an invalid value and the record otherwise", () => {
    expect(receiveLenient(pet, { ...goodPet, level: 0 })).toBeUndefined();
    expect(receiveLenient(pet, "text")).toBeUndefined();
    expect(receiveLenient(pet, goodPet)?.name).toBe("lumo");
  });

  it("field by field falls back for missing and mistyped keys and never fails", () => {
    const fields = readFields({ message: "ok", count: "3", seq: 4, flag: 1, empty: "", mood: "angry", off: false });
    expect(fields.text("message", "x")).toBe("ok");
    expect(fields.text("empty", "x")).toBe("");
    expect(fields.text("missing", "fallback")).toBe("fallback");
    expect(fields.text("missing")).toBeUndefined();
    expect(fields.number("count", 1)).toBe(1);
    expect(fields.number("seq")).toBe(4);
    expect(fields.boolean("flag")).toBeUndefined();
    expect(fields.boolean("off", true)).toBe(false);
    expect(fields.truthy("flag")).toBe(true);
    expect(fields.truthy("missing")).toBe(false);
    expect(fields.member("mood", Mood)).toBe("angry");
    expect(fields.member("message", Mood, "calm")).toBe("calm");
    for (const raw of [null, undefined, 7, "x", [1]]) {
      expect(readFields(raw).text("message", "fallback")).toBe("fallback");
    }
  });

  it("does not read inherited keys", () => {
    expect(readFields({}).value("toString")).toBeUndefined();
  });
});

describe("enumerations", () => {
  it("keeps the order and checks membership", () => {
    expect(Mood.values).toEqual(["calm", "angry"]);
    expect(Mood.has("angry")).toBe(true);
    expect(Mood.has("Angry")).toBe(false);
    expect(Mood.has(undefined)).toBe(false);
  });

  it("validates numeric values", () => {
    const layer = enumeration([0, 1, 2]);
    expect(validate(layer.schema, 2).ok).toBe(true);
    expect(validate(layer.schema, "2").ok).toBe(false);
  });
});

describe("records built on first use", () => {
  it("builds a record once, at its first check, and checks it as the record itself does", () => {
    const build = vi.fn(() => pet);
    const later = onFirstUse(build);
    expect(build).not.toHaveBeenCalled();

    for (const value of [goodPet, { ...goodPet, name: "lu" }, { ...goodPet, level: 0 }, null]) {
      expect(validate(later, value)).toEqual(validate(pet, value));
    }
    expect(z.array(later).max(2).safeParse([goodPet, goodPet]).success).toBe(true);
    expect(later.optional().safeParse(undefined).success).toBe(true);
    expect(build).toHaveBeenCalledTimes(1);
  });

  it("builds the records still unbuilt once the page is idle after its first screen, each once", async () => {
    vi.useFakeTimers();
    const idleWork: (() => void)[] = [];
    vi.stubGlobal("window", { requestIdleCallback: (work: () => void) => idleWork.push(work) });
    try {
      vi.resetModules();
      const page = await import("./receipt");
      const [checked, unchecked] = [vi.fn(() => pet), vi.fn(() => pet)];
      const early = page.onFirstUse(checked);
      page.onFirstUse(unchecked);
      early.safeParse(goodPet);

      vi.advanceTimersByTime(499);
      expect(idleWork).toHaveLength(0);
      vi.advanceTimersByTime(1);
      expect(unchecked).not.toHaveBeenCalled();
      idleWork.forEach((work) => work());
      early.safeParse(goodPet);
      expect([checked.mock.calls.length, unchecked.mock.calls.length]).toEqual([1, 1]);
    } finally {
      vi.unstubAllGlobals();
      vi.useRealTimers();
    }
  });

  it("gives an enumeration one validator however often it is asked for", () => {
    const layer = enumeration([0, 1, 2]);
    expect(layer.schema).toBe(layer.schema);
    expect(Object.isFrozen(layer)).toBe(true);
  });
});
