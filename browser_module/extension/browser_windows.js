// The main program's questions about the browser's windows, which reach the extension through
// the host that announced itself for it (docs/page-grab.md).

import { readPage } from "./page_reading.js";

// The host takes the answer in pieces of at most this much text.
const kPieceChars = 512 * 1024;

// The window the user was last in, and whether it has the focus now.
async function focusedWindow() {
  const window = await chrome.windows.getLastFocused({ populate: true });
  if (window === undefined) return { window: null };
  const tab = window.tabs?.find((candidate) => candidate.active);
  return { window: window.id, focused: window.focused, url: tab?.url ?? "" };
}

async function activeTab(windowId) {
  const [tab] = await chrome.tabs.query({ active: true, windowId });
  return tab;
}

// The window's page as its own scripts see it; null when it shows no page the extension may
// script (a folder listing, a browser page, the PDF viewer).
async function readWindow(windowId) {
  const tab = await activeTab(windowId);
  if (tab?.id === undefined) return { url: "", document: null };
  try {
    const [injection] = await chrome.scripting.executeScript({
      target: { tabId: tab.id, frameIds: [0] },
      world: "MAIN",
      func: readPage,
    });
    return { url: tab.url ?? "", document: injection?.result ?? null };
  } catch (unscriptable) {
    return { url: tab.url ?? "", document: null };
  }
}

// The side bar in that window. Asked for by a program, not by a user's gesture, so the browser
// does not open the side panel: the bar page opens in a small window of its own instead.
async function showBar(windowId, barPage) {
  try {
    await chrome.sidePanel.open({ windowId });
    return { shown: "panel" };
  } catch (noGesture) {
    const created = await chrome.windows.create({ url: chrome.runtime.getURL(barPage), type: "popup", width: 260, height: 600 });
    return { shown: "popup", window: created.id };
  }
}

async function answerOf(ask, barPage) {
  switch (ask?.kind) {
    case "focused-window":
      return focusedWindow();
    case "read-page":
      return readWindow(ask.window);
    case "show-bar":
      return showBar(ask.window, barPage);
    default:
      return { error: `unknown question ${ask?.kind}` };
  }
}

// Answers one window-query event on `port`, the announcing host's port.
export async function answerWindowQuery(port, event, barPage) {
  let answer;
  try {
    answer = await answerOf(event.ask, barPage);
  } catch (error) {
    answer = { error: String(error) };
  }
  const parts = splitText(JSON.stringify(answer));
  parts.forEach((text, index) => {
    port.postMessage({
      id: "window-answer",
      calls: [{ op: "window-answer", query: event.query, piece: index + 1, pieces: parts.length, text }],
    });
  });
}

// Cuts between characters, never inside a surrogate pair.
function splitText(text) {
  const parts = [];
  let start = 0;
  do {
    let end = Math.min(text.length, start + kPieceChars);
    const last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end -= 1;
    parts.push(text.slice(start, end));
    start = end;
  } while (start < text.length);
  return parts;
}
