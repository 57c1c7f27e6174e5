// The side bar: while registration names an explorer bar (a button of the browser's bar
// handler whose band class is registered), the toolbar action opens the side panel with the
// bar page; otherwise the action is disabled and no side panel is offered.

export const kBarPage = "HarvexaBar.htm";
const kUnofferedTitle = "Download Harvexa";

// The band's bar page lies beside its module under this name; the extension carries its own
// copy, as a side panel shows only the extension's own pages.
export async function offerSideBar(bars) {
  const bar = bars[0];
  if (bar !== undefined) {
    await chrome.sidePanel.setOptions({ path: kBarPage, enabled: true });
    // The browser opens the panel itself on the action's click: a side panel opens only in
    // answer to a user's gesture.
    await chrome.sidePanel.setPanelBehavior({ openPanelOnActionClick: true });
    await chrome.action.setTitle({ title: bar.buttonText || kUnofferedTitle });
    await chrome.action.enable();
    return;
  }
  await chrome.sidePanel.setPanelBehavior({ openPanelOnActionClick: false });
  await chrome.sidePanel.setOptions({ enabled: false });
  await chrome.action.setTitle({ title: kUnofferedTitle });
  await chrome.action.disable();
}
