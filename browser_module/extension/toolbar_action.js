// The extension's one toolbar action. The toolbar button "Download" is the product's main
// button and has the action's click whenever it is registered; with only the side bar
// registered the click opens the bar; with neither the action is disabled. The bar stays at
// hand beside "Download" through the action's context menu (side_panel.js).

import { offerDownloadButton } from "./download_button.js";
import { offerSideBar } from "./side_panel.js";

const kUnofferedTitle = "Download Harvexa";

// Offers the action for the toolbar buttons registration names and the side bar, if one is.
export async function offerToolbarAction(buttons, bar) {
  const download = offerDownloadButton(buttons);
  await offerSideBar(bar);
  // The browser opens the panel itself on the click: a side panel opens only in answer to a
  // user's gesture, and that click is one.
  const clickOpensBar = download === undefined && bar !== undefined;
  await chrome.sidePanel.setPanelBehavior({ openPanelOnActionClick: clickOpensBar });
  const title = (clickOpensBar ? bar.buttonText : download?.values.ButtonText) || kUnofferedTitle;
  await chrome.action.setTitle({ title });
  if (download !== undefined || bar !== undefined) await chrome.action.enable();
  else await chrome.action.disable();
}
