// What both browser benchmarks share: the build they run (first argument, build/release by
// default), the link counts (the further arguments, 100 10000 100000 by default), a page of
// N links of a default file type, and the table of figures.

import path from "node:path";
import { fileURLToPath } from "node:url";

const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const [buildArg, ...countArgs] = process.argv.slice(2);
const build = path.resolve(buildArg ?? path.join(source, "build/release"));
// The test support reads these when it is imported, so they are set before the benchmarks import it.
process.env.HARVEXA_BIN_DIR = path.join(build, "bin");
process.env.HARVEXA_REGISTER_TOOL = path.join(build, "bin/harvexa_test_register_module");
process.env.HARVEXA_WIDGET_PROBE_PLUGIN_ROOT = path.join(build, "test-plugins");

export const counts = countArgs.length > 0 ? countArgs.map(Number) : [100, 10000, 100000];

export function pageOf(count) {
  const anchors = [];
  for (let i = 0; i < count; i++) anchors.push(`<a href="files/file${i}.zip">file ${i}</a>`);
  return `<html><body><h1 id="title">${count} links</h1>${anchors.join("\n")}</body></html>`;
}

// Prints one row per count: the seconds `measure(count)` gives.
export async function report(heading, measure) {
  console.log(`links\t${heading}`);
  for (const count of counts) console.log(`${count}\t${(await measure(count)).toFixed(2)} s`);
}
