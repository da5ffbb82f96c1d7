// Front-end figures: the size of each embedded file (raw and Brotli, as the build embeds them) and
// the time from process start to the first screen drawn in the real window, under a virtual X
// display on loopback, with where the time after the page's navigation goes. Needs a build folder
// with game-varnok and the desktop probe. Further programs (other builds of game-varnok) are
// started in turn with this one, run for run, so that a comparison sees the same machine load.
//   node tools/bench/front_end_startup.mjs [build folder] [runs] [other game-varnok ...]
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import { constants, brotliCompressSync } from "node:zlib";

const repo = resolve(import.meta.dirname, "../..");
const build = resolve(repo, process.argv[2] ?? "build");
const runs = Number(process.argv[3] ?? 10);
const programs = [join(build, "game-varnok"), ...process.argv.slice(4).map((path) => resolve(path))];

function filesUnder(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

function bundleSizes() {
  const dist = join(repo, "dist");
  return filesUnder(dist).map((path) => {
    const raw = readFileSync(path);
    const brotli = brotliCompressSync(raw, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 22 },
    });
    return { file: `/${relative(dist, path)}`, raw: raw.length, brotli: brotli.length };
  });
}

function startDisplay() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  return new Promise((ok, fail) => {
    server.stdio[3].once("data", (chunk) => ok({ display: `:${String(chunk).trim()}`, stop: () => server.kill() }));
    server.once("exit", () => fail(new Error("Xvfb ended before it gave a display")));
  });
}

/** The main script's request and answer as the probe saw them, in ms after the page's time origin. */
function scriptTimes(road, timeOrigin) {
  const entry = (road.resources ?? []).find(([uri]) => /\/assets\/index-[^/]*\.js$/.test(uri));
  return entry ? { scriptRequested: entry[1] - timeOrigin, scriptAnswered: entry[2] - timeOrigin } : {};
}

/** One start with an empty cache folder, so the first screen is the ROM wizard. */
function oneStart(program, display, work) {
  const data = mkdtempSync(join(work, "data-"));
  const env = {
    PATH: process.env.PATH, LANG: "C.UTF-8", DISPLAY: display, HOME: join(work, "home"),
    XDG_RUNTIME_DIR: join(work, "runtime"), XDG_DATA_HOME: data, WEBKIT_DISABLE_COMPOSITING_MODE: "1",
    NO_AT_BRIDGE: "1", GTK_MODULES: join(build, "libvarnok_smoke_probe.so"),
    VARNOK_PROBE_SCRIPT: join(repo, "tools/bench/first_screen.js"),
    VARNOK_PROBE_EARLY_SCRIPT: join(repo, "tools/bench/startup_marks.js"),
  };
  return new Promise((ok, fail) => {
    const startedAt = Date.now();
    const started = performance.now();
    const child = spawn(program, [], { env, stdio: ["ignore", "pipe", "ignore"] });
    let drawnAfter;
    let output = "";
    child.stdout.on("data", (chunk) => {
      output += chunk;
      if (drawnAfter === undefined && output.includes("ROAD ")) drawnAfter = performance.now() - started;
    });
    child.once("exit", () => {
      const line = /^ROAD (.*)$/m.exec(output);
      const road = line ? JSON.parse(line[1]) : {};
      const seen = road.page ?? {};
      if (drawnAfter === undefined || seen.drawn !== true) {
        fail(new Error(`no first screen: ${output}`));
        return;
      }
      const milestones = { ...seen.milestones, ...scriptTimes(road, seen.timeOrigin) };
      ok({ total: drawnAfter, toPage: seen.timeOrigin - startedAt, inPage: milestones.drawn, milestones, mainBytes: seen.mainBytes });
    });
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function figure(times) {
  const known = times.filter((t) => Number.isFinite(t));
  if (known.length === 0) return "not seen".padStart(28);
  const [low, high] = [Math.min(...known), Math.max(...known)];
  return `${median(known).toFixed(0).padStart(5)} ms  (${low.toFixed(0)}–${high.toFixed(0)})`.padEnd(28);
}

// Stages of the page's start, each between two milestones (ms after navigation). The shell call
// is made from an effect once the first screen is committed; it overlaps the drawing.
const stages = [
  ["page answered", undefined, "pageAnswered"],
  ["main script fetched (with decompression)", "scriptRequested", "scriptAnswered"],
  ["main script parsed and compiled", "scriptAnswered", "scriptEvaluates"],
  ["modules evaluated", "scriptEvaluates", "scriptEvaluated"],
  ["first render committed", "scriptEvaluated", "rootFilled"],
  ["first frame drawn after the wizard", "wizardInDocument", "drawn"],
  ["first shell call (cache state), round trip", "cacheStateAsked", "cacheStateAnswered"],
];

const milestoneNames = [
  "pageAnswered", "scriptRequested", "scriptAnswered", "scriptEvaluates", "scriptEvaluated", "rootFilled",
  "wizardInDocument", "firstContentfulPaint", "cacheStateAsked", "cacheStateAnswered", "drawn",
];

function report(results) {
  const header = (label) => label.padEnd(46) + programs.map((_, i) => `program ${i + 1}`.padEnd(28)).join("");
  const row = (label, pick) => label.padEnd(46) + results.map((starts) => figure(starts.map(pick))).join("");
  programs.forEach((program, i) => console.log(`program ${i + 1}: ${program}`));
  console.log(`over ${runs} runs each (median, min–max):`);
  console.log(header(""));
  console.log(row("process start to the first drawn screen", (s) => s.total));
  console.log(row("process start to the page's navigation", (s) => s.toPage));
  console.log(row("navigation to the first drawn screen", (s) => s.inPage));
  console.log(
    "main script, raw bytes".padEnd(46) + results.map((starts) => String(starts[0].mainBytes).padStart(8).padEnd(28)).join(""),
  );
  console.log("\nwhere navigation to the first drawn screen goes:");
  for (const [label, from, to] of stages) {
    console.log(row(`  ${label}`, (s) => s.milestones[to] - (from ? s.milestones[from] : 0)));
  }
  console.log("\nmilestones, ms after navigation:");
  for (const name of milestoneNames) console.log(row(`  ${name}`, (s) => s.milestones[name]));
}

const work = mkdtempSync(join(tmpdir(), "varnok-startup-"));
mkdirSync(join(work, "home"));
mkdirSync(join(work, "runtime"), { mode: 0o700 });
writeFileSync(join(work, "home/.asoundrc"), "pcm.!default { type null }\n");
const { display, stop } = await startDisplay();
try {
  console.log("embedded file                          raw bytes   brotli bytes");
  for (const { file, raw, brotli } of bundleSizes()) {
    console.log(`${file.padEnd(38)} ${String(raw).padStart(9)}   ${String(brotli).padStart(12)}`);
  }
  for (const program of programs) await oneStart(program, display, work); // warms the page cache
  const results = programs.map(() => []);
  for (let i = 0; i < runs; i++) {
    for (const [p, program] of programs.entries()) results[p].push(await oneStart(program, display, work));
  }
  report(results);
} finally {
  stop();
  // WebKit's helper processes may still be writing their storage for a moment after the program.
  rmSync(work, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
}
