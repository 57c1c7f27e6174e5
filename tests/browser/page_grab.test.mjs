// The grab of the browser window in front, started by the toolbar button "Download" and by
// starting Harvexa by hand while the browser is in front: a highlighted area gives its own
// links, else every readable frame's, with pages on two loopback ports so that frames of
// another origin are real.

import assert from "node:assert/strict";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

import { TestWorld, kNoticeTitle, kPickerTitle, waitFor } from "./support.mjs";
import {
  focusBrowser,
  focusDesktop,
  kFramesWarningStart,
  kMessageTitle,
  kNoHighlightedLinks,
  kNoPageLinks,
  kStarts,
  pickerWithRows,
  prepareGrabWorld,
  rowUrls,
  waitForAnnouncedHost,
  waitForMessage,
} from "./page_grab_support.mjs";
import { serveSlowly } from "./side_bar_support.mjs";

const html = (title, body) => ({ type: "text/html", body: `<html><head><title>${title}</title></head>${body}</html>` });

// Highlights the contents of the element with this id in `frame`.
async function select(frame, id) {
  await frame.evaluate((elementId) => {
    const range = document.createRange();
    range.selectNodeContents(document.getElementById(elementId));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  }, id);
}

function sites(a, b) {
  const files = {
    "/selection.html": html("Selection", `<body><p id="chosen">Get <a href="files/one.zip">one</a> and
      <a href="/two.exe">two</a>.</p><p><a href="other.zip">not highlighted</a></p></body>`),
    "/plain.html": html("Plain", `<body><p id="chosen">Only words here.</p><p><a href="page.zip">page link</a></p></body>`),
    "/iframe.html": html("Iframe", `<body><p id="main">Main text <a href="main.zip">main</a></p>
      <iframe src="/inner/frame.html" width="600" height="200"></iframe></body>`),
    "/inner/frame.html": html("Inner", `<body><p id="chosen">In the frame: <a href="in.zip">in</a></p></body>`),
    "/set/frames.html": html("Frame folder", `<frameset cols="50%,*"><frame src="/pages/left.html"><frame src="/pages/right.html"></frameset>`),
    "/pages/left.html": html("Left", `<head><base href="/files/"></head><body><p id="chosen"><a href="x.zip">x</a>
      <a href="sub/y.zip">y</a></p></body>`),
    "/pages/right.html": html("Right", `<body><a href="right.zip">right</a></body>`),
    "/duplicates.html": html("Duplicates", `<body><a href="same.zip">1</a> <a href="same.zip">2</a> <a href="/same.zip">3</a>
      <a href="other.zip">4</a></body>`),
    "/three.html": html("Three frames", `<frameset cols="33%,33%,*"><frame src="/first.html">
      <frame src="${b}/second.html"><frame src="/third.html"></frameset>`),
    "/first.html": html("First", `<body><a href="first.zip">first</a></body>`),
    "/third.html": html("Third", `<body><a href="third.zip">third</a></body>`),
    "/map.html": html("Map", `<body><img src="none.png" usemap="#m" width="100" height="100"><map name="m">
      <area shape="rect" coords="0,0,50,50" href="area1.zip"><area shape="rect" coords="50,50,100,100" href="area2.zip">
      </map></body>`),
    "/doc.pdf": { type: "application/pdf", body: "%PDF-1.1\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n" },
  };
  return files;
}

// Each case: the page to show, what to highlight (frame URL pattern and element id), and what
// the grab gives: rows, or the box it shows.
function cases(a, b, folder) {
  return [
    { name: "a highlighted area with two anchors", url: `${a}/selection.html`,
      select: { id: "chosen" }, rows: [`${a}/files/one.zip`, `${a}/two.exe`],
      referers: { "/files/one.zip": `${a}/selection.html`, "/two.exe": `${a}/selection.html` } },
    { name: "a highlighted area without anchors", url: `${a}/plain.html`,
      select: { id: "chosen" }, message: kNoHighlightedLinks },
    { name: "a highlighted area inside an iframe", url: `${a}/iframe.html`,
      select: { frame: /inner\/frame\.html$/, id: "chosen" }, rows: [`${a}/inner/in.zip`] },
    { name: "the main text of a page with an iframe is not examined", url: `${a}/iframe.html`,
      select: { id: "main" }, rows: [`${a}/main.zip`, `${a}/inner/in.zip`] },
    { name: "a frame page in another folder, with a base element", url: `${a}/set/frames.html`,
      select: { frame: /left\.html$/, id: "chosen" }, rows: [`${a}/files/x.zip`, `${a}/files/sub/y.zip`],
      referers: { "/files/x.zip": `${a}/pages/left.html` } },
    { name: "two links to one URL", url: `${a}/duplicates.html`,
      rows: [`${a}/same.zip`, `${a}/other.zip`] },
    { name: "a frameset whose second frame is of another origin", url: `${a}/three.html`,
      warning: true, rows: [`${a}/first.zip`], referers: { "/first.zip": `${a}/first.html` } },
    { name: "image-map areas only", url: `${a}/map.html`, message: kNoPageLinks },
    { name: "a PDF", url: `${a}/doc.pdf`, message: kNoPageLinks },
    { name: "a folder view", url: folder, message: kNoPageLinks },
    { name: "the desktop in front", url: `${a}/duplicates.html`, desktop: true, message: kNoPageLinks },
  ];
}

