// Two browser windows, each with its bar in a host of its own, follow one job; a second
// picker's files appended to it show in both; an option changed in a bar is used by the
// next job, whose failure every bar tells once.

import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { TestWorld, control, kPickerTitle, waitFor } from "./support.mjs";
import { openBarFromToolbar, prepareBarWorld, serveSlowly, waitForBarText } from "./side_bar_support.mjs";

// From the page's real context menu; the page first gets the focus back from a bar.
async function downloadAllFiles(world, page, rows = 1) {
  await page.bringToFront();
  await world.rightClick(page, page.locator("#title"), { x: 20, y: 10 });
  await world.keys("h");
  await world.waitForWindow(kPickerTitle, "it lists the files", (w) => control(w, 1001)?.rowCount === rows);
  await world.keysTo(kPickerTitle, "Return");
}

const pageOf = (...names) => ({
  type: "text/html",
  body: `<html><body><h1 id="title">Files</h1>${names.map((name) => `<a href="files/${name}">${name}</a>`).join(" ")}</body></html>`,
  fast: true,
});

test("every bar mirrors the job and an option from a bar reaches the next job", { timeout: 200000 }, async () => {
  const world = await TestWorld.create("side-bar-windows");
  try {
    const bodies = { "long.zip": randomBytes(800000), "appended.zip": randomBytes(100000), "later.zip": randomBytes(5000) };
    const files = { "/one.html": pageOf("long.zip"), "/two.html": pageOf("appended.zip"), "/three.html": pageOf("later.zip", "missing.zip") };
    for (const [name, body] of Object.entries(bodies)) files[`/files/${name}`] = { type: "application/zip", body };
    // Only the site has missing.zip: the picker's size query asks the site itself, so the row
    // stays ticked however fast the query is, and the job, sent through the proxy, fails on it.
    files["/files/missing.zip"] = { type: "application/zip", body: randomBytes(1000) };
    const site = await serveSlowly(world, files);
    const proxyFiles = { ...files };
    delete proxyFiles["/files/missing.zip"];
    // Serves the other files to requests sent to it as a proxy.
    const proxy = await serveSlowly(world, proxyFiles, { slice: 65536, everyMs: 1 });
    await world.setSetting("Browse Dir", "REG_SZ", `${world.downloads}/`);
    await world.setSetting("SF Action", "REG_DWORD", "0");
    await prepareBarWorld(world);
    const browser = await world.launchBrowser();
    const first = browser.pages()[0] ?? (await browser.newPage());
    await first.goto(`${site.origin}/one.html`);
    const firstBar = await openBarFromToolbar(world, first);

    const worker = await world.extensionWorker();
    const opened = browser.waitForEvent("page");
    await worker.evaluate((url) => chrome.windows.create({ url, left: 60, top: 80, width: 1200, height: 900, focused: true }),
      `${site.origin}/one.html`);
    const second = await opened;
    await second.waitForLoadState();
    const secondBar = await openBarFromToolbar(world, second);
    const bars = [firstBar, secondBar];

    await downloadAllFiles(world, second);
    for (const bar of bars) {
      await waitForBarText(bar, "headline", (text) => text === "Downloading file 1 of 1", "follows the job");
      await waitForBarText(bar, "current", (text) => text.includes("long.zip"), "names its file");
    }

    await second.goto(`${site.origin}/two.html`);
    await downloadAllFiles(world, second);
    for (const bar of bars) {
      await waitForBarText(bar, "headline", (text) => text === "Downloading file 1 of 2", "counts the appended file");
    }

    await firstBar.click("#abort");
    await world.waitUntilEnded("Harvexa", 60000);
    for (const bar of bars) await waitForBarText(bar, "headline", (text) => text === "Ready", "idle after the job");

    await secondBar.choose("#proxy-type", "2");
    await secondBar.fill("#proxy-name", "127.0.0.1");
    await secondBar.fill("#proxy-port", String(proxy.port));
    assert.equal(await secondBar.evaluate("document.querySelector('#proxy-port').validity.valid"), true);
    await second.goto(`${site.origin}/three.html`);
    await downloadAllFiles(world, second, 2);
    await waitFor("the next job done", () => fs.existsSync(path.join(world.downloads, "later.zip")) &&
      fs.statSync(path.join(world.downloads, "later.zip")).size === bodies["later.zip"].length, 30000);
    assert.ok(proxy.requests.some((r) => r.url === `${site.origin}/files/later.zip`), "the next job went through the proxy");
    assert.ok(fs.readFileSync(path.join(world.downloads, "later.zip")).equals(bodies["later.zip"]));
    // The missing file failed: every bar tells so, and gives the control its flag back.
    for (const bar of bars) {
      await waitFor("the failure told", () => bar.shown("failure"), 30000);
      assert.equal(await bar.evaluate("document.activeElement.id"), "failure-dismiss");
      await bar.click("#failure-dismiss");
      assert.equal(await bar.shown("failure"), false);
    }
  } finally {
    await world.cleanup();
  }
});
