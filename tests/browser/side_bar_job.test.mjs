// The side bar opened from the toolbar follows a job started from the picker and its
// buttons pause, resume, skip and abort it.

import assert from "node:assert/strict";
import { randomBytes } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

import { TestWorld, control, kPickerTitle, waitFor } from "./support.mjs";
import {
  bytesStayFor,
  downloadedBytes,
  kIdcPause,
  kProgressTitle,
  openBarFromToolbar,
  prepareBarWorld,
  screenshot,
  serveSlowly,
  waitForBarText,
} from "./side_bar_support.mjs";

test("the side bar follows a job and its commands reach it", { timeout: 180000 }, async () => {
  const world = await TestWorld.create("side-bar-job");
  try {
    const names = ["first.zip", "second.zip", "third.zip"];
    const files = {};
    for (const name of names) files[`/files/${name}`] = { type: "application/zip", body: randomBytes(600000) };
    const html = `<html><body><h1 id="title">Files</h1>${names.map((n) => `<a href="files/${n}">${n}</a>`).join(" ")}</body></html>`;
    const site = await serveSlowly(world, { ...files, "/index.html": { type: "text/html", body: html, fast: true } });
    await world.setSetting("Browse Dir", "REG_SZ", `${world.downloads}/`);
    await world.setSetting("SF Action", "REG_DWORD", "0");
    await prepareBarWorld(world);
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/index.html`);

    const bar = await openBarFromToolbar(world, page);
        await waitForBarText(bar, "headline", (text) => text === "Ready", "idle");
    assert.equal(await bar.text("current"), "@your command");
    assert.equal(await bar.text("status"), "No download");
    assert.equal(await bar.text("percent"), "0%");
    await screenshot(bar, "side-bar-idle.png");

    await world.waitForOffer("Harvexa: Download All Files");
    await world.rightClick(page, page.locator("#title"), { x: 20, y: 10 });
    await world.keys("h");
    await world.waitForWindow(kPickerTitle, "it lists the files", (w) => control(w, 1001)?.rowCount === 3);
    await world.keysTo(kPickerTitle, "Return");

    await waitForBarText(bar, "headline", (text) => text === "Downloading file 1 of 3", "follows the job");
    await waitForBarText(bar, "current", (text) => text.includes("first.zip"), "names the first file");
    await waitForBarText(bar, "percent", (text) => /^([1-9]\d?)%$/.test(text), "shows the percent part-way");
    await screenshot(bar, "side-bar-job.png");

    await bar.click("#pause");
    await waitFor("the bar paused", () => bar.shown("paused"));
    assert.equal(await bar.text("pause"), "Resume");
    // The job's report of the pause, unless it came before the command's own text.
    await waitForBarText(bar, "current", (text) => ["first.zip...Paused", "Pausing..."].includes(text), "tells of the pause");
    await world.waitForWindow(kProgressTitle, "its button offers to resume", (w) => control(w, kIdcPause)?.text === "Resume");
    assert.ok(await bytesStayFor(world, 1500), "no bytes flow while paused");

    await bar.click("#pause");
    await waitFor("the bar resumed", async () => !(await bar.shown("paused")));
    await world.waitForWindow(kProgressTitle, "its button offers to pause", (w) => control(w, kIdcPause)?.text === "Pause");
    const resumedAt = downloadedBytes(world);
    await waitFor("bytes flowing again", () => downloadedBytes(world) > resumedAt);

    await bar.click("#skip");
    await waitForBarText(bar, "headline", (text) => text === "Downloading file 2 of 3", "moves to the next file");
    await waitForBarText(bar, "current", (text) => text.includes("second.zip"), "names the second file");

    await bar.click("#abort");
    await waitForBarText(bar, "headline", (text) => ["Aborting...", "Done..."].includes(text), "aborts", 5000);
    await world.waitUntilEnded("Harvexa", 60000);
    await waitForBarText(bar, "headline", (text) => text === "Ready", "idle after the job");
    assert.ok(!fs.existsSync(path.join(world.downloads, "third.zip")), "the third file was never downloaded");
  } finally {
    await world.cleanup();
  }
});
