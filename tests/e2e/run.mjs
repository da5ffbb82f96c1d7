// Runs the browser end-to-end suites with node's test runner.
import { spawnSync } from "node:child_process";
import { readdirSync } from "node:fs";

const dir = import.meta.dirname;
const suites = readdirSync(dir).filter((f) => f.endsWith(".test.mjs")).map((f) => `${dir}/${f}`);
// The native build folder (for the sample-set tools), as `make test` passes it.
const env = { ...process.env, VARNOK_BUILD_DIR: process.argv[2] ?? process.env.VARNOK_BUILD_DIR ?? "build" };
const run = spawnSync(process.execPath, ["--test", "--test-concurrency=1", ...suites], { stdio: "inherit", env });
process.exit(run.status ?? 1);
