import { test } from "node:test";
import assert from "node:assert/strict";
import { servedBrowser } from "./browser.mjs";

const suite = servedBrowser();

test("the page mounts the front end in a plain browser", async () => {
  const page = await suite.browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(suite.server.url);
  await page.waitForFunction(() => document.getElementById("root")?.childElementCount > 0);
  assert.equal(await page.title(), "game-varnok Client");
  assert.equal(await page.getAttribute("html", "lang"), "zh-CN");
  assert.deepEqual(errors, []);
  await page.close();
});
