/** Stand-ins for the page's local storage in unit tests. */
import { afterEach, beforeEach, vi } from "vitest";
import type { RecordStorage } from "../../../web/settings/localRecord";

export class MemoryStorage implements RecordStorage {
  readonly items = new Map<string, string>();
  getItem(key: string): string | null {
    return this.items.get(key) ?? null;
  }
  setItem(key: string, value: string): void {
    this.items.set(key, value);
  }
  removeItem(key: string): void {
    this.items.delete(key);
  }
}

/** A storage that holds the given texts and refuses every write, as a full one does. */
export function fullStorage(items: Record<string, string> = {}): MemoryStorage {
  const storage = new MemoryStorage();
  for (const [key, value] of Object.entries(items)) storage.items.set(key, value);
  storage.setItem = () => {
    throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
  };
  return storage;
}

/** A storage whose every access throws, as a page that may not use it. */
export function refusingStorage(): RecordStorage {
  const refuse = (): never => {
    throw new DOMException("The operation is insecure.", "SecurityError");
  };
  return { getItem: refuse, setItem: refuse, removeItem: refuse };
}

/** A fresh, empty page storage for each test of the calling suite; the getter gives the current one. */
export function useMemoryLocalStorage(): () => MemoryStorage {
  let storage = new MemoryStorage();
  beforeEach(() => {
    storage = new MemoryStorage();
    vi.stubGlobal("localStorage", storage);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
  });
  return () => storage;
}
