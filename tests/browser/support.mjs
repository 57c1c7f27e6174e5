// What the browser tests share: an Xvfb of their own, a web server on 127.0.0.1, the built
// programs registered into the test's own registry store, Chromium with the built extension,
// X input through xdotool and the windows the widget probe sees. Everything a test starts is
// ended by cleanup(), processes the browser started included (found by a mark in their
// environment).

import { execFile, spawn } from "node:child_process";
import { randomUUID } from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

const env = process.env;
for (const name of ["HARVEXA_BIN_DIR", "HARVEXA_REGISTER_TOOL", "HARVEXA_WIDGET_PROBE_PLUGIN_ROOT"]) {
  if (!env[name]) throw new Error(`${name} is not set: run the browser tests through ctest (ctest -L browser)`);
}
export const binDir = env.HARVEXA_BIN_DIR;
export const extensionDir = path.join(binDir, "extension");
const registerTool = env.HARVEXA_REGISTER_TOOL;
const probePluginRoot = env.HARVEXA_WIDGET_PROBE_PLUGIN_ROOT;

export const kPickerTitle = "Download Harvexa - KorvoComputers";
export const kNoticeTitle = "Download Harvexa Info";
export const kLinkListId = 1001;
export const kSettingsKey = "HKCU\\Software\\KorvoComputers\\Download Harvexa\\2.2";
// The extension's ID, fixed by the key its manifest carries.
export const kExtensionId = "lfhhbbebckbniokhabfbkmhcibfjkebh";
// Where the pinned action sits, from the top right corner of a browser window 1200 pixels
// wide: left of the extensions menu, the profile button and the browser menu.
export const kActionFromRight = 150;
export const kActionFromTop = 63;

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(what, probe, boundMs = 20000, stepMs = 50) {
  const deadline = Date.now() + boundMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(stepMs);
  }
}

function run(program, args, options = {}) {
  return new Promise((resolve, reject) => {
    execFile(program, args, { timeout: 30000, ...options }, (error, stdout, stderr) => {
      if (error) reject(new Error(`${program} ${args.join(" ")}: ${error.message}\n${stdout}${stderr}`));
      else resolve(stdout);
    });
  });
}

// One test's world: its folder, registry store, named objects, home, display and mark.
export class TestWorld {
  static async create(name) {
    const world = new TestWorld(fs.mkdtempSync(path.join(os.tmpdir(), `harvexa-${name}-`)));
    await world.startDisplay();
    return world;
  }

  constructor(dir) {
    this.dir = dir;
    this.mark = `${process.pid}-${randomUUID()}`;
    this.profile = path.join(dir, "profile");
    this.probeDir = path.join(dir, "probe");
    this.downloads = path.join(dir, "downloads");
    for (const folder of [this.profile, this.probeDir, this.downloads, path.join(dir, "home")]) {
      fs.mkdirSync(folder, { recursive: true });
    }
    this.servers = [];
    this.processes = [];
    this.env = {
      PATH: env.PATH,
      HOME: path.join(dir, "home"),
      XDG_CONFIG_HOME: path.join(dir, "home/.config"),
      XDG_DATA_HOME: path.join(dir, "home/.local/share"),
      XDG_CACHE_HOME: path.join(dir, "home/.cache"),
      XDG_RUNTIME_DIR: path.join(dir, "home/run"),
      HARVEXA_REGISTRY: path.join(dir, "registry.sqlite"),
      HARVEXA_OBJECT_NAMESPACE: `browser-test-${this.mark}`,
      HARVEXA_BROWSER_CONFIG: path.join(this.profile, "NativeMessagingHosts"),
      HARVEXA_AUDIO_DEVICE: "null",
      HARVEXA_TEST_MARK: this.mark,
      QT_QPA_PLATFORM: "xcb",
      QT_PLUGIN_PATH: probePluginRoot,
      QT_QPA_GENERIC_PLUGINS: "harvexawidgetprobe",
      HARVEXA_WIDGET_PROBE_DIR: this.probeDir,
      LSAN_OPTIONS: env.LSAN_OPTIONS ?? "",
    };
    fs.mkdirSync(this.env.XDG_RUNTIME_DIR, { recursive: true, mode: 0o700 });
  }

