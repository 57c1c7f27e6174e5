// The bar page: one KorvoBar and the band that shows the page, both in a host process of the
// page's own (one host per open bar). The control never tells the page anything, so the
// page reads its properties on a timer.

import { kHostName, PieceJoiner } from "./native_host.js";

const kBandClsid = "{67B976A5-FE41-4E57-8A28-A5AF98843759}";
const kKorvoBarClsid = "{F36A0858-E210-4338-8A28-00DA29DA08E8}";
const kPollMs = 250;
const kAllBandInfo = 0x3f;
const kVerbRequest = 0;
const kHelpTextRequest = 1;
const kNoStatusTitle = "Harvexa Bar";
// The bar tells of one failed job twice when no other bar takes its signal back first.
const kSameFailureMs = 7000;
const kSoundNoticeMs = 5000;

const kShown = ["HeadlineMsg", "IEMsg", "CustomMsg", "PercDone", "PauseON", "DownloadError", "WavePathChanged", "BarPosition"];

// One connectNative port: calls run one at a time, in order, in that host.
class HostConnection {
  constructor(onGone) {
    this.port = chrome.runtime.connectNative(kHostName);
    this.joiner = new PieceJoiner();
    this.waiting = new Map();
    this.nextId = 1;
    this.port.onMessage.addListener((message) => {
      if (message.event !== undefined) return;
      const answer = this.joiner.take(message);
      if (answer === null) return;
      this.waiting.get(answer.id)?.(answer);
      this.waiting.delete(answer.id);
    });
    this.port.onDisconnect.addListener(() => {
      for (const resolve of this.waiting.values()) resolve({ error: { code: "gone" } });
      this.waiting.clear();
      onGone();
    });
  }

  run(calls) {
    const id = this.nextId++;
    return new Promise((resolve) => {
      this.waiting.set(id, resolve);
      this.port.postMessage({ id, calls });
    });
  }
}

const get = (object, member) => ({ op: "invoke", object, member, kind: "get" });
const put = (object, member, value) => ({ op: "invoke", object, member, kind: "put", args: [value] });
const call = (object, member, args = []) => ({ op: "invoke", object, member, args });

// The values of an answer's calls, undefined for a failed one.
function valuesOf(answer) {
  return (answer.results ?? []).map((result) => (result.hr >= 0 ? result.value : undefined));
}

const $ = (id) => document.getElementById(id);
let host = null;
let attached = false;
let lastStatus = "";
let lastFailureAt = -Infinity;

function showUnavailable() {
  $("unavailable").hidden = false;
  document.querySelector("main").inert = true;
}

// The status text goes where the browser shows such texts: the action's title.
async function setStatusText(text) {
  const [answer] = valuesOf(await host.run([call("band", "StatusTextChange", [text])]));
  if (!answer) return;
  const { window, text: shown } = JSON.parse(answer);
  const [tab] = await chrome.tabs.query({ active: true, windowId: window });
  if (tab !== undefined) await chrome.action.setTitle({ tabId: tab.id, title: shown || kNoStatusTitle });
}

function show(values) {
  const job = Object.fromEntries(kShown.map((member, i) => [member, values[i]]));
  if (job.HeadlineMsg === undefined) return;
  $("headline").textContent = job.HeadlineMsg;
  $("current").textContent = job.IEMsg;
  $("status").textContent = job.CustomMsg;
  $("percent").textContent = job.PercDone;
  $("progress").value = job.BarPosition;
  const paused = job.PauseON !== 0;
  $("paused").hidden = !paused;
  $("pause").textContent = paused ? "Resume" : "Pause";
  $("pause").setAttribute("aria-pressed", String(paused));
  if (job.CustomMsg !== lastStatus) {
    lastStatus = job.CustomMsg;
    setStatusText(lastStatus);
  }
  if (job.DownloadError !== 0) takeFailure();
  if (job.WavePathChanged !== 0) takeSoundChange();
}

function takeFailure() {
  host.run([put("bar", "DownloadError", 0)]);
  const now = Date.now();
  const sameJob = now - lastFailureAt < kSameFailureMs;
  lastFailureAt = now;
  if (sameJob) return;
  $("failure").hidden = false;
  $("failure-dismiss").focus();
}

