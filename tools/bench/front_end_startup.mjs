// Front-end figures: the size of each embedded file (raw and Brotli, as the build embeds them) and
// the time from process start to the first screen drawn in the real window, under a virtual X
// display on loopback. Needs a build folder with game-varnok and the desktop probe.
//   node tools/bench/front_end_startup.mjs [build folder] [runs]
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative, resolve } from "node:path";
import { constants, brotliCompressSync } from "node:zlib";

const repo = resolve(import.meta.dirname, "../..");
const build = resolve(repo, process.argv[2] ?? "build");
const runs = Number(process.argv[3] ?? 10);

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

/** One start with an empty cache folder, so the first screen is the ROM wizard. */
function oneStart(display, work) {
  const data = mkdtempSync(join(work, "data-"));
  const env = {
    PATH: process.env.PATH, LANG: "C.UTF-8", DISPLAY: display, HOME: join(work, "home"),
    XDG_RUNTIME_DIR: join(work, "runtime"), XDG_DATA_HOME: data, WEBKIT_DISABLE_COMPOSITING_MODE: "1",
    NO_AT_BRIDGE: "1", GTK_MODULES: join(build, "libvarnok_smoke_probe.so"),
    VARNOK_PROBE_SCRIPT: join(repo, "tools/bench/first_screen.js"),
  };
  return new Promise((ok, fail) => {
    const startedAt = Date.now();
    const started = performance.now();
    const program = spawn(join(build, "game-varnok"), [], { env, stdio: ["ignore", "pipe", "ignore"] });
    let drawnAfter;
    let output = "";
    program.stdout.on("data", (chunk) => {
      output += chunk;
      if (drawnAfter === undefined && output.includes("ROAD ")) drawnAfter = performance.now() - started;
    });
    program.once("exit", () => {
      const page = /^ROAD (.*)$/m.exec(output);
      const seen = page ? JSON.parse(page[1]).page : {};
      if (drawnAfter === undefined || seen.drawn !== true) fail(new Error(`no first screen: ${output}`));
      else ok({ total: drawnAfter, toPage: seen.timeOrigin - startedAt, inPage: seen.drawnAt });
    });
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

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
  await oneStart(display, work);  // warms the page cache
  const starts = [];
  for (let i = 0; i < runs; i++) starts.push(await oneStart(display, work));
  const figure = (key) => {
    const times = starts.map((s) => s[key]);
    return `median ${median(times).toFixed(0)} ms (min ${Math.min(...times).toFixed(0)}, max ${Math.max(...times).toFixed(0)})`;
  };
  console.log(`over ${runs} runs:`);
  console.log(`  process start to the first drawn screen:  ${figure("total")}`);
  console.log(`  process start to the page's navigation:   ${figure("toPage")}`);
  console.log(`  navigation to the first drawn screen:     ${figure("inPage")}`);
} finally {
  stop();
  // WebKit's helper processes may still be writing their storage for a moment after the program.
  rmSync(work, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
}
