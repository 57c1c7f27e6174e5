// What the main program's page grab reads of a browser window: its top frame's document, its
// selection and links, and every frame inside it as far as the page itself may read it.

// Runs in the page's own world, in the top frame, so the browser's same-origin rule decides
// which frames can be read. Null for a document that is no HTML page (a PDF, an image).
export function readPage() {
  const kHtmlTypes = ["text/html", "application/xhtml+xml"];
  if (!kHtmlTypes.includes(document.contentType)) return null;

  const selectionOf = (win, doc) => {
    const selection = win.getSelection();
    // The browser's "Range" is a highlighted stretch of text; a caret highlights nothing.
    if (selection === null || selection.type !== "Range") return { type: "None", html: "" };
    const holder = doc.createElement("div");
    for (let i = 0; i < selection.rangeCount; i++) holder.appendChild(selection.getRangeAt(i).cloneContents());
    return { type: "Text", html: holder.innerHTML };
  };

  const readDocument = (win) => {
    const doc = win.document;
    const bases = doc.getElementsByTagName("base");
    const base = bases.length > 0 && bases[0].hasAttribute("href") ? bases[0].href : "";
    // The link collection holds anchors and image-map areas, in document order.
    const links = Array.from(doc.links, (link) => ({ anchor: link.localName !== "area", href: String(link.href) }));
    const frames = [];
    for (let i = 0; i < win.frames.length; i++) frames.push(readFrame(win.frames[i]));
    return { url: doc.URL, base, selection: selectionOf(win, doc), links, frames };
  };

  const readFrame = (frameWindow) => {
    if (frameWindow === null || frameWindow === undefined) return { outcome: "none" };
    try {
      // Throws a SecurityError for a frame of another origin.
      void frameWindow.document.URL;
    } catch (denied) {
      return { outcome: "denied" };
    }
    return { outcome: "readable", document: readDocument(frameWindow) };
  };

  return readDocument(window);
}
