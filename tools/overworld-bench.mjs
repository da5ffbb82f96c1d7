// Overworld benchmark in headless chromium over a real bake of the sample set:
//   node tools/overworld-bench.mjs
// - frame time of the scene at 1280 × 720 with 0, 50 and 200 other players walking (median and
//   95th percentile, their ratio to the empty map, and the page's script time per frame), and the
//   empty scene on the smallest and the largest map (per-frame work must not grow with the tiles);
// - composeMapLayers on the largest map of the embedded descriptors;
// - the production main script with the overworld (and so the framework) in it, raw and Brotli.
// Needs the native build (VARNOK_BUILD_DIR, default build/) for the sample tools.
import { readdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { brotliCompressSync } from "node:zlib";
import { build } from "vite";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { launchBrowser } from "../tests/e2e/browser.mjs";
import { openOverworldHarness, scratchFolder, worldPlayer } from "../tests/e2e/overworld/support.mjs";
import descriptors from "../web/data/generated/goldenMapDescriptors.json" with { type: "json" };

const repo = resolve(import.meta.dirname, "..");
const frames = 300;
const originalMainScriptBytes = 2_820_140;

function crowd(count, bundle, phase) {
  const players = [];
  for (let i = 0; i < count; i += 1) {
    const x = 1 + ((i * 7) % Math.max(1, bundle.width - 3)) + (phase % 2);
    const y = 1 + ((i * 5) % Math.max(1, bundle.height - 2));
    players.push(
      worldPlayer(`p${i}`, {
        name: `玩家${i}`,
        avatarPreset: i % 2 ? "ivra_female" : "kesh_male",
        x,
        y,
        facing: phase % 2 ? "right" : "left",
        stepSeq: phase,
        leadSpeciesId: i % 3 === 0 ? 1 + (i % 493) : 0,
        followerVisible: i % 3 === 0,
        followerX: x - 1,
        followerY: y,
      }),
    );
  }
  return players;
}

/** Seconds of script the page has run so far. */
async function scriptSeconds(cdp) {
  const { metrics } = await cdp.send("Performance.getMetrics");
  return metrics.find((m) => m.name === "ScriptDuration")?.value ?? 0;
}

async function frameTimes(page, cdp, bundle, others) {
  const local = worldPlayer("local", { name: "本机", x: Math.floor(bundle.width / 2), y: Math.floor(bundle.height / 2) });
  const show = (phase) =>
    page.evaluate(
      ({ bundle, players }) =>
        window.overworldHarness.render({
          snapshot: { sessionId: "local", mapId: bundle.mapId, mapBundle: bundle, players, localPlayer: players[0] },
        }),
      { bundle, players: [local, ...crowd(others, bundle, phase)] },
    );
  await show(0);
  await page.waitForTimeout(1500);
  // the others take one step every 240 ms while the frames are counted
  let phase = 0;
  const walker = setInterval(() => void show((phase += 1)), 240);
  const before = await scriptSeconds(cdp);
  const result = await page.evaluate((n) => window.overworldHarness.frameTimes(n), frames);
  const after = await scriptSeconds(cdp);
  clearInterval(walker);
  return { ...result, scriptPerFrame: ((after - before) * 1000) / frames };
}

async function mainScriptSizes(outDir) {
  // the root component does not place the overworld yet: export it from the entry so it is bundled
  const withOverworld = {
    name: "main-with-overworld",
    transform(code, id) {
      if (id.endsWith("/web/main.tsx")) return `${code}\nexport { OverworldCanvas } from "./overworld/OverworldCanvas";\n`;
    },
  };
  await build({
    configFile: false,
    root: join(repo, "web"),
    base: "/",
    logLevel: "error",
    publicDir: false,
    plugins: [react(), tailwindcss(), withOverworld],
    build: { outDir, emptyOutDir: true, assetsInlineLimit: 0, modulePreload: false },
  });
  const assets = join(outDir, "assets");
  const main = readdirSync(assets).find((f) => /^index-.*\.js$/.test(f));
  const bytes = readFileSync(join(assets, main));
  return { raw: bytes.length, brotli: brotliCompressSync(bytes).length };
}

const scratch = scratchFolder("overworld-bench");
const browser = await launchBrowser(["--disable-gpu-vsync", "--disable-frame-rate-limit"]);
try {
  const harness = await openOverworldHarness(browser, scratch.folder);
  const page = harness.page;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Performance.enable");
  const bundleOf = (mapId) => page.evaluate((id) => window.overworldHarness.bundle(id), mapId);
  const byArea = [...descriptors].sort((a, b) => a.width * a.height - b.width * b.height);
  const smallest = await bundleOf(byArea[0].mapId);
  const largest = await bundleOf(byArea[byArea.length - 1].mapId);
  const town = await bundleOf("MAP_CORVIN_TOWN");

  const renderer = await page.evaluate(async () => {
    window.overworldHarness.render({ snapshot: null });
    await new Promise((r) => setTimeout(r, 500));
    return window.overworldHarness.rendererKind();
  });
  console.log(`renderer: ${renderer}; ${frames} frames per figure, uncapped frame rate`);
  const base = await frameTimes(page, cdp, town, 0);
  for (const count of [0, 50, 200]) {
    const t = count === 0 ? base : await frameTimes(page, cdp, town, count);
    console.log(
      `MAP_CORVIN_TOWN, ${String(count).padStart(3)} others: median ${t.median.toFixed(2)} ms, p95 ${t.p95.toFixed(2)} ms` +
        ` (× ${(t.median / base.median).toFixed(2)} median, × ${(t.p95 / base.p95).toFixed(2)} p95);` +
        ` script ${t.scriptPerFrame.toFixed(2)} ms per frame`,
    );
  }
  for (const bundle of [smallest, largest]) {
    const t = await frameTimes(page, cdp, bundle, 0);
    console.log(
      `${bundle.mapId} (${bundle.width} × ${bundle.height}), empty: median ${t.median.toFixed(2)} ms, p95 ${t.p95.toFixed(2)} ms;` +
        ` script ${t.scriptPerFrame.toFixed(2)} ms per frame`,
    );
  }
  const compose = await page.evaluate((b) => window.overworldHarness.composeTime(b, 21), largest);
  console.log(`composeMapLayers ${largest.mapId} (${largest.width} × ${largest.height}): median ${compose.toFixed(2)} ms`);
  await harness.close();

  const sizes = await mainScriptSizes(join(scratch.folder, "dist"));
  console.log(
    `main script with the overworld: ${sizes.raw} bytes raw (${((sizes.raw / originalMainScriptBytes) * 100).toFixed(1)} % of ${originalMainScriptBytes}), ${sizes.brotli} bytes Brotli`,
  );
} finally {
  await browser.close();
  scratch.remove();
}
