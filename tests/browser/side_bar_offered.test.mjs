// The side bar is offered while the side bar module is registered; its page's context menu,
// links and status texts go where the band says.

import assert from "node:assert/strict";
import { test } from "node:test";

import { TestWorld, kExtensionId, waitFor } from "./support.mjs";
import { BarPage, barOffered, openBarFromToolbar } from "./side_bar_support.mjs";

async function panelEnabled(world) {
  const worker = await world.extensionWorker();
  return worker.evaluate(() => chrome.sidePanel.getOptions({}).then((options) => options.enabled === true));
}

async function actionTitle(world, page) {
  const worker = await world.extensionWorker();
  return worker.evaluate(async (url) => {
    const [tab] = await chrome.tabs.query({ url });
    return chrome.action.getTitle({ tabId: tab.id });
  }, page.url());
}

test("the side bar follows registration; its menu, links and status texts", { timeout: 150000 }, async () => {
  const world = await TestWorld.create("side-bar-offered");
  try {
    const site = await world.serve({
      "/start.html": { type: "text/html", body: "<html><body><h1>Start</h1></body></html>" },
      "/linked.html": { type: "text/html", body: "<html><body><h1>Linked</h1></body></html>" },
    });
    await world.registerModule();
    world.pinAction();
    const browser = await world.launchBrowser();
    const page = browser.pages()[0] ?? (await browser.newPage());
    await page.goto(`${site.origin}/start.html`);
    await world.waitForOffer("Harvexa: Download All Files");
    assert.equal(await barOffered(world), false, "no side bar without its module's registration");
    assert.equal(await panelEnabled(world), false);

    await world.registerModule("register", "HarvexaBar.so");
    await waitFor("the side bar offered once registered", () => barOffered(world));
    assert.equal(await panelEnabled(world), true);
    const bar = await openBarFromToolbar(world, page);

    // The page's status text is the action's title in its window.
    await waitFor("the status text as the action's title", async () => (await actionTitle(world, page)) === "No download");

    // A new alarm sound is taken (and the control's flag put back).
    await world.setSetting("Wave Path", "REG_SZ", "/usr/share/sounds/harvexa-test.wav");
    await waitFor("the alarm sound change told", () => bar.shown("sound-notice"), 5000);

    // The context menu.
    await bar.evaluate("document.querySelector('#skip').focus()");
    await bar.send("Input.dispatchMouseEvent", { type: "mousePressed", x: 40, y: 300, button: "right", clickCount: 1 });
    await bar.send("Input.dispatchMouseEvent", { type: "mouseReleased", x: 40, y: 300, button: "right", clickCount: 1 });
    await waitFor("the context menu", () => bar.shown("context-menu"));
    const items = await bar.evaluate(
      "[...document.querySelectorAll('#context-menu [role=menuitem]')].map((item) => ({ text: item.textContent, key: item.querySelector('u').textContent, verb: item.getAttribute('aria-label'), help: item.title }))",
    );
    assert.deepEqual(items, [
      { text: "Refresh", key: "R", verb: "Refresh", help: "Refreshes the search window" },
      { text: "Open in Window", key: "O", verb: "Open in Window", help: "Open a new instance of the Internet Explorer window" },
    ]);
    await bar.key("Escape");
    await waitFor("the menu closed", async () => !(await bar.shown("context-menu")));

    // "Open in Window" opens the bar page in a new browser window.
    await bar.send("Input.dispatchMouseEvent", { type: "mousePressed", x: 40, y: 300, button: "right", clickCount: 1 });
    await bar.send("Input.dispatchMouseEvent", { type: "mouseReleased", x: 40, y: 300, button: "right", clickCount: 1 });
    await waitFor("the context menu again", () => bar.shown("context-menu"));
    const opened = browser.waitForEvent("page");
    await bar.key("o", "KeyO");
    const window = await opened;
    await window.waitForLoadState();
    assert.equal(window.url(), `chrome-extension://${kExtensionId}/HarvexaBar.htm`);
    await window.close();

    // A link of the bar opens in the window's tab; one marked for the bar stays in it.
    await bar.evaluate(`(() => {
      const link = Object.assign(document.createElement("a"), { id: "outside", href: "${site.origin}/linked.html", textContent: "Linked" });
      document.querySelector("nav").append(link);
    })()`);
    await bar.click("#outside");
    await page.waitForURL(`${site.origin}/linked.html`);
    assert.equal(await bar.evaluate("location.pathname"), "/HarvexaBar.htm");
    await bar.click("nav a[href^='#_mysearch']");
    await waitFor("the bar at its options", () => bar.evaluate("location.hash === '#_mysearch-options'"));
    assert.equal(page.url(), `${site.origin}/linked.html`);

    // Unregistering the side bar module takes the bar away, and the browser module's
    // "All Files" entry with it; "Highlighted Files" stays.
    await world.registerModule("unregister", "HarvexaBar.so");
    await waitFor("the side bar gone", async () => !(await barOffered(world)));
    assert.equal(await panelEnabled(world), false);
    await world.waitForOffer("Harvexa: Download All Files", false);
    assert.equal(await world.offers("Harvexa: Download Highlighted Files"), true);
    assert.equal((await BarPage.targets(world)).length, 0, "the open bar closed");
  } finally {
    await world.cleanup();
  }
});
