// Runs the browser end-to-end suites with node's test runner.
import { spawnSync } from "node:child_process";
import { readdirSync } from "node:fs";

const dir = import.meta.dirname;
const suites = readdirSync(dir).filter((f) => f.endsWith(".test.mjs")).map((f) => `${dir}/${f}`);
const run = spawnSync(process.execPath, ["--test", "--test-concurrency=1", ...suites], { stdio: "inherit" });
process.exit(run.status ?? 1);