  async startDisplay() {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-ac"], {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    this.processes.push(xvfb);
    const number = await new Promise((resolve, reject) => {
      let text = "";
      xvfb.stdio[3].on("data", (chunk) => {
        text += chunk;
        if (text.includes("\n")) resolve(text.trim());
      });
      xvfb.on("exit", () => reject(new Error("Xvfb ended before it named its display")));
    });
    this.env.DISPLAY = `:${number}`;
  }

  // The built module registered (or unregistered) into this world's store and profile.
  async registerModule(what = "register", module = "Harvexa.so") {
    await run(registerTool, [path.join(binDir, module), what], { env: this.env });
  }

  async setSetting(name, type, data) {
    await run(path.join(binDir, "harvexa-reg"), ["add", kSettingsKey, "/v", name, "/t", type, "/d", data, "/f"], {
      env: this.env,
    });
  }

  async deleteKey(key) {
    await run(path.join(binDir, "harvexa-reg"), ["delete", key, "/f"], { env: this.env });
  }

  // Serves `files` (path -> {type, body}) on 127.0.0.1 on a port the system picks; records
  // the Referer of every request.
  async serve(files) {
    const requests = [];
    const server = http.createServer((request, response) => {
      requests.push({ url: request.url, referer: request.headers.referer ?? "" });
      const file = files[new URL(request.url, "http://x").pathname];
      if (file === undefined) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": file.type, "Content-Length": Buffer.byteLength(file.body) });
      response.end(request.method === "HEAD" ? undefined : file.body);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    this.servers.push(server);
    return { origin: `http://127.0.0.1:${server.address().port}`, requests };
  }

  // The extension's action on the toolbar, as a user pins it (before the browser first starts).
  pinAction() {
    fs.mkdirSync(path.join(this.profile, "Default"), { recursive: true });
    fs.writeFileSync(
      path.join(this.profile, "Default/Preferences"),
      JSON.stringify({ extensions: { pinned_extensions: [kExtensionId] } }),
    );
  }

  async launchBrowser() {
    const args = [`--disable-extensions-except=${extensionDir}`, `--load-extension=${extensionDir}`,
      "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
      "--window-position=0,0", "--window-size=1200,900"];
    if (process.getuid() === 0) args.push("--no-sandbox");
    this.browser = await chromium.launchPersistentContext(this.profile, {
      executablePath: "/usr/bin/chromium",
      headless: false,
      args,
      env: this.env,
      viewport: null,
      ignoreDefaultArgs: ["--disable-extensions"],
    });
    return this.browser;
  }

  // A DevTools protocol session with the whole browser (one for the world).
  async browserSession() {
    this.cdp ??= await this.browser.browser().newBrowserCDPSession();
    return this.cdp;
  }

  // The extension's service worker, once it runs.
  async extensionWorker() {
    return this.browser.serviceWorkers()[0] ?? (await this.browser.waitForEvent("serviceworker"));
  }

  xdotool(...args) {
    return run("xdotool", args, { env: this.env });
  }

  // A right click on `locator`'s element (`at` pixels from its top left corner, else its
  // centre), as a user's mouse gives it. The page's own window is its top frame's.
  async rightClick(page, locator, at = undefined) {
    // The browser opens no menu for a window that has lost the focus to a closed picker.
    await page.bringToFront();
    const box = await locator.boundingBox();
    const origin = await page.evaluate(() => ({
      x: window.screenX + (window.outerWidth - window.innerWidth) / 2,
      y: window.screenY + window.outerHeight - window.innerHeight,
    }));
    const x = Math.round(origin.x + box.x + (at?.x ?? box.width / 2));
    const y = Math.round(origin.y + box.y + (at?.y ?? box.height / 2));
    await this.rightClickAt(x, y);
  }

  // A right click at this point of the screen; returns once the menu it opens is up.
  async rightClickAt(x, y) {
    await this.xdotool("mousemove", "--sync", String(x), String(y));
    const before = await this.visibleWindows();
    await this.xdotool("click", "3");
    // Keys typed before the menu is up would go to the page: a heavy page opens it late.
    await waitFor("the context menu", async () => (await this.visibleWindows()).some((id) => !before.includes(id)));
  }

  async visibleWindows() {
    const found = await this.xdotool("search", "--onlyvisible", "--name", "").catch(() => "");
    return found.split("\n").filter((id) => id !== "");
  }

  // Keys as from the keyboard, to whichever window has the input focus (the open menu).
  keys(...names) {
    return this.xdotool("key", "--delay", "150", ...names);
  }

  // Keys to the X window with exactly this title, after giving it the input focus.
  async keysTo(title, ...names) {
    const found = await this.xdotool("search", "--sync", "--onlyvisible", "--name", `^${title}$`);
    const window = found.trim().split("\n")[0];
    await this.xdotool("windowfocus", "--sync", window, "key", "--delay", "150", ...names);
  }

  // Whether the extension offers a context-menu entry with this id (its title).
  async offers(title) {
    const worker = await this.extensionWorker();
    // update() fails for an entry that does not exist.
    return worker.evaluate((id) => chrome.contextMenus.update(id, {}).then(() => true, () => false), title);
  }

  waitForOffer(title, offered = true) {
    return waitFor(`the entry ${title} ${offered ? "offered" : "gone"}`, async () => (await this.offers(title)) === offered);
  }

  // The file name of a process's program; "" once it has gone.
  programOf(pid) {
    try {
      return path.basename(fs.readlinkSync(`/proc/${pid}/exe`));
    } catch {
      return "";
    }
  }

  // Waits until no program of this world runs under this file name.
  waitUntilEnded(program, boundMs = 30000) {
    return waitFor(`${program} to end`, () => !this.markedProcesses().some((pid) => this.programOf(pid) === program), boundMs);
  }

  // The visible windows the widget probe sees in the programs of this world.
  probeWindows() {
    const windows = [];
    for (const file of fs.readdirSync(this.probeDir)) {
      if (!file.endsWith(".json")) continue;
      const pid = Number(file.slice(0, -5));
      if (!fs.existsSync(`/proc/${pid}`)) continue;
      try {
        const snapshot = JSON.parse(fs.readFileSync(path.join(this.probeDir, file), "utf8"));
        for (const window of snapshot.windows ?? []) windows.push({ ...window, pid });
      } catch {
        // Being rewritten: read it next time.
      }
    }
    return windows;
  }

  waitForWindow(title, what, accept = () => true, boundMs = 30000) {
    return waitFor(`${title}: ${what}`, () => this.probeWindows().find((w) => w.title === title && w.visible !== false && accept(w)), boundMs);
  }

  // Processes of this world that are still running (the programs the browser started).
  markedProcesses() {
    const found = [];
    for (const entry of fs.readdirSync("/proc")) {
      if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
      try {
        if (fs.readFileSync(`/proc/${entry}/environ`, "latin1").split("\0").includes(`HARVEXA_TEST_MARK=${this.mark}`)) {
          found.push(Number(entry));
        }
      } catch {
        // Gone, or not ours to read.
      }
    }
    return found;
  }

  async cleanup() {
    if (this.browser) await this.browser.close().catch(() => {});
    for (const pid of this.markedProcesses()) {
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // Already gone.
      }
    }
    for (const server of this.servers) server.close();
    for (const child of this.processes) child.kill("SIGKILL");
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

// The control with this id in a probe window.
export function control(window, id) {
  return (window.controls ?? []).find((widget) => widget.id === id);
}