function takeSoundChange() {
  host.run([put("bar", "WavePathChanged", 0)]);
  const notice = $("sound-notice");
  notice.hidden = false;
  clearTimeout(takeSoundChange.timer);
  takeSoundChange.timer = setTimeout(() => (notice.hidden = true), kSoundNoticeMs);
}

async function poll() {
  if (attached) show(valuesOf(await host.run(kShown.map((member) => get("bar", member)))));
}

// The control follows the channel while the panel shows the page.
async function setAttached(visible) {
  if (visible === attached) return;
  attached = visible;
  await host.run([call("bar", visible ? "AttachChannel" : "DetachChannel")]);
  if (visible) poll();
}

// Options: every field names its member; a change is written at once.
const optionFields = () => [...document.querySelectorAll("[data-member]")];

// The control keeps the port in 16 signed bits, as the job reads it: ports above 32767 are
// stored as negative numbers.
const kPortRange = 65536;

function fieldValue(field) {
  if (field.type === "checkbox") return field.checked ? 1 : 0;
  if (field.dataset.member === "ProxyName") return field.value;
  const number = Number(field.value);
  if (field.dataset.member === "ProxyPort" && number > 32767) return number - kPortRange;
  return number;
}

function setField(field, value) {
  if (field.type === "checkbox") field.checked = value !== 0;
  else if (field.dataset.member === "ProxyPort") field.value = String(value < 0 ? value + kPortRange : value);
  else if (field.tagName === "SELECT" && field.id.endsWith("-type") && field.id !== "proxy-type") field.value = value !== 0 ? "1" : "0";
  else field.value = String(value);
}

function enableDependentFields() {
  const named = $("proxy-type").value === "2";
  $("proxy-name").disabled = !named;
  $("proxy-port").disabled = !named;
  for (const rule of ["grater", "smaller"]) {
    const on = $(`${rule}-on`).checked;
    $(`${rule}-size`).disabled = !on;
    $(`${rule}-type`).disabled = !on;
  }
}

async function loadOptions() {
  const fields = optionFields();
  const values = valuesOf(await host.run(fields.map((field) => get("bar", field.dataset.member))));
  fields.forEach((field, i) => values[i] !== undefined && setField(field, values[i]));
  enableDependentFields();
}

async function writeOption(field) {
  enableDependentFields();
  if (!field.checkValidity()) {
    field.reportValidity();
    return;
  }
  const [result] = (await host.run([put("bar", field.dataset.member, fieldValue(field))])).results ?? [];
  const refused = result === undefined || result.hr < 0;
  field.setCustomValidity(refused ? "This value cannot be stored." : "");
  if (refused) field.reportValidity();
}

// The bar page's context menu: the band's items, with its help texts.
async function openContextMenu(x, y) {
  const [itemsText] = valuesOf(await host.run([call("band", "QueryContextMenu", [0, 1, 0x7fff, 0])]));
  const items = JSON.parse(itemsText ?? "[]");
  const strings = valuesOf(
    await host.run(items.flatMap((_, offset) => [kVerbRequest, kHelpTextRequest].map((request) => call("band", "GetCommandString", [offset, request])))),
  );
  const menu = $("context-menu");
  menu.replaceChildren();
  items.forEach((item, offset) => {
    const entry = document.createElement("button");
    entry.type = "button";
    entry.setAttribute("role", "menuitem");
    const amp = item.text.indexOf("&");
    const key = item.text[amp + 1];
    entry.append(item.text.slice(0, amp), Object.assign(document.createElement("u"), { textContent: key }), item.text.slice(amp + 2));
    entry.dataset.key = key.toLowerCase();
    // The verb names the item for assistive technology; the help text is its tooltip.
    entry.setAttribute("aria-label", strings[2 * offset] ?? "");
    entry.title = strings[2 * offset + 1] ?? "";
    entry.addEventListener("click", () => runMenuCommand(offset));
    entry.addEventListener("focus", () => setStatusText(entry.title));
    menu.append(entry);
  });
  menu.hidden = false;
  menu.style.left = `${Math.min(x, window.innerWidth - menu.offsetWidth - 4)}px`;
  menu.style.top = `${Math.min(y, window.innerHeight - menu.offsetHeight - 4)}px`;
  menu.firstElementChild?.focus();
}

