// A fake of the desktop shell's bridge (window.__FERRY__), injected before the page's scripts.
// It answers from a scenario of canned answers, records every call in window.__fakeShell.calls,
// and can hold an answer at a named gate until the test releases it:
//   await page.evaluate(() => window.__fakeShell.release("verify:slot1"));
// Scenario:
//   cacheState                  answer of "get_rom_cache_state" (a canned answer, below)
//   dialog                      list of answers of the file dialog, in call order (a path or null)
//   verify                      path -> canned answer of "verify_single_rom_slot"
//   bake: { events, eventGate, eventIntervalMs, answer }
//                               progress payloads sent one by one (each after a release of
//                               eventGate, or eventIntervalMs apart), then the canned answer
//   clear                       canned answer of "clear_rom_cache"
// A canned answer is { resolve: value } or { reject: error value }, with an optional gate.
import { readFileSync } from "node:fs";
import { resolve } from "node:path";

const contractDir = resolve(import.meta.dirname, "../contract");
export const contract = (name) => JSON.parse(readFileSync(`${contractDir}/${name}.json`, "utf8"));

function fakeShellInPage(scenario) {
  const calls = [];
  const gates = new Map();
  const gate = (name) => {
    if (!gates.has(name)) gates.set(name, { credits: 0, waiters: [] });
    return gates.get(name);
  };
  const pass = (name) => {
    const g = gate(name);
    if (g.credits > 0) {
      g.credits -= 1;
      return Promise.resolve();
    }
    return new Promise((ok) => g.waiters.push(ok));
  };
  const answer = async (canned, what) => {
    if (canned === undefined) throw `no canned answer for ${what}`;
    if (canned.gate) await pass(canned.gate);
    if ("reject" in canned) throw canned.reject;
    return canned.resolve;
  };
  const listeners = new Map();
  let nextListener = 1;
  const emit = (event, payload) => {
    for (const [id, entry] of listeners) if (entry.event === event) entry.handler({ event, id, payload });
  };
  const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
  const dialogAnswers = [...(scenario.dialog ?? [])];
  const commands = {
    get_rom_cache_state: () => answer(scenario.cacheState, "get_rom_cache_state"),
    verify_single_rom_slot: (args) => answer(scenario.verify?.[args.uriOrPath], `verify ${args.uriOrPath}`),
    bake_all_rom_slots: async () => {
      const bake = scenario.bake ?? {};
      for (const payload of bake.events ?? []) {
        if (bake.eventGate) await pass(bake.eventGate);
        else await sleep(bake.eventIntervalMs ?? 0);
        emit("rom-bake-progress", payload);
      }
      return answer(bake.answer, "bake_all_rom_slots");
    },
    clear_rom_cache: () => answer(scenario.clear, "clear_rom_cache"),
  };
  window.__fakeShell = {
    calls,
    listenerCount: () => listeners.size,
    release: (name) => {
      const g = gate(name);
      const waiter = g.waiters.shift();
      if (waiter) waiter();
      else g.credits += 1;
    },
  };
  Object.defineProperty(window, "__FERRY__", {
    value: {
      invoke: async (cmd, args = {}) => {
        calls.push({ kind: "invoke", cmd, args });
        const command = commands[cmd];
        if (command === undefined) throw `command ${cmd} not found`;
        return command(args);
      },
      listen: async (event, handler) => {
        calls.push({ kind: "listen", event });
        const id = nextListener++;
        listeners.set(id, { event, handler });
        return id;
      },
      unlisten: async (id) => {
        calls.push({ kind: "unlisten", id });
        listeners.delete(id);
      },
      dialogOpen: async (options) => {
        calls.push({ kind: "dialog", options });
        return dialogAnswers.length > 0 ? dialogAnswers.shift() : null;
      },
      setFullscreen: async (on) => {
        calls.push({ kind: "fullscreen", on });
      },
    },
  });
}

export async function installFakeShell(page, scenario) {
  await page.addInitScript(fakeShellInPage, scenario);
}

export const shellCalls = (page) => page.evaluate(() => window.__fakeShell.calls);
export const release = (page, name) => page.evaluate((gate) => window.__fakeShell.release(gate), name);
