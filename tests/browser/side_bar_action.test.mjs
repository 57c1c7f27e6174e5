// The one toolbar action: its click runs the toolbar button "Download" while that button is
// registered, and opens the bar once only the bar is; the bar stays on the action's menu.

import assert from "node:assert/strict";
import { test } from "node:test";

import { TestWorld, waitFor } from "./support.mjs";
import { focusBrowser, kMessageTitle, kNoPageLinks, kStarts, waitForAnnouncedHost, waitForMessage } from "./page_grab_support.mjs";
import { BarPage, barOffered, prepareBarWorld } from "./side_bar_support.mjs";

const kDownloadButtonKey = "HKLM\\Software\\Microsoft\\Internet Explorer\\Extensions\\{F19245CF-5ADE-49A6-BC15-76E1A81F0A4A}";

async function actionTitle(world) {
  const worker = await world.extensionWorker();
  return worker.evaluate(() => chrome.action.getTitle({}));
}

test("the action's click: Download while it is registered, else the bar", { timeout: 150000 }, async () => {
  const world = await TestWorld.create("side-bar-action");
  try {
    const site = await world.serve({ "/empty.html": { type: "text/html", body: "<html><body><p>No links</p></body></html>" } });
    await prepareBarWorld(world);
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/empty.html`);
    await waitForAnnouncedHost(world);
    await waitFor("the side bar offered", () => barOffered(world));
    await waitFor("the action named Download", async () => (await actionTitle(world)) === "Download");

    // Both registered: the click starts Harvexa, which reads the page, and opens no bar.
    await focusBrowser(world);
    await kStarts.button(world);
    await waitForMessage(world, kNoPageLinks);
    await world.keysTo(kMessageTitle, "Return");
    await world.waitUntilEnded("Harvexa");
    assert.deepEqual(await BarPage.targets(world), [], "no bar opened by the click");

    // The Download button taken away: the click opens the bar, which the menu still offers.
    await world.deleteKey(kDownloadButtonKey);
    await waitFor("the action named by the bar", async () => (await actionTitle(world)) === "Harvexa Bar");
    assert.equal(await barOffered(world), true);
    await kStarts.button(world);
    const [target] = await waitFor("the side panel's bar page", async () => {
      const targets = await BarPage.targets(world);
      return targets.length > 0 && targets;
    });
    const bar = await BarPage.attach(world, target);
    await waitFor("the bar page started", () => bar.evaluate("document.readyState === 'complete' && document.title === 'Download Harvexa Bar'"));
    assert.equal(await bar.text("status"), "No download");
  } finally {
    await world.cleanup();
  }
});
