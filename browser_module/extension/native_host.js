// The connection to HarvexaHost (docs/host-protocol.md): one port is one host process.

export const kHostName = "com.korvocomputers.harvexa";

// Joins the pieces of a long answer; gives whole messages back as they are.
export class PieceJoiner {
  constructor() {
    this.parts = new Map();
  }

  // The whole message once complete, else null.
  take(message) {
    if (message.piece === undefined) return message;
    const key = JSON.stringify(message.id);
    const parts = this.parts.get(key) ?? [];
    parts.push(message.text);
    if (parts.length < message.pieces) {
      this.parts.set(key, parts);
      return null;
    }
    this.parts.delete(key);
    return JSON.parse(parts.join(""));
  }
}

// Runs one call list on a host process of its own and resolves with the answer. A port of
// its own per job: a call that blocks (DisplayList) holds up nothing else.
// `onEvent` sees the host's event messages (navigate) meanwhile.
export function runCalls(calls, onEvent) {
  return new Promise((resolve, reject) => {
    const port = chrome.runtime.connectNative(kHostName);
    const joiner = new PieceJoiner();
    let answered = false;
    port.onMessage.addListener((message) => {
      if (message.event !== undefined) {
        onEvent(message);
        return;
      }
      const answer = joiner.take(message);
      if (answer === null) return;
      answered = true;
      port.disconnect();
      resolve(answer);
    });
    port.onDisconnect.addListener(() => {
      if (!answered) reject(new Error(chrome.runtime.lastError?.message ?? "the host ended without an answer"));
    });
    port.postMessage({ id: 1, calls });
  });
}

// Keeps one host process that tells of every change of the browser entries. `onEntries`
// gets them at once and after each change; `onGone` when the host cannot be started or ends.
export function watchBrowserEntries(onEntries, onEvent, onGone) {
  const port = chrome.runtime.connectNative(kHostName);
  const joiner = new PieceJoiner();
  port.onMessage.addListener((message) => {
    if (message.event === "browser-entries") {
      onEntries(message.value);
      return;
    }
    if (message.event !== undefined) {
      onEvent(message);
      return;
    }
    const answer = joiner.take(message);
    // Other requests on this port (the window answers) are answered too.
    if (answer?.id === "watch" && answer.results?.[0]?.hr === 0) onEntries(answer.results[0].value);
  });
  port.onDisconnect.addListener(() => onGone(chrome.runtime.lastError?.message ?? "the host ended"));
  port.postMessage({ id: "watch", calls: [{ op: "watch-browser-entries" }] });
  return port;
}
