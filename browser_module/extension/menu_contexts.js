// Where a menu entry is offered: the "Contexts" bits of its registry entry in the browser's
// terms. No value means every context.
const kContextBits = [
  [0x01, ["page", "frame"]], // the page itself
  [0x02, ["image"]],
  [0x04, ["editable"]], // form controls
  [0x08, ["page", "frame"]], // tables: part of the page here
  [0x10, ["selection"]],
  [0x20, ["link"]],
];

export function menuContexts(contexts) {
  if (contexts === null || contexts === undefined) return ["all"];
  const chosen = new Set();
  for (const [bit, names] of kContextBits) {
    if ((contexts & bit) !== 0) names.forEach((name) => chosen.add(name));
  }
  return chosen.size > 0 ? [...chosen] : ["all"];
}
