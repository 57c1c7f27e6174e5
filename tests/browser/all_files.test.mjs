// "Harvexa: Download All Files" from the page's real context menu: the picker lists exactly
// the page's links of the chosen types, in page order, and Enter downloads them, byte for
// byte, with the page as referer.

import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { TestWorld, control, kLinkListId, kNoticeTitle, kPickerTitle } from "./support.mjs";

function sized(rows) {
  return (window) => {
    const list = control(window, kLinkListId);
    if (list?.rowCount !== rows) return false;
    return list.rows.every((row) => !["", "Please wait...", "Checking..."].includes(row.cells[1] ?? ""));
  };
}

test("all files of a page through the context menu", { timeout: 120000 }, async () => {
  const world = await TestWorld.create("all-files");
  try {
    const bodies = { archive: randomBytes(70000), setup: randomBytes(3000), photo: randomBytes(12345) };
    const other = await world.serve({ "/other/photo.jpg": { type: "image/jpeg", body: bodies.photo } });
    const html = `<html><body><h1 id="title">Files</h1>
      <a href="files/archive.zip">relative</a>
      <a href="notes.txt">filtered: text</a>
      <a href="/root/setup.exe">root-relative</a>
      <a name="anchor-without-href">no href</a>
      <a href="page.html#top">filtered: page</a>
      <a href="${other.origin}/other/photo.jpg">absolute, other origin</a>
      </body></html>`;
    const site = await world.serve({
      "/site/index.html": { type: "text/html", body: html },
      "/site/files/archive.zip": { type: "application/zip", body: bodies.archive },
      "/root/setup.exe": { type: "application/octet-stream", body: bodies.setup },
    });
    const pageUrl = `${site.origin}/site/index.html`;
    await world.setSetting("Browse Dir", "REG_SZ", `${world.downloads}/`);
    await world.setSetting("SF Action", "REG_DWORD", "0");
    await world.registerModule();
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(pageUrl);
    await world.waitForOffer("Harvexa: Download All Files");

    await world.rightClick(page, page.locator("#title"), { x: 20, y: 10 });
    await world.keys("h");

    const expected = [`${site.origin}/site/files/archive.zip`, `${site.origin}/root/setup.exe`, `${other.origin}/other/photo.jpg`];
    const picker = await world.waitForWindow(kPickerTitle, "every row has its size", sized(expected.length));
    const rows = control(picker, kLinkListId).rows;
    assert.deepEqual(rows.map((row) => row.cells[0]), expected);
    assert.ok(rows.every((row) => row.checked), "every row is ticked");

    await world.keysTo(kPickerTitle, "Return");
    await world.waitForWindow(kNoticeTitle, "it is shown");
    await world.keysTo(kNoticeTitle, "Return");
    await world.waitUntilEnded("Harvexa");

    const saved = (name) => fs.readFileSync(path.join(world.downloads, name));
    assert.ok(saved("archive.zip").equals(bodies.archive));
    assert.ok(saved("setup.exe").equals(bodies.setup));
    assert.ok(saved("photo.jpg").equals(bodies.photo));
    const downloads = [...site.requests, ...other.requests].filter((request) => !request.url.endsWith("index.html"));
    assert.ok(downloads.length >= 3);
    for (const request of downloads) assert.equal(request.referer, pageUrl, `referer of ${request.url}`);
  } finally {
    await world.cleanup();
  }
});
