import { describe, expect, it, vi } from "vitest";
import type { WorldExit } from "../world/useWorldSession";
import { applyWorldExit, disconnectionText, type WorldExitTargets } from "./worldExit";

function targets() {
  const calls: string[] = [];
  const record = (name: string) => () => void calls.push(name);
  const t: WorldExitTargets = {
    closeWorldPanels: record("panels"),
    clearChat: record("chat"),
    clearChatDraft: record("draft"),
    reloadAccount: vi.fn(async () => void calls.push("reload")),
    forgetAccount: record("forget"),
    clearEndpointNotice: record("notice"),
    showError: (text) => void calls.push(`error ${text}`),
  };
  return { t, calls };
}

const kick = { code: 4001, reason: "DUPLICATE_LOGIN_KICKED", message: "m", supersededByEpoch: 2 } as const;

describe("applyWorldExit", () => {
  it.each<[string, WorldExit, string[]]>([
    ["leaving empties the chat and reloads the account", { kind: "leave" }, ["panels", "chat", "reload"]],
    ["logging out also ends the account, its draft and the old endpoint notice", { kind: "logout" }, ["panels", "chat", "draft", "forget", "notice"]],
    ["a kick keeps the chat and reloads", { kind: "kick", kick }, ["panels", "reload"]],
    [
      "a disconnection says why, keeps the chat and its draft, and reloads",
      { kind: "disconnection", code: 1011, reason: "SERVER_ERROR" },
      ["panels", `error ${disconnectionText(1011, "SERVER_ERROR")}`, "reload"],
    ],
  ])("%s", (_, exit, expected) => {
    const { t, calls } = targets();
    applyWorldExit(exit, t);
    expect(calls).toEqual(expected);
  });

  it("ignores a failed reload", async () => {
    const { t } = targets();
    t.reloadAccount = () => Promise.reject(new Error("offline"));
    expect(() => applyWorldExit({ kind: "leave" }, t)).not.toThrow();
  });
});

describe("disconnectionText", () => {
  it.each([
    [4003, "RECONNECT_FAILED", "[世界会话已断开 Code 4003] RECONNECT_FAILED：已返回角色大厅，可重新进入velmora大世界。"],
    [1000, "", "[世界会话已断开 Code 1000]：已返回角色大厅，可重新进入velmora大世界。"],
  ])("names code %i and the reason", (code, reason, text) => {
    expect(disconnectionText(code, reason)).toBe(text);
  });
});
