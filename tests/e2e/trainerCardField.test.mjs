// The trainer card's favourite field in a real browser, where a number field reads text it cannot
// parse ("1e", "--5") as empty: such text is refused and nothing is sent.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { serveCachedFiles, windowsUserAgent } from "./assetImages.mjs";
import { enterWorldInFakeShell, pointAtStandIn, standInServer, waitFor } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });
const suite = servedBrowser();
const standIn = standInServer();
const control = (command, args) => standIn.server.control(command, args);
const refusal = "展示精灵编号须为 1–649 之间的整数，或留空";

test("favourite text the number field cannot read is refused, not saved as no favourite", async () => {
  await control("reset");
  const context = await suite.browser.newContext({ userAgent: windowsUserAgent, viewport: { width: 1280, height: 800 } });
  await serveCachedFiles(context);
  await pointAtStandIn(context, standIn.server);
  const { page, errors } = await enterWorldInFakeShell(context, suite.server.url);
  const toolbar = page.getByRole("navigation", { name: "大世界工具栏" });
  await toolbar.getByRole("button", { name: "名片 (C)", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "训练家名片", exact: true });
  const species = dialog.getByRole("spinbutton", { name: "展示精灵编号" });
  await waitFor("the card", async () => (await species.inputValue()) === "4");
  await control("reset");

  for (const typed of ["1e", "--5"]) {
    await species.fill("");
    await species.pressSequentially(typed);
    await dialog.getByRole("button", { name: "保存名片", exact: true }).click();
    await dialog.getByRole("alert").getByText(refusal, { exact: true }).waitFor();
    assert.equal(await dialog.getByRole("status").count(), 0);
    await page.screenshot({ path: `${artefacts}/trainer-card-unreadable.png` });
  }
  await page.waitForTimeout(250);
  assert.deepEqual((await control("requests")).filter((r) => r.method === "PATCH"), []);
  // The card still shows the favourite it had.
  await dialog.getByText(/^展示：#004 /).waitFor();
  assert.deepEqual(errors, []);
  await context.close();
});
