/**
 * One receipt mechanism for every record the game server sends.
 *
 * Records are declared with the field helpers below (Zod 4 underneath), so the
 * shared rules hold everywhere: unknown keys are dropped, a default fills only
 * an absent key (null stays null and fails unless the field is nullable),
 * integers are whole numbers within ±(2^53 − 1), text lengths count UTF-16
 * code units, a trimmed field is checked and stored trimmed, and a pattern
 * must match the whole text. Violations come out in field order.
 *
 * Declare every text with `text()`: Zod's own string min/max count code points,
 * not UTF-16 units. Array bounds (z.array(...).max(n)) count elements and are fine.
 *
 * Declaring and receiving a record:
 *
 *   import { z } from "zod";
 *   import { onFirstUse, record, int, text, uuid, refineRecord, enumeration, type EnumValue,
 *            receiveStrict, receiveLenient, readFields, type RecordOf } from "./receipt";
 *
 *   export const Mood = enumeration(["calm", "angry"]);        // Mood.values, Mood.has(x), Mood.schema
 *   export type Mood = EnumValue<typeof Mood>;
 *
 *   export const petSchema = onFirstUse(() => record({           // built on its first check
 *     id: uuid(),
 *     name: text({ trim: true, min: 2, max: 16, pattern: /[\p{L}\p{N}_-]+/u,
 *                  messages: { min: "至少 2 个字符", max: "最多 16 个字符", pattern: "仅允许…" } }),
 *     level: int({ min: 1, max: 100 }),
 *     mood: Mood.schema.default("calm"),                         // absent -> "calm"; null fails
 *     nickname: text().nullable(),                               // key required, null allowed
 *     tag: text({ max: 8 }).optional(),                          // key may be absent
 *     tags: z.array(text()).max(3),
 *   }));
 *   export type Pet = RecordOf<typeof petSchema>;
 *
 *   const target = refineRecord(record({ a: uuid().optional(), b: text().optional() }),
 *     (r) => r.a !== undefined || r.b !== undefined, "必须指定…");   // runs only after the fields pass
 *
 *   receiveStrict(petSchema, json);    // REST answers, map bundles: throws ProtocolValidationError
 *   receiveLenient(petSchema, json);   // larger room messages: the record, or undefined when invalid
 *   readFields(json).text("message", "操作未执行");   // small notifications: never fails
 */
import { z } from "zod";
import { afterFirstScreen } from "./afterFirstScreen";

/** The validated form of a declared record. */
export type RecordOf<S extends z.ZodType> = z.output<S>;

/** One violation: where (dot path, "" for the record itself) and its exact message. */
export interface Violation {
  readonly path: string;
  readonly message: string;
}

export type ValidationResult<T> =
  | { readonly ok: true; readonly value: T }
  | { readonly ok: false; readonly violations: readonly Violation[] };

/** Raised by strict receipt; carries the first violation and all others in field order. */
export class ProtocolValidationError extends Error {
  readonly violation: Violation;
  readonly violations: readonly Violation[];

  constructor(violations: readonly Violation[]) {
    const first = violations[0] ?? { path: "", message: "invalid record" };
    super(first.path === "" ? first.message : `${first.path}: ${first.message}`);
    this.name = "ProtocolValidationError";
    this.violation = first;
    this.violations = violations;
  }
}

function toViolations(error: z.ZodError): Violation[] {
  return error.issues.map((issue) => ({
    path: issue.path.map(String).join("."),
    message: issue.message,
  }));
}

/** Validates without raising; violations are in field order. */
export function validate<S extends z.ZodType>(schema: S, value: unknown): ValidationResult<z.output<S>> {
  const result = schema.safeParse(value);
  return result.success
    ? { ok: true, value: result.data }
    : { ok: false, violations: toViolations(result.error) };
}

/** Strict receipt: the record, or a ProtocolValidationError with the first violation. */
export function receiveStrict<S extends z.ZodType>(schema: S, value: unknown): z.output<S> {
  const result = validate(schema, value);
  if (!result.ok) throw new ProtocolValidationError(result.violations);
  return result.value;
}

