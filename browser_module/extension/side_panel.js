// The side bar: while registration names an explorer bar (a button of the browser's bar
// handler whose band class is registered), the side panel shows the bar page and the toolbar
// action's own context menu offers an entry that opens it; otherwise no side panel is offered.

export const kBarPage = "HarvexaBar.htm";
export const kBarMenuId = "side-bar";
const kDefaultBarTitle = "Download Harvexa Bar";

// The band's bar page lies beside its module under this name; the extension carries its own
// copy, as a side panel shows only the extension's own pages.
export async function offerSideBar(bar) {
  if (bar !== undefined) await chrome.sidePanel.setOptions({ path: kBarPage, enabled: true });
  else await chrome.sidePanel.setOptions({ enabled: false });
}

// A menu text marks its access key with "&" ("&&" stands for the sign itself); the browser's
// menu shows the text as it is written.
function withoutAccessKey(text) {
  return text.replace(/&(&?)/g, "$1");
}

// The entry of the toolbar action's context menu that opens the bar.
export function barMenuEntry(bar) {
  const title = bar.buttonText || withoutAccessKey(bar.menuText ?? "") || kDefaultBarTitle;
  return { id: kBarMenuId, title, contexts: ["action"] };
}

// A click on a menu entry is a user's gesture, so the panel may open; it must be asked for
// before anything is awaited, while the gesture still counts.
export function openSideBar(tab) {
  if (tab?.windowId === undefined) return Promise.reject(new Error("no window for the side bar"));
  return chrome.sidePanel.open({ windowId: tab.windowId });
}
