// The toolbar button "Download": a button registration names with a program to run ("Exec");
// a click has the host start that program.

let offeredGuid = null;

// The button now offered, if registration names one.
export function offerDownloadButton(buttons) {
  const button = buttons.find((candidate) => (candidate.values?.Exec ?? "") !== "");
  offeredGuid = button?.guid ?? null;
  return button;
}

// The host finds the program under the button's key itself: the browser names only the button.
export async function runDownloadButton(runCalls, onHostEvent) {
  if (offeredGuid === null) return;
  const answer = await runCalls([{ op: "run-button", guid: offeredGuid }], onHostEvent);
  const failed = answer.error ?? answer.results?.find((result) => result.hr < 0);
  if (failed !== undefined) console.warn("Download:", failed);
}
