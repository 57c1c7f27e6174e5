// "Harvexa: Download Highlighted Files" over a selection inside an iframe: the picker gets the
// links of that selection only, not those of the frame around it nor of the top page.

import assert from "node:assert/strict";
import { test } from "node:test";

import { TestWorld, control, kLinkListId, kPickerTitle } from "./support.mjs";

test("highlighted files of a selection inside an iframe", { timeout: 120000 }, async () => {
  const world = await TestWorld.create("highlighted");
  try {
    const frameHtml = `<html><head><base href="/files/"></head><body>
      <p><a href="before.zip">before the selection</a></p>
      <p id="chosen">Chosen: <a href="one.zip">one</a>, <a href="/root/two.exe">two</a>, <a href="skip.txt">filtered</a>
      and <a href="three.mp3">three</a>.</p>
      <p><a href="after.zip">after the selection</a></p></body></html>`;
    const site = await world.serve({
      "/index.html": { type: "text/html", body: `<html><body><p id="top">Top <a href="top.zip">top link</a></p>
        <iframe id="frame" src="/inner/frame.html" width="900" height="300"></iframe></body></html>` },
      "/inner/frame.html": { type: "text/html", body: frameHtml },
    });
    await world.registerModule();
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/index.html`);
    await world.waitForOffer("Harvexa: Download Highlighted Files");

    const frame = page.frame({ url: /frame\.html$/ });
    await frame.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.getElementById("chosen"));
      getSelection().removeAllRanges();
      getSelection().addRange(range);
    });
    // On the selected text: with both entries offered, the browser groups them under the
    // extension's name.
    await world.rightClick(page, frame.locator("#chosen"), { x: 20, y: 8 });
    await world.keys("d", "Right", "Down", "Return");

    const picker = await world.waitForWindow(kPickerTitle, "three rows", (w) => control(w, kLinkListId)?.rowCount === 3);
    assert.deepEqual(control(picker, kLinkListId).rows.map((row) => row.cells[0]), [
      `${site.origin}/files/one.zip`,
      `${site.origin}/root/two.exe`,
      `${site.origin}/files/three.mp3`,
    ]);
    await world.keysTo(kPickerTitle, "Escape");
    await world.waitUntilEnded("Harvexa");
  } finally {
    await world.cleanup();
  }
});