/** Lenient receipt: the record, or undefined when the value is invalid (dropped without a trace). */
export function receiveLenient<S extends z.ZodType>(schema: S, value: unknown): z.output<S> | undefined {
  const result = schema.safeParse(value);
  return result.success ? result.data : undefined;
}

// ---------------------------------------------------------------- field helpers

export interface NumberBounds {
  /** inclusive lower bound */
  readonly min?: number;
  /** inclusive upper bound */
  readonly max?: number;
}

function bounded<T extends z.ZodNumber>(schema: T, bounds: NumberBounds): T {
  let result = schema;
  if (bounds.min !== undefined) result = result.gte(bounds.min) as T;
  if (bounds.max !== undefined) result = result.lte(bounds.max) as T;
  return result;
}

/** A whole JSON number within ±(2^53 − 1) and the inclusive bounds. */
export function int(bounds: NumberBounds = {}) {
  return bounded(z.int(), bounds);
}

/** A finite JSON number (fractions allowed) within the inclusive bounds. */
export function num(bounds: NumberBounds = {}) {
  return bounded(z.number(), bounds);
}

export interface TextRule {
  /** remove leading and trailing blanks first; limits apply to, and the result keeps, the trimmed text */
  readonly trim?: boolean;
  /** minimum length in UTF-16 code units */
  readonly min?: number;
  /** maximum length in UTF-16 code units */
  readonly max?: number;
  /** must match the whole text */
  readonly pattern?: RegExp;
  /** exact messages of the failing checks */
  readonly messages?: { readonly min?: string; readonly max?: string; readonly pattern?: string };
}

function wholeMatch(pattern: RegExp): RegExp {
  return new RegExp(`^(?:${pattern.source})$`, pattern.flags.replace(/[gy]/g, ""));
}

/**
 * A text. Its length is String.prototype.length, UTF-16 code units; Zod's own min/max count code
 * points, so they are not used for texts.
 */
export function text(rule: TextRule = {}) {
  let schema = z.string();
  if (rule.trim) schema = schema.trim();
  const { min, max, pattern, messages } = rule;
  if (min !== undefined) {
    schema = schema.refine((value) => value.length >= min, {
      message: messages?.min ?? `Too small: expected string to have >=${min} characters`,
    });
  }
  if (max !== undefined) {
    schema = schema.refine((value) => value.length <= max, {
      message: messages?.max ?? `Too big: expected string to have <=${max} characters`,
    });
  }
  if (pattern !== undefined) schema = schema.regex(wholeMatch(pattern), messages?.pattern);
  return schema;
}

/** RFC 9562 8-4-4-4-12 form, version 1 to 8 with the standard variant, or the all-zero / all-F value. */
const UUID_PATTERN =
  /^(?:[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}|0{8}-0{4}-0{4}-0{4}-0{12}|f{8}-f{4}-f{4}-f{4}-f{12})$/i;

export function uuid() {
  // z.uuid() refuses the upper-case all-F value, which the rule admits.
  return z.string().regex(UUID_PATTERN, "Invalid UUID");
}

/** ISO 8601 UTC date and time with seconds, optional fraction, and the letter Z. */
export function datetime() {
  return z.iso.datetime();
}

/** A JSON object with any keys and values, carried unchanged. */
export function anyObject() {
  return z.record(z.string(), z.unknown());
}

const unbuilt: (() => unknown)[] = [];

/**
 * A declared validator, built the first time it checks a value, or once the page is idle after
 * its first screen. Building every record of the protocol when the script starts would hold up
 * the first screen, which needs almost none of them; building them at their first check would
 * hold up entering the world, which needs most.
 */
export function onFirstUse<S extends z.ZodType>(build: () => S) {
  let built: S | undefined;
  const schema = () => (built ??= build());
  unbuilt.push(schema);
  return z.lazy(schema);
}

afterFirstScreen(() => unbuilt.splice(0).forEach((schema) => schema()));

/** A record: the listed fields in order; keys it does not define are dropped. */
export function record<Shape extends z.ZodRawShape>(shape: Shape) {
  return z.object(shape);
}