function closeContextMenu() {
  const menu = $("context-menu");
  if (menu.hidden) return;
  menu.hidden = true;
  setStatusText(lastStatus);
}

async function runMenuCommand(offset) {
  closeContextMenu();
  const [actionText] = valuesOf(await host.run([call("band", "InvokeCommand", [offset, location.href])]));
  const action = JSON.parse(actionText ?? "{}");
  if (action.action === "refresh") {
    await host.run([call("band", "BeforeNavigate2", [location.href, 0, "", ""])]);
    location.reload();
  } else if (action.action === "navigate") {
    await chrome.windows.create({ url: action.url, focused: true });
  }
}

function onMenuKey(event) {
  const items = [...$("context-menu").children];
  const at = items.indexOf(document.activeElement);
  if (event.key === "Escape") closeContextMenu();
  else if (event.key === "ArrowDown") items[(at + 1) % items.length].focus();
  else if (event.key === "ArrowUp") items[(at - 1 + items.length) % items.length].focus();
  else {
    const chosen = items.find((item) => item.dataset.key === event.key.toLowerCase());
    if (chosen === undefined) return;
    chosen.click();
  }
  event.preventDefault();
}

// A clicked link opens in the browser window's tab unless the band keeps it in the bar.
async function followLink(anchor) {
  const [, decisionText] = valuesOf(
    await host.run([call("band", "Click"), call("band", "BeforeNavigate2", [anchor.href, 0, anchor.target, ""])]),
  );
  const decision = JSON.parse(decisionText ?? "{}");
  if (decision.main) {
    const [tab] = await chrome.tabs.query({ active: true, windowId: decision.main.window });
    if (tab !== undefined) await chrome.tabs.update(tab.id, { url: decision.main.url });
  } else if (!decision.cancel) {
    location.href = anchor.href;
  }
}

function wireCommands() {
  const commands = { pause: "PauseDownload", skip: "SkipCurrent", abort: "AbortDownload", export: "ExportLinks", "show-window": "ShowProgressWindow" };
  for (const [id, member] of Object.entries(commands)) {
    $(id).addEventListener("click", async () => {
      await host.run([call("bar", member)]);
      poll();
    });
  }
  for (const button of document.querySelectorAll("[data-status]")) {
    const tell = () => setStatusText(button.dataset.status);
    const back = () => setStatusText(lastStatus);
    button.addEventListener("mouseenter", tell);
    button.addEventListener("focus", tell);
    button.addEventListener("mouseleave", back);
    button.addEventListener("blur", back);
  }
  $("failure-dismiss").addEventListener("click", () => ($("failure").hidden = true));
  for (const field of optionFields()) field.addEventListener("change", () => writeOption(field));
  document.addEventListener("contextmenu", (event) => {
    event.preventDefault();
    openContextMenu(event.clientX, event.clientY);
  });
  $("context-menu").addEventListener("keydown", onMenuKey);
  document.addEventListener("pointerdown", (event) => {
    if (!$("context-menu").contains(event.target)) closeContextMenu();
  });
  document.addEventListener("click", (event) => {
    const anchor = event.target.closest?.("a[href]");
    if (anchor === null || anchor === undefined || event.button !== 0) return;
    event.preventDefault();
    followLink(anchor);
  });
  document.addEventListener("visibilitychange", () => setAttached(document.visibilityState === "visible"));
  window.addEventListener("pagehide", () => setAttached(false));
}

async function start() {
  host = new HostConnection(showUnavailable);
  const created = await host.run([
    { op: "create", class: kBandClsid, as: "band" },
    { op: "create", class: kKorvoBarClsid, as: "bar" },
  ]);
  if (created.error !== undefined || created.results.some((result) => result.hr < 0)) {
    showUnavailable();
    return;
  }
  const hostWindow = (await chrome.windows.getCurrent()).id;
  const [, info] = valuesOf(
    await host.run([call("band", "SetSite", [hostWindow]), call("band", "GetBandInfo", [0, 0, kAllBandInfo]), call("band", "NavigateComplete2")]),
  );
  if (info) document.title = JSON.parse(info).title ?? document.title;
  wireCommands();
  await loadOptions();
  await setAttached(document.visibilityState === "visible");
  setInterval(poll, kPollMs);
}

start();
