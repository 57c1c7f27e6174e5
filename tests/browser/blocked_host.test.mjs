// A job whose host is blocked inside DisplayList (here by the box that says no link passed
// the filter, which waits for the user) holds up no other tab: another tab's menu entry still
// brings up its picker meanwhile.

import assert from "node:assert/strict";
import { test } from "node:test";

import { TestWorld, control, kLinkListId, kPickerTitle } from "./support.mjs";

const kNoLinksBox = "Download Harvexa";
const kNoLinksText = "No links on this page that match selected file type filter criteria";

test("another tab's menu works while a job's host is blocked", { timeout: 120000 }, async () => {
  const world = await TestWorld.create("blocked");
  try {
    const site = await world.serve({
      "/nothing.html": { type: "text/html", body: '<html><body><h1 id="title">No files</h1><a href="notes.txt">notes</a></body></html>' },
      "/files.html": { type: "text/html", body: '<html><body><h1 id="title">Files</h1><a href="a.zip">a</a></body></html>' },
    });
    await world.registerModule();
    const browser = await world.launchBrowser();
    const first = browser.pages()[0] ?? (await browser.newPage());
    await first.goto(`${site.origin}/nothing.html`);
    await world.waitForOffer("Harvexa: Download All Files");
    await world.rightClick(first, first.locator("#title"), { x: 20, y: 10 });
    await world.keys("h");
    const box = await world.waitForWindow(kNoLinksBox, "the no-links box", (w) => w.controls?.some((c) => c.text === kNoLinksText));

    const second = await browser.newPage();
    await second.goto(`${site.origin}/files.html`);
    await second.bringToFront();
    await world.rightClick(second, second.locator("#title"), { x: 20, y: 10 });
    await world.keys("h");
    const picker = await world.waitForWindow(kPickerTitle, "one row", (w) => control(w, kLinkListId)?.rowCount === 1);
    assert.equal(control(picker, kLinkListId).rows[0].cells[0], `${site.origin}/a.zip`);
    assert.ok(world.probeWindows().some((w) => w.pid === box.pid && w.title === kNoLinksBox), "the first job still waits");

    await world.keysTo(kPickerTitle, "Escape");
    await world.keysTo(kNoLinksBox, "Return");
    await world.waitUntilEnded("Harvexa");
  } finally {
    await world.cleanup();
  }
});
