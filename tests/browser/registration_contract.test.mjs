// The extension offers exactly what registration wrote: nothing before registration (the
// real menu has no entry), both entries once the module is registered while the browser
// runs, nothing again after unregistration.

import assert from "node:assert/strict";
import { test } from "node:test";

import { TestWorld, kPickerTitle, sleep } from "./support.mjs";

const kAllFiles = "Harvexa: Download All Files";
const kHighlighted = "Harvexa: Download Highlighted Files";

test("entries follow registration", { timeout: 120000 }, async () => {
  const world = await TestWorld.create("contract");
  try {
    const site = await world.serve({ "/": { type: "text/html", body: '<html><body><h1 id="title">Page</h1><a href="a.zip">a</a></body></html>' } });
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/`);
    await world.extensionWorker();
    await sleep(1000);
    assert.equal(await world.offers(kAllFiles), false);
    assert.equal(await world.offers(kHighlighted), false);
    // The real menu: "h" would choose the entry if there were one.
    await world.rightClick(page, page.locator("#title"), { x: 20, y: 10 });
    await world.keys("h");
    await sleep(2000);
    await world.keys("Escape");
    assert.equal(world.probeWindows().some((w) => w.title === kPickerTitle), false, "no picker was started");
    assert.deepEqual(world.markedProcesses().filter((pid) => world.programOf(pid) === "Harvexa"), []);

    await world.registerModule();
    await world.waitForOffer(kAllFiles);
    await world.waitForOffer(kHighlighted);

    await world.registerModule("unregister");
    await world.waitForOffer(kAllFiles, false);
    await world.waitForOffer(kHighlighted, false);
  } finally {
    await world.cleanup();
  }
});
