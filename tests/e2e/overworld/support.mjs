// Set-up shared by the overworld browser suite and the frame-time benchmark: the test page built
// with the project's plugins, a real bake of the synthetic sample set, and the cache served to the
// page under the http form of the local-asset URL.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { build } from "vite";
import { serveFolder } from "../browser.mjs";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { sharedBuild } from "../../../vite.shared.mjs";

const repo = resolve(import.meta.dirname, "../../..");
const assetOrigin = "http://local-asset.localhost/";
/** The page builds http local-asset URLs for this user agent, which the browser context can route. */
const windowsUserAgent =
  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Safari/537.36";

export function scratchFolder(name) {
  const folder = mkdtempSync(join(tmpdir(), `varnok-${name}-`));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

/** Builds the overworld test page into `outDir`. */
async function buildHarness(outDir) {
  await build({
    configFile: false,
    root: import.meta.dirname,
    base: "/",
    logLevel: "error",
    plugins: [react(), tailwindcss(), ...sharedBuild.plugins],
    define: sharedBuild.define,
    resolve: sharedBuild.resolve,
    build: { outDir, emptyOutDir: true, modulePreload: false },
  });
}

/** Writes the sample ROM set and bakes it with the native tools; returns the cache root. */
function bakeSampleCache(workDir) {
  const buildDir = resolve(repo, process.env.VARNOK_BUILD_DIR ?? "build");
  const samples = join(workDir, "samples");
  execFileSync(join(buildDir, "make_sample_roms"), [samples], { stdio: "ignore" });
  return execFileSync(join(buildDir, "bake_sample_cache"), [samples, join(workDir, "data")], {
    encoding: "utf8",
  }).trim();
}

const assetTypes = new Map([
  [".webp", "image/webp"],
  [".json", "application/json"],
  [".wav", "audio/wav"],
]);

/**
 * Answers the page's local-asset requests from the cache root, as the native handler does.
 * `aliases` (cache path to cache path) lets a test make a file appear, as a bake would.
 */
async function routeCache(context, cacheRoot, aliases) {
  const requested = [];
  await context.route(`${assetOrigin}**`, async (route) => {
    const path = normalize(decodeURIComponent(new URL(route.request().url()).pathname)).replace(/^\/+/, "");
    requested.push(path);
    const file = join(cacheRoot, aliases.get(path) ?? path);
    let body;
    try {
      body = file.startsWith(cacheRoot + "/") ? readFileSync(file) : undefined;
    } catch {
      body = undefined;
    }
    const headers = { "access-control-allow-origin": "*" };
    if (!body) return route.fulfill({ status: 404, headers, body: "" });
    await route.fulfill({
      status: 200,
      headers: { ...headers, "content-type": assetTypes.get(extname(file)) ?? "application/octet-stream" },
      body,
    });
  });
  return requested;
}

/** A player of the world room as the session reports it. */
export function worldPlayer(sessionId, overrides = {}) {
  return {
    sessionId,
    characterId: `char-${sessionId}`,
    accountId: `acct-${sessionId}`,
    name: sessionId,
    avatarPreset: "kesh_male",
    x: 5,
    y: 7,
    facing: "down",
    isRunning: false,
    stepSeq: 0,
    gold: 0,
    leadSpeciesId: 0,
    leadIsShiny: false,
    followerVisible: false,
    followerX: 5,
    followerY: 6,
    followerFacing: "down",
    battleMode: "none",
    battleRoomId: "",
    ...overrides,
  };
}

/**
 * Builds the test page, bakes the sample set and opens the page at 1280 × 720 with the cache
 * routed; `requested` lists the cache paths the page asked for, `aliases` is that of routeCache.
 */
export async function openOverworldHarness(browser, workDir) {
  await buildHarness(join(workDir, "page"));
  const cacheRoot = bakeSampleCache(workDir);
  const server = await serveFolder(join(workDir, "page"));
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, userAgent: windowsUserAgent });
  const aliases = new Map();
  const requested = await routeCache(context, cacheRoot, aliases);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(server.url);
  await page.waitForFunction(() => window.overworldHarness !== undefined);
  return { page, requested, aliases, errors, close: () => server.close() };
}
