// From the toolbar button "Download" to a shown picker: a page of N links (all of a default
// file type) in front, the extension's pinned action clicked under an Xvfb of its own, and
// the time until the picker window is visible with all N rows: the host starts Harvexa, which
// asks the browser for the window in front and reads its page through the hosts. The picker
// is seen through the widget probe, which looks ten times a second, so figures are good to
// about 0.1 s.
//
//   node bench/browser/button_to_picker.mjs [BUILD_DIR] [COUNT...]   (build/release, 100 10000 100000)
//
// Needs the programs of BUILD_DIR built and tests/browser/node_modules (npm ci there).

import { pageOf, report } from "./bench_support.mjs";

const { TestWorld, control, kLinkListId, kPickerTitle, waitFor } = await import("../../tests/browser/support.mjs");
const { focusBrowser, kStarts, prepareGrabWorld, waitForAnnouncedHost } = await import(
  "../../tests/browser/page_grab_support.mjs"
);

async function measure(count) {
  const world = await TestWorld.create("bench");
  try {
    const site = await world.serve({ "/page.html": { type: "text/html", body: pageOf(count) } });
    await prepareGrabWorld(world);
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/page.html`);
    await waitForAnnouncedHost(world);
    const worker = await world.extensionWorker();
    await waitFor("the Download button offered", () => worker.evaluate(() => chrome.action.isEnabled()));
    await focusBrowser(world);
    const clicked = performance.now();
    await kStarts.button(world);
    await world.waitForWindow(kPickerTitle, "all rows", (w) => control(w, kLinkListId)?.rowCount === count, 300000);
    return (performance.now() - clicked) / 1000;
  } finally {
    await world.cleanup();
  }
}

await report("toolbar button clicked -> picker shown", measure);
