// The toolbar button "Download": offered as the extension's toolbar action while registration
// names a button that runs a program ("Exec"); a click has the host start that program.

const kUnofferedTitle = "Download Harvexa";
let offeredGuid = null;

export async function offerDownloadButton(buttons) {
  const button = buttons.find((candidate) => (candidate.values?.Exec ?? "") !== "");
  offeredGuid = button?.guid ?? null;
  if (button === undefined) {
    await chrome.action.setTitle({ title: kUnofferedTitle });
    await chrome.action.disable();
    return;
  }
  await chrome.action.setTitle({ title: button.values.ButtonText || kUnofferedTitle });
  await chrome.action.enable();
}

// The host finds the program under the button's key itself: the browser names only the button.
export async function runDownloadButton(runCalls, onHostEvent) {
  if (offeredGuid === null) return;
  const answer = await runCalls([{ op: "run-button", guid: offeredGuid }], onHostEvent);
  const failed = answer.error ?? answer.results?.find((result) => result.hr < 0);
  if (failed !== undefined) console.warn("Download:", failed);
}
