/**
 * One validated record under one local-storage key. Reads never fail (absent, unreadable and
 * invalid are told apart for callers that fall back differently); writes validate first and say
 * whether the storage took the text, so a refused write (full, disabled) reaches the caller.
 */
import type { z } from "zod";
import { receiveLenient } from "../protocol/receipt";

/** The part of the Web Storage interface a stored record needs. */
export type RecordStorage = Pick<Storage, "getItem" | "setItem" | "removeItem">;

export interface LocalRecord<T> {
  readonly key: string;
  /** the record to keep for a parsed value, or undefined when it does not validate */
  accept(value: unknown): T | undefined;
}

export type ReadOutcome<T> =
  | { readonly status: "valid"; readonly value: T }
  /** no storage, no text, or an empty text */
  | { readonly status: "absent" }
  /** the storage threw, or the text is not JSON */
  | { readonly status: "unreadable" }
  /** well-formed JSON that does not validate */
  | { readonly status: "invalid" };

export type WriteFailure =
  | { readonly ok: false; readonly reason: "invalid" }
  | { readonly ok: false; readonly reason: "refused"; readonly error: unknown };

export type WriteOutcome<T> =
  /** value: the record as validated; stored false: there is no storage on this page, nothing was written */
  | { readonly ok: true; readonly stored: boolean; readonly value: T }
  | WriteFailure;

export function localRecord<T>(key: string, accept: (value: unknown) => T | undefined): LocalRecord<T> {
  return { key, accept };
}

/** A record validated by a schema: defaults filled in, undefined keys dropped. */
export function schemaRecord<S extends z.ZodType>(key: string, schema: S): LocalRecord<z.output<S>> {
  return localRecord(key, (value) => receiveLenient(schema, value));
}

/** The given storage, else the page's local storage, else none (outside a browser or when refused). */
export function resolveStorage(storage?: RecordStorage): RecordStorage | null {
  if (storage) return storage;
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

export function readLocalRecord<T>(record: LocalRecord<T>, storage?: RecordStorage): ReadOutcome<T> {
  let parsed: unknown;
  try {
    const text = resolveStorage(storage)?.getItem(record.key);
    if (!text) return { status: "absent" };
    parsed = JSON.parse(text);
  } catch {
    return { status: "unreadable" };
  }
  const value = record.accept(parsed);
  return value === undefined ? { status: "invalid" } : { status: "valid", value };
}

/** The stored record, or the fallback whenever there is no valid one. */
export function loadLocalRecord<T, F = T>(record: LocalRecord<T>, fallback: () => F, storage?: RecordStorage): T | F {
  const read = readLocalRecord(record, storage);
  return read.status === "valid" ? read.value : fallback();
}

export function writeLocalRecord<T>(record: LocalRecord<T>, value: T, storage?: RecordStorage): WriteOutcome<T> {
  const accepted = record.accept(value);
  if (accepted === undefined) return { ok: false, reason: "invalid" };
  const target = resolveStorage(storage);
  if (!target) return { ok: true, stored: false, value: accepted };
  try {
    target.setItem(record.key, JSON.stringify(accepted));
  } catch (error) {
    return { ok: false, reason: "refused", error };
  }
  return { ok: true, stored: true, value: accepted };
}

/** Removes the key; a storage that refuses is left as it is. */
export function removeLocalRecord(record: LocalRecord<unknown>, storage?: RecordStorage): void {
  try {
    resolveStorage(storage)?.removeItem(record.key);
  } catch {
    // nothing to undo: the stored text stays until the next write
  }
}
