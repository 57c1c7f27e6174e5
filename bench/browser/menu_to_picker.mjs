// From the context menu to a shown picker: a page of N links (all of a default file type),
// "Harvexa: Download All Files" chosen in Chromium's real menu under an Xvfb of its own, and
// the time until the picker window is visible with all N rows. The picker is seen through
// the widget probe, which looks ten times a second, so figures are good to about 0.1 s.
//
//   node bench/browser/menu_to_picker.mjs [BUILD_DIR] [COUNT...]   (build/release, 100 10000 100000)
//
// Needs the programs of BUILD_DIR built and tests/browser/node_modules (npm ci there).

import { pageOf, report } from "./bench_support.mjs";

const { TestWorld, control, kLinkListId, kPickerTitle } = await import("../../tests/browser/support.mjs");

async function measure(count) {
  const world = await TestWorld.create("bench");
  try {
    const site = await world.serve({ "/page.html": { type: "text/html", body: pageOf(count) } });
    await world.registerModule();
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/page.html`);
    await world.waitForOffer("Harvexa: Download All Files");
    await world.rightClick(page, page.locator("#title"), { x: 20, y: 10 });
    const chosen = performance.now();
    await world.keys("h");
    await world.waitForWindow(kPickerTitle, "all rows", (w) => control(w, kLinkListId)?.rowCount === count, 300000);
    return (performance.now() - chosen) / 1000;
  } finally {
    await world.cleanup();
  }
}

await report("menu entry chosen -> picker shown", measure);
