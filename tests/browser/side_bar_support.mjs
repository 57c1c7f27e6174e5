// What the side-bar tests share: a profile with the extension's action pinned, the bar opened
// through the entry of that action's context menu (a real right click), a server that sends
// its files slowly, and the bar page's texts.

import fs from "node:fs";
import http from "node:http";
import path from "node:path";

import { kActionFromRight, kActionFromTop, kExtensionId, sleep, waitFor } from "./support.mjs";

export const kProgressTitle = "Download status and remaining files - Download Harvexa - KorvoComputers";
export const kIdcPause = 1011;
// The id of the action's context-menu entry that opens the bar.
const kBarEntryId = "side-bar";

// Both modules registered, and the action pinned before the browser first starts.
export async function prepareBarWorld(world) {
  await world.registerModule();
  await world.registerModule("register", "HarvexaBar.so");
  world.pinAction();
}

// Whether the action's context menu offers the bar.
export function barOffered(world) {
  return world.offers(kBarEntryId);
}

const kBarPageUrl = `chrome-extension://${kExtensionId}/HarvexaBar.htm`;

// The side panel's page, which is no tab, so playwright lists it not among the pages: driven
// through the browser's DevTools protocol, attached to its target.
export class BarPage {
  static async targets(world) {
    const cdp = await world.browserSession();
    const { targetInfos } = await cdp.send("Target.getTargets");
    return targetInfos.filter((target) => target.type === "page" && target.url.startsWith(kBarPageUrl));
  }

  static async attach(world, target) {
    const cdp = await world.browserSession();
    const { sessionId } = await cdp.send("Target.attachToTarget", { targetId: target.targetId, flatten: false });
    return new BarPage(cdp, sessionId, target.targetId);
  }

  constructor(cdp, sessionId, targetId) {
    this.cdp = cdp;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.nextId = 1;
    this.waiting = new Map();
    cdp.on("Target.receivedMessageFromTarget", (event) => {
      if (event.sessionId !== sessionId) return;
      const message = JSON.parse(event.message);
      const answer = this.waiting.get(message.id);
      if (answer === undefined) return;
      this.waiting.delete(message.id);
      if (message.error) answer.reject(new Error(message.error.message));
      else answer.resolve(message.result);
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.cdp
        .send("Target.sendMessageToTarget", { sessionId: this.sessionId, message: JSON.stringify({ id, method, params }) })
        .catch(reject);
    });
  }

  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  text(id) {
    return this.evaluate(`document.getElementById(${JSON.stringify(id)}).textContent`);
  }

  shown(id) {
    return this.evaluate(`!document.getElementById(${JSON.stringify(id)}).hidden`);
  }

  // A mouse click at the element's centre, as the user's mouse gives it inside the panel.
  async click(selector) {
    const at = await this.evaluate(`(() => {
      const element = document.querySelector(${JSON.stringify(selector)});
      element.scrollIntoView({ block: "nearest" });
      const box = element.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    })()`);
    for (const type of ["mouseMoved", "mousePressed", "mouseReleased"]) {
      await this.send("Input.dispatchMouseEvent", { type, x: at.x, y: at.y, button: "left", clickCount: type === "mouseMoved" ? 0 : 1 });
    }
  }

  // Typed into the field, which the user then leaves (its change is written then).
  async fill(selector, text) {
    await this.evaluate(`(() => { const field = document.querySelector(${JSON.stringify(selector)}); field.focus(); field.select(); })()`);
    await this.send("Input.insertText", { text });
    await this.evaluate(`document.querySelector(${JSON.stringify(selector)}).blur()`);
  }

  async choose(selector, value) {
    await this.evaluate(`(() => {
      const field = document.querySelector(${JSON.stringify(selector)});
      field.focus();
      field.value = ${JSON.stringify(value)};
      field.dispatchEvent(new Event("change", { bubbles: true }));
    })()`);
  }

  async key(key, code = key) {
    for (const type of ["keyDown", "keyUp"]) await this.send("Input.dispatchKeyEvent", { type, key, code });
  }

  async screenshot(file) {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(file, Buffer.from(data, "base64"));
  }
}

// A user's right click on the toolbar action of `page`'s window and the bar's entry chosen
// from its menu; the side panel's page once it shows and follows the channel.
export async function openBarFromToolbar(world, page) {
  await waitFor("the side bar offered", () => barOffered(world));
  const before = new Set((await BarPage.targets(world)).map((target) => target.targetId));
  await page.bringToFront();
  const corner = await page.evaluate(() => ({ x: window.screenX + window.outerWidth, y: window.screenY }));
  await world.rightClickAt(corner.x - kActionFromRight, corner.y + kActionFromTop);
  // The bar's entry comes first of the extension's entries; "Harvexa: Download All Files"
  // follows it, so an H only selects the first entry that starts with one.
  await world.keys("h", "Return");
  const target = await waitFor("the side panel's bar page", async () =>
    (await BarPage.targets(world)).find((candidate) => !before.has(candidate.targetId)),
  );
  const bar = await BarPage.attach(world, target);
  await waitFor("the bar page started", () => bar.evaluate("document.readyState === 'complete' && document.title === 'Download Harvexa Bar'"));
  return bar;
}

export function waitForBarText(bar, id, accept, what, boundMs = 20000) {
  return waitFor(`bar #${id} ${what}`, async () => accept(await bar.text(id)), boundMs);
}

// Serves each file in slices of `slice` bytes every `everyMs` ms; a proxy request (an
// absolute address) is served the same and recorded.
export async function serveSlowly(world, files, { slice = 2048, everyMs = 50 } = {}) {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push({ url: request.url, method: request.method });
    const file = files[new URL(request.url, "http://x").pathname];
    if (file === undefined) {
      response.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": file.type, "Content-Length": Buffer.byteLength(file.body) };
    if (request.method === "HEAD" || file.fast) {
      response.writeHead(200, headers).end(request.method === "HEAD" ? undefined : file.body);
      return;
    }
    response.writeHead(200, headers);
    let sent = 0;
    const timer = setInterval(() => {
      if (response.destroyed) return clearInterval(timer);
      const end = Math.min(sent + slice, file.body.length);
      response.write(file.body.subarray(sent, end));
      sent = end;
      if (sent >= file.body.length) {
        clearInterval(timer);
        response.end();
      }
    }, everyMs);
    response.on("close", () => clearInterval(timer));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  world.servers.push(server);
  return { origin: `http://127.0.0.1:${server.address().port}`, port: server.address().port, requests };
}

// The bytes in the download folder now, every file counted.
export function downloadedBytes(world) {
  let total = 0;
  for (const name of fs.readdirSync(world.downloads)) total += fs.statSync(path.join(world.downloads, name)).size;
  return total;
}

export async function bytesStayFor(world, ms) {
  const before = downloadedBytes(world);
  await sleep(ms);
  return downloadedBytes(world) === before;
}

// Screenshots go to HARVEXA_SCREENSHOT_DIR when it is set (docs/side-bar.md).
export async function screenshot(bar, name) {
  const dir = process.env.HARVEXA_SCREENSHOT_DIR;
  if (dir) await bar.screenshot(path.join(dir, name));
}
