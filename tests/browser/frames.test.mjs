// "Download All Files" on a page with frames: the page's links, then those of the frame of the
// same origin; a frame of another origin cannot be read from the page and gives none. Chosen
// inside a frame, the entry takes that frame's links only.

import assert from "node:assert/strict";
import { test } from "node:test";

import { TestWorld, control, kLinkListId, kPickerTitle } from "./support.mjs";

test("all files of a page and its frames", { timeout: 120000 }, async () => {
  const world = await TestWorld.create("frames");
  try {
    const other = await world.serve({
      "/foreign.html": { type: "text/html", body: '<html><body><a href="foreign.zip">foreign</a></body></html>' },
    });
    const site = await world.serve({
      "/index.html": { type: "text/html", body: `<html><body><h1 id="title">Frames</h1><a href="top.zip">top</a>
        <iframe id="own" src="/inner/own.html" width="500" height="150"></iframe>
        <iframe src="${other.origin}/foreign.html" width="500" height="150"></iframe>
        <a href="last.exe">last</a></body></html>` },
      "/inner/own.html": { type: "text/html", body: '<html><body><p id="text">Own frame</p><a href="own.mp3">own</a></body></html>' },
    });
    await world.registerModule();
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/index.html`);
    await world.waitForOffer("Harvexa: Download All Files");
    const rowsOfPicker = async (count) => {
      const picker = await world.waitForWindow(kPickerTitle, `${count} rows`, (w) => control(w, kLinkListId)?.rowCount === count);
      const rows = control(picker, kLinkListId).rows.map((row) => row.cells[0]);
      await world.keysTo(kPickerTitle, "Escape");
      await world.waitUntilEnded("Harvexa");
      return rows;
    };

    await world.rightClick(page, page.locator("#title"), { x: 20, y: 10 });
    await world.keys("h");
    assert.deepEqual(await rowsOfPicker(3), [`${site.origin}/top.zip`, `${site.origin}/last.exe`, `${site.origin}/inner/own.mp3`]);

    await world.rightClick(page, page.frame({ url: /own\.html$/ }).locator("#text"), { x: 10, y: 8 });
    await world.keys("h");
    assert.deepEqual(await rowsOfPicker(1), [`${site.origin}/inner/own.mp3`]);
  } finally {
    await world.cleanup();
  }
});