async function endHarvexa(world) {
  for (const pid of world.markedProcesses()) {
    if (world.programOf(pid) === "Harvexa") process.kill(pid, "SIGKILL");
  }
  await world.waitUntilEnded("Harvexa");
}

// The size query asks for each row with the row's referer.
function refererWaiter(requests, referers) {
  return waitFor("the rows' referers", () =>
    Object.entries(referers).every(([url, referer]) => requests.some((r) => r.url === url && r.referer === referer)),
  );
}

async function runCase(world, page, requests, start, c) {
  await page.goto(c.url);
  if (c.select) await select(c.select.frame ? page.frame({ url: c.select.frame }) : page.mainFrame(), c.select.id);
  if (c.desktop) await focusDesktop(world);
  else await focusBrowser(world);
  await start(world);
  if (c.warning) {
    await waitForMessage(world, kFramesWarningStart);
    await world.keysTo(kMessageTitle, "Return");
  }
  if (c.message) {
    await waitForMessage(world, c.message);
    await world.keysTo(kMessageTitle, "Return");
  } else {
    const picker = await pickerWithRows(world, c.rows.length);
    assert.deepEqual(rowUrls(picker), c.rows);
    if (c.referers) await refererWaiter(requests, c.referers);
    await world.keysTo(kPickerTitle, "Escape");
  }
  await world.waitUntilEnded("Harvexa");
  // Nothing else was shown after the one box: the no-links box never follows a selection's.
  assert.deepEqual(world.probeWindows().filter((w) => w.visible !== false), []);
}

for (const [how, start] of Object.entries(kStarts)) {
  test(`the page in front, started by ${how}`, { timeout: 280000 }, async (t) => {
    const world = await TestWorld.create(`grab-${how}`);
    try {
      const other = await world.serve({ "/second.html": html("Second", `<body><a href="second.zip">second</a></body>`) });
      const placeholder = {};
      const site = await world.serve(placeholder);
      Object.assign(placeholder, sites(site.origin, other.origin));
      await prepareGrabWorld(world);
      const browser = await world.launchBrowser();
      const page = browser.pages()[0] ?? (await browser.newPage());
      await waitForAnnouncedHost(world);
      const worker = await world.extensionWorker();
      await waitFor("the Download button offered", () => worker.evaluate(() => chrome.action.isEnabled()));
      for (const c of cases(site.origin, other.origin, pathToFileURL(world.dir).href + "/")) {
        // A click on the browser's button always has the browser in front.
        if (c.desktop && start === kStarts.button) continue;
        await t.test(c.name, async () => {
          try {
            await runCase(world, page, site.requests, start, c);
          } finally {
            // A case that failed leaves no window behind for the next one to find.
            await endHarvexa(world);
          }
        });
      }
    } finally {
      await world.cleanup();
    }
  });
}

// After "Download Selected" the side bar opens in the window that was read and follows the
// job. The picker asks for it without a user's gesture, so the bar page comes in a small
// window of its own.
test("the side bar after Download Selected", { timeout: 120000 }, async () => {
  const world = await TestWorld.create("grab-bar");
  try {
    // Sent slowly enough for the bar to be seen following it.
    const site = await serveSlowly(world, {
      "/page.html": { ...html("Bar", `<body><a href="file.zip">file</a></body>`), fast: true },
      "/file.zip": { type: "application/zip", body: Buffer.alloc(160 * 1024, "z") },
    });
    await world.setSetting("Browse Dir", "REG_SZ", `${world.downloads}/`);
    await world.setSetting("SF Action", "REG_DWORD", "0");
    await prepareGrabWorld(world);
    await world.registerModule("register", "HarvexaBar.so");
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await waitForAnnouncedHost(world);
    await page.goto(`${site.origin}/page.html`);
    await focusBrowser(world);
    await kStarts.program(world);
    await pickerWithRows(world, 1);
    await world.keysTo(kPickerTitle, "Return");
    const worker = await world.extensionWorker();
    const barWindows = () =>
      worker.evaluate(async () =>
        (await chrome.windows.getAll({ populate: true }))
          .filter((w) => w.tabs.some((tab) => (tab.url || tab.pendingUrl || "").endsWith("/HarvexaBar.htm")))
          .map((w) => w.type),
      );
    await waitFor("the bar page's window", async () => (await barWindows()).length > 0);
    assert.deepEqual(await barWindows(), ["popup"]);
    const bar = await waitFor("the bar page", () => browser.pages().find((p) => p.url().endsWith("/HarvexaBar.htm")));
    await waitFor("the bar following the job", async () => (await bar.locator("#headline").textContent()) === "Downloading file 1 of 1");
    assert.match(await bar.locator("#current").textContent(), /file\.zip/);
    assert.equal(await bar.locator("#unavailable").isHidden(), true);
    await world.waitForWindow(kNoticeTitle, "it is shown");
    await world.keysTo(kNoticeTitle, "Return");
    await world.waitUntilEnded("Harvexa");
  } finally {
    await world.cleanup();
  }
});
