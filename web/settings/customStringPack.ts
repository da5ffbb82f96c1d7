/** The user's string pack in local storage, the built-in example, and the editor's draft rules. */
import { stringPackSchema, type StringPack } from "../data/stringPack";
import { validate } from "../protocol/receipt";
import { loadLocalRecord, removeLocalRecord, schemaRecord, writeLocalRecord, type WriteOutcome } from "./localRecord";

export const customStringPackStorageKey = "game-varnok:custom-string-pack:v1";
const storedPack = schemaRecord(customStringPackStorageKey, stringPackSchema);

export const sampleStringPack: StringPack = {
  packName: "velmora极简搬砖字串包 v1",
  locale: "zh-Hans",
  overrides: {
    systemMessages: {
      NURSE_MIRETH_FAST_HEAL: "⚡ 满血满PP！",
      MAP_WARP_LOCKED_PHASE1: "🔒 二期开放",
      MAP_BOUNDARY_CLOSED_PHASE1: "🚧 一期边界",
    },
  },
};

/** The stored pack, or undefined; a stored pack that does not validate is ignored, not removed. */
export function loadCustomStringPack(): StringPack | undefined {
  if (typeof window === "undefined") return undefined;
  return loadLocalRecord(storedPack, () => undefined);
}

export function saveCustomStringPack(pack: StringPack): WriteOutcome<StringPack> {
  return writeLocalRecord(storedPack, pack);
}

export function clearCustomStringPack(): void {
  removeLocalRecord(storedPack);
}

/** The editor's starting text: the pack in force, else the sample, indented by two spaces. */
export function stringPackDraftText(pack: StringPack | undefined): string {
  return JSON.stringify(pack ?? sampleStringPack, null, 2);
}

export type StringPackDraftResult = { readonly ok: true; readonly pack: StringPack } | { readonly ok: false; readonly message: string };

/** Parses and validates the editor's draft; the message is the first problem found. */
export function parseStringPackDraft(draft: string): StringPackDraftResult {
  let parsed: unknown;
  try {
    parsed = JSON.parse(draft);
  } catch (error) {
    return { ok: false, message: (error instanceof Error && error.message) || "JSON 解析失败" };
  }
  const result = validate(stringPackSchema, parsed);
  if (result.ok) return { ok: true, pack: result.value };
  return { ok: false, message: result.violations[0]?.message || "字串包结构不符合契约" };
}
