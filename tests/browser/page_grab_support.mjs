// What the page-grab tests share: a profile with the extension's action pinned, the browser
// window brought to the front, the two ways of starting the grab (the toolbar button "Download"
// and Harvexa started by hand), and the boxes and picker that follow.

import fs from "node:fs";
import path from "node:path";
import { execFileSync, spawn } from "node:child_process";

import { binDir, control, kActionFromRight, kActionFromTop, kLinkListId, kPickerTitle, waitFor } from "./support.mjs";

export const kMessageTitle = "Download Harvexa";
export const kNoPageLinks = "No links on this page that match selected file type filter criteria";
export const kNoHighlightedLinks = "No links within highlighted page area that match selected file type filter criteria";
export const kFramesWarningStart = "Warning! This page consists of frames originating from different domains.";

// The module registered and the action pinned before the browser first starts.
export async function prepareGrabWorld(world) {
  await world.registerModule();
  world.pinAction();
}

// The extension's watching host has announced itself to the main program.
export function waitForAnnouncedHost(world) {
  const folder = `/dev/shm/harvexa-${process.getuid()}`;
  const prefix = `${world.env.HARVEXA_OBJECT_NAMESPACE}.HarvexaHost.`;
  return waitFor("the host's socket", () => fs.existsSync(folder) && fs.readdirSync(folder).some((f) => f.startsWith(prefix)));
}

// Gives the browser's window the input focus, as a user's click into it does.
export async function focusBrowser(world) {
  const found = await world.xdotool("search", "--sync", "--onlyvisible", "--class", "^chromium$");
  const window = found.trim().split("\n")[0];
  await world.xdotool("windowfocus", "--sync", window);
}

// The desktop itself has the input focus: no program's window is in front.
export async function focusDesktop(world) {
  const root = execFileSync("xwininfo", ["-root"], { env: world.env, encoding: "utf8" }).match(/Window id: (0x[0-9a-f]+)/)[1];
  await world.xdotool("windowfocus", root);
}

// The two ways a user starts the grab of the window in front.
export const kStarts = {
  async button(world) {
    // The browser window is 1200 pixels wide at 0,0.
    const x = 1200 - kActionFromRight;
    // A --sync move to where the pointer already is waits for a motion that never comes.
    await world.xdotool("mousemove", "--sync", String(x), String(kActionFromTop + 300));
    await world.xdotool("mousemove", "--sync", String(x), String(kActionFromTop));
    await world.xdotool("click", "1");
  },
  async program(world) {
    const child = spawn(path.join(binDir, "Harvexa"), [], { env: world.env, stdio: "ignore" });
    world.processes.push(child);
  },
};

export function pickerWithRows(world, count) {
  return world.waitForWindow(kPickerTitle, `${count} rows`, (w) => control(w, kLinkListId)?.rowCount === count);
}

export function rowUrls(picker) {
  return control(picker, kLinkListId).rows.map((row) => row.cells[0]);
}

export function waitForMessage(world, startsWith) {
  return world.waitForWindow(kMessageTitle, `the box "${startsWith}"`, (w) =>
    w.controls?.some((c) => typeof c.text === "string" && c.text.startsWith(startsWith)),
  );
}
