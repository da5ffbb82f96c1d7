import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, serveDist } from "./browser.mjs";

let server;
let browser;

before(async () => {
  server = await serveDist();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test("the page mounts the front end in a plain browser", async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(server.url);
  await page.waitForFunction(() => document.getElementById("root")?.childElementCount > 0);
  assert.equal(await page.title(), "game-varnok Client");
  assert.equal(await page.getAttribute("html", "lang"), "zh-CN");
  assert.deepEqual(errors, []);
  await page.close();
});
