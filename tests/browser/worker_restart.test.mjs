// The browser stops an idle extension worker (and with it the host that watched the entries)
// but keeps its menu; the click on an entry then starts a new worker, which must still run
// the entry, before its own watching host has told it anything.

import assert from "node:assert/strict";
import { test } from "node:test";

import { TestWorld, control, kLinkListId, kPickerTitle } from "./support.mjs";

test("an entry chosen while the worker is stopped still runs", { timeout: 120000 }, async () => {
  const world = await TestWorld.create("worker-restart");
  try {
    const site = await world.serve({ "/files.html": { type: "text/html", body: '<html><body><h1 id="title">Files</h1><a href="a.zip">a</a></body></html>' } });
    await world.registerModule();
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/files.html`);
    await world.waitForOffer("Harvexa: Download All Files");
    const devtools = await browser.newCDPSession(page);
    await devtools.send("ServiceWorker.enable");
    await devtools.send("ServiceWorker.stopAllWorkers");
    await world.waitUntilEnded("HarvexaHost");

    await world.rightClick(page, page.locator("#title"), { x: 20, y: 10 });
    await world.keys("h");
    const picker = await world.waitForWindow(kPickerTitle, "one row", (w) => control(w, kLinkListId)?.rowCount === 1);
    assert.equal(control(picker, kLinkListId).rows[0].cells[0], `${site.origin}/a.zip`);
    await world.keysTo(kPickerTitle, "Escape");
    await world.waitUntilEnded("Harvexa");
  } finally {
    await world.cleanup();
  }
});
