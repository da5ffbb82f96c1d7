// The stand-in game server for browser suites: started in its own process on an ephemeral
// loopback port, driven through its control route, and stopped when the suite ends. Pages reach
// it through the stored endpoint override, written before the page's scripts run.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { resolve } from "node:path";
import { after, before } from "node:test";
import { contract, installFakeShell } from "./fakeShell.mjs";

const root = resolve(import.meta.dirname, "../..");
const endpointOverrideKey = "game-varnok:server-endpoint-override:v1";

/**
 * Starts `tests/server/main.ts --port 0` and resolves with the URLs of its first output line; with
 * `keep`, the stand-in keeps what the page does instead of answering from its fixtures.
 */
export async function startStandIn({ keep = false } = {}) {
  const args = ["tests/server/main.ts", "--port", "0", ...(keep ? ["--keep"] : [])];
  const child = spawn(process.execPath, [resolve(root, "node_modules/tsx/dist/cli.mjs"), ...args], {
    cwd: root,
    stdio: ["ignore", "pipe", "inherit"],
  });
  const exited = new Promise((ok) => child.once("exit", ok));
  const urls = await new Promise((ok, fail) => {
    const lines = createInterface({ input: child.stdout });
    lines.once("line", (line) => ok(JSON.parse(line)));
    child.once("exit", (code) => fail(new Error(`stand-in server exited with ${code}`)));
  });
  return {
    ...urls,
    /** runs one control command and returns its JSON answer */
    async control(command, args = {}) {
      const response = await fetch(`${urls.controlUrl}${command}`, { method: "POST", body: JSON.stringify(args) });
      const answer = await response.json();
      if (!response.ok) throw new Error(`control ${command}: ${JSON.stringify(answer)}`);
      return answer;
    },
    async stop() {
      child.kill("SIGTERM");
      await exited;
    },
  };
}

/** Polls `check` every 100 ms until it gives something, for up to 10 s. */
export async function waitFor(what, check) {
  for (let i = 0; i < 100; i++) {
    const found = await check();
    if (found) return found;
    await new Promise((ok) => setTimeout(ok, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** Registers a suite's stand-in server, started before its tests and stopped after them. */
export function standInServer(options) {
  const holder = {};
  before(async () => {
    holder.server = await startStandIn(options);
  });
  after(async () => {
    await holder.server?.stop();
  });
  return holder;
}

/**
 * Makes the pages of a browser context use the stand-in as their stored server address. The
 * address is written on a tab's first load only, so a page that changes or resets it keeps its
 * choice across reloads.
 */
export async function pointAtStandIn(context, server) {
  const endpoint = JSON.stringify({ httpBaseUrl: server.httpBaseUrl, wsBaseUrl: server.wsBaseUrl });
  await context.addInitScript(
    ([key, value]) => {
      if (window.sessionStorage.getItem("stand-in-pointed") === null) {
        window.localStorage.setItem(key, value);
        window.sessionStorage.setItem("stand-in-pointed", "1");
      }
    },
    [endpointOverrideKey, endpoint],
  );
}

/** Logs the stand-in's fixture account in through the lobby's own form. */
export async function logInAsFixtureTrainer(page) {
  await page.locator("#auth-username").fill("kesh_trainer");
  await page.locator("#auth-password").fill("hunter22!");
  await page.getByRole("button", { name: "登录进入角色大厅" }).click();
}

/**
 * A new page of the context inside the fake shell with a ready cache, logged in as the fixture
 * trainer and sent into the world through the lobby's own button; its page errors are collected.
 */
export async function enterWorldInFakeShell(context, pageUrl) {
  const page = await context.newPage();
  await installFakeShell(page, { cacheState: { resolve: contract("rom-cache-state") } });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(pageUrl);
  await logInAsFixtureTrainer(page);
  await page.getByRole("button", { name: "进入velmora大世界" }).click();
  return { page, errors };
}
