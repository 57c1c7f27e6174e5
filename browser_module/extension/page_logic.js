// What the two context-menu pages (Harvexa.html, HarvexaHighLighted.html beside the module)
// do, for the frame whose context menu was used. The collectors run inside that frame; the
// call lists are what the pages call on KorvoDown.

// Runs in the frame: every anchor's href (resolved against the document's base) in page
// order, then those of each frame inside it that may be read.
export function collectAllLinks() {
  const links = [];
  const addAnchors = (win) => {
    let anchors;
    try {
      anchors = win.document.getElementsByTagName("a");
    } catch (unreadable) {
      // A frame of another origin: the browser does not let the page read it.
      return;
    }
    for (const anchor of anchors) {
      // An SVG anchor's href is no string.
      if (typeof anchor.href === "string" && anchor.href !== "") links.push(anchor.href);
    }
    for (let f = 0; f < win.frames.length; f++) addAnchors(win.frames[f]);
  };
  addAnchors(window);
  return { url: document.URL, links };
}

// Runs in the frame: the selection's HTML, the document's URL and its first base element's href.
export function collectSelection() {
  const selection = window.getSelection();
  const holder = document.createElement("div");
  for (let i = 0; i < selection.rangeCount; i++) holder.appendChild(selection.getRangeAt(i).cloneContents());
  const bases = document.getElementsByTagName("base");
  return { url: document.URL, base: bases.length > 0 ? bases[0].href : "", html: holder.innerHTML };
}

const kCreate = { op: "create", class: "KDown.KorvoDown", as: "kd" };
const kRelease = { op: "release", object: "kd" };

function call(member, args = []) {
  return { op: "invoke", object: "kd", member, args };
}

export function allFilesCalls({ url, links }) {
  return [kCreate, call("SetReferer", [url]), ...links.map((link) => call("AddURL", [link])), call("DisplayList"), kRelease];
}

export function highlightedFilesCalls({ url, base, html }) {
  return [kCreate, call("SetReferer", [url]), call("SetBaseURL", [base]), call("AddHTMLPlain", [html]), call("DisplayList"), kRelease];
}

// The page a menu entry names, by its file name, and what running it means.
export const kPages = {
  "harvexa.html": { collect: collectAllLinks, calls: allFilesCalls },
  "harvexahighlighted.html": { collect: collectSelection, calls: highlightedFilesCalls },
};