/** A check over the whole record, run only after every field has passed, failing with its own message. */
export function refineRecord<S extends z.ZodType>(
  schema: S,
  check: (value: z.output<S>) => boolean,
  message: string,
) {
  return schema.refine(check, { message, when: (payload) => payload.issues.length === 0 });
}

/** Shapes told apart by the value of one key; any other value of that key fails. */
export function oneOf<
  Key extends string,
  Options extends readonly [z.ZodObject, ...z.ZodObject[]],
>(key: Key, options: Options) {
  return z.discriminatedUnion(key, options);
}

// ---------------------------------------------------------------- enumerations

type Literal = string | number;

export interface Enumeration<T extends readonly [Literal, ...Literal[]]> {
  /** the wire values in their defined order */
  readonly values: T;
  /** membership check */
  has(value: unknown): value is T[number];
  /** the validator of one value */
  readonly schema: z.ZodType<T[number]>;
}

export type EnumValue<E> = E extends Enumeration<infer T> ? T[number] : never;

/** An enumeration as an ordered list of its wire values with a membership check and a validator. */
export function enumeration<const T extends readonly [Literal, ...Literal[]]>(values: T): Enumeration<T> {
  const members = new Set<unknown>(values);
  let schema: z.ZodType<T[number]> | undefined;
  return Object.freeze({
    values,
    has: (value: unknown): value is T[number] => members.has(value),
    get schema() {
      schema ??= z.literal(values as unknown as readonly [T[number], ...T[number][]]) as z.ZodType<T[number]>;
      return schema;
    },
  });
}

// ---------------------------------------------------------------- field by field

/** Reads named keys of a raw value one by one; a missing or mistyped key gives the fallback. Never fails. */
export interface FieldReader {
  /** the raw value of a key (undefined when the body is not an object) */
  value(key: string): unknown;
  text(key: string): string | undefined;
  text(key: string, fallback: string): string;
  /** a finite number */
  number(key: string): number | undefined;
  number(key: string, fallback: number): number;
  /** a whole number within ±(2^53 − 1) and the inclusive bounds */
  int(key: string, bounds?: NumberBounds): number | undefined;
  boolean(key: string): boolean | undefined;
  boolean(key: string, fallback: boolean): boolean;
  /** the key's JavaScript truth value */
  truthy(key: string): boolean;
  /** a member of an enumeration */
  member<T extends readonly [Literal, ...Literal[]]>(key: string, of: Enumeration<T>): T[number] | undefined;
  member<T extends readonly [Literal, ...Literal[]]>(key: string, of: Enumeration<T>, fallback: T[number]): T[number];
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const inBounds = (value: number, { min, max }: NumberBounds): boolean =>
  (min === undefined || value >= min) && (max === undefined || value <= max);

export function readFields(raw: unknown): FieldReader {
  const body: Record<string, unknown> = isObject(raw) ? raw : {};
  const pick = <T>(key: string, accept: (v: unknown) => v is T, fallback?: T): T | undefined => {
    const v = Object.hasOwn(body, key) ? body[key] : undefined;
    return accept(v) ? v : fallback;
  };
  const isText = (v: unknown): v is string => typeof v === "string";
  const isNumber = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);
  const isBoolean = (v: unknown): v is boolean => typeof v === "boolean";
  return {
    value: (key) => (Object.hasOwn(body, key) ? body[key] : undefined),
    text: ((key: string, fallback?: string) => pick(key, isText, fallback)) as FieldReader["text"],
    number: ((key: string, fallback?: number) => pick(key, isNumber, fallback)) as FieldReader["number"],
    int: (key, bounds = {}) =>
      pick(key, (v): v is number => Number.isSafeInteger(v) && inBounds(v as number, bounds)),
    boolean: ((key: string, fallback?: boolean) => pick(key, isBoolean, fallback)) as FieldReader["boolean"],
    truthy: (key) => Boolean(Object.hasOwn(body, key) ? body[key] : undefined),
    member: ((key: string, of: Enumeration<[Literal]>, fallback?: Literal) =>
      pick(key, (v): v is Literal => of.has(v), fallback)) as FieldReader["member"],
  };
}
