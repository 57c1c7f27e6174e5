// Download Harvexa in a Chromium-family browser: offers exactly the context-menu entries that
// registration wrote (read through HarvexaHost) and runs each entry's page logic in the frame
// whose menu was used.

import { runCalls, watchBrowserEntries } from "./native_host.js";
import { kPages } from "./page_logic.js";
import { menuContexts } from "./menu_contexts.js";
import { barMenuEntry, kBarMenuId, kBarPage, openSideBar } from "./side_panel.js";
import { answerWindowQuery } from "./browser_windows.js";
import { runDownloadButton } from "./download_button.js";
import { offerToolbarAction } from "./toolbar_action.js";

// The entries offered now, by menu item id (the entry's name, which is also its title).
const offered = new Map();
let watchPort = null;
// Menus are rebuilt one at a time, the last set of entries winning.
let rebuilding = Promise.resolve();

function pageOf(entry) {
  const fileName = entry.page.split("/").pop().toLowerCase();
  return kPages[fileName];
}

function offer(entries) {
  const bar = entries?.bars?.[0];
  offerToolbarAction(entries?.buttons ?? [], bar).catch((error) => console.warn("toolbar action:", error));
  rebuilding = rebuilding.then(async () => {
    await chrome.contextMenus.removeAll();
    offered.clear();
    if (bar !== undefined) await chrome.contextMenus.create(barMenuEntry(bar));
    for (const entry of entries?.menu ?? []) {
      const page = pageOf(entry);
      // Only pages whose logic this extension carries can be run.
      if (page === undefined) continue;
      offered.set(entry.name, { entry, page });
      await chrome.contextMenus.create({ id: entry.name, title: entry.name, contexts: menuContexts(entry.contexts) });
    }
  });
  return rebuilding;
}

// KorvoDown's Navigate: the browser window that has the focus, if one has it.
async function onHostEvent(event) {
  if (event.event === "window-query" && watchPort !== null) {
    await answerWindowQuery(watchPort, event, kBarPage);
    return;
  }
  if (event.event !== "navigate") return;
  const window = await chrome.windows.getLastFocused();
  if (!window?.focused) return;
  const [tab] = await chrome.tabs.query({ active: true, windowId: window.id });
  if (tab !== undefined) await chrome.tabs.update(tab.id, { url: event.url });
}

// How soon a host that could not be started is tried again, while the worker runs; the
// alarm covers the time after that.
const kRetryMs = 2000;

function watch() {
  if (watchPort !== null) return;
  watchPort = watchBrowserEntries(offer, onHostEvent, () => {
    watchPort = null;
    // No host (not registered), or it ended: nothing is offered until it answers again.
    offer({ menu: [] });
    setTimeout(watch, kRetryMs);
  });
  // The watching host also carries the main program's questions about the windows.
  watchPort.postMessage({ id: "announce", calls: [{ op: "announce-windows" }] });
}

// The entry a click chose. The browser keeps the menu while it stops an idle worker, so the
// click may be what started this one, before its watching host has told it anything.
async function chosenEntry(id) {
  const known = offered.get(id);
  if (known !== undefined) return known;
  const answer = await runCalls([{ op: "browser-entries" }], onHostEvent);
  const entry = answer.results?.[0]?.value?.menu?.find((candidate) => candidate.name === id);
  const page = entry === undefined ? undefined : pageOf(entry);
  return page === undefined ? undefined : { entry, page };
}

async function runEntry(info, tab) {
  const chosen = await chosenEntry(info.menuItemId);
  if (chosen === undefined || tab?.id === undefined) return;
  const [injection] = await chrome.scripting.executeScript({
    target: { tabId: tab.id, frameIds: [info.frameId ?? 0] },
    func: chosen.page.collect,
  });
  const answer = await runCalls(chosen.page.calls(injection.result), onHostEvent);
  const failed = answer.error ?? answer.results?.find((result) => result.hr < 0);
  if (failed !== undefined) console.warn(`${chosen.entry.name}:`, failed);
}

chrome.action.onClicked.addListener(() => {
  runDownloadButton(runCalls, onHostEvent).catch((error) => console.warn("toolbar button:", error));
});

chrome.contextMenus.onClicked.addListener((info, tab) => {
  if (info.menuItemId === kBarMenuId) {
    openSideBar(tab).catch((error) => console.warn("side bar:", error));
    return;
  }
  runEntry(info, tab).catch((error) => console.warn(`${info.menuItemId}:`, error));
});

// Registration may come after the browser started: look again now and then.
chrome.alarms.onAlarm.addListener(watch);
chrome.runtime.onStartup.addListener(watch);
chrome.runtime.onInstalled.addListener(() => {
  chrome.alarms.create("watch-browser-entries", { periodInMinutes: 0.5 });
  watch();
});
watch();
