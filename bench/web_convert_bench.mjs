// Times the web build's conversion of a generated HEX file (64 MiB unless
// SIZE-MIB says): the command line under node (build-web/hex2kit.js), and
// the page in headless Chromium, whole (its --check and its conversion, as a
// chosen file gets them) and in parts (an empty run of the module, the
// --check, the conversion), each the best of RUNS; the native build, where
// given, as context. The KIT file the page makes is held to node's. With
// OTHER_BUILD_WEB (an earlier build-web), the two pages convert the file in
// alternating pairs (the order swapped every other pair), so that both see
// the same state of a noisy machine, and the medians are compared.
// Usage: node bench/web_convert_bench.mjs BUILD_WEB [NATIVE_HEX2KIT [SIZE-MIB [RUNS [OTHER_BUILD_WEB]]]]
// (puppeteer-core from `npm ci` in tests/web, and Chromium on PATH; "" skips NATIVE_HEX2KIT)
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { openPage } from "../tests/web/browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const [folderArgument, native = "", sizeArgument = "64", runsArgument = "3", other = ""] = process.argv.slice(2);
if (!folderArgument) {
  console.error("usage: node bench/web_convert_bench.mjs BUILD_WEB [NATIVE_HEX2KIT [SIZE-MIB [RUNS [OTHER_BUILD_WEB]]]]");
  process.exit(2);
}
const folder = resolve(folderArgument);
const runs = Number(runsArgument);
const scratch = mkdtempSync(join(tmpdir(), "hex2kit-web-bench-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));
const hexPath = join(scratch, "BIG.HEX");
execFileSync("python3", [join(here, "make_hex.py"), hexPath, String(Number(sizeArgument) * 1024 * 1024)]);
const hexBytes = readFileSync(hexPath).length;

function bestOf(count, run) {
  let best = Infinity;
  for (let index = 0; index < count; ++index) {
    const started = process.hrtime.bigint();
    run();
    best = Math.min(best, Number(process.hrtime.bigint() - started) / 1e9);
  }
  return best;
}

function line(what, seconds, extra = "") {
  const rate = seconds > 0 ? hexBytes / 1048576 / seconds : 0;
  console.log(what.padEnd(28) + seconds.toFixed(3).padStart(9) + " s  " + rate.toFixed(1).padStart(7) + " MiB/s" + extra);
}

console.log("HEX file " + (hexBytes / 1048576).toFixed(1) + " MiB; best of " + runs);
// Its type 04 records draw warnings, which do not matter here.
const quiet = { stdio: ["ignore", "ignore", "ignore"] };
if (native && existsSync(native)) line("native", bestOf(runs, () => execFileSync(native, ["-o", join(scratch, "NATIVE.KIT"), hexPath], quiet)));
const nodeKit = join(scratch, "NODE.KIT");
line("node module", bestOf(runs, () => execFileSync("node", [join(folder, "hex2kit.js"), "-o", nodeKit, hexPath], quiet)));

// The page of `where` with the generated file chosen in it once.
async function pageWithFile(where) {
  const opened = await openPage(where);
  await (await opened.page.$("#hex-file")).uploadFile(hexPath);
  await opened.page.waitForFunction(() => document.body.dataset.converted, { timeout: 600000 });
  return opened;
}

// The seconds the page takes to convert the chosen file again, whole.
function convertAgain(page) {
  return page.evaluate(async () => {
    const started = performance.now();
    await window.hex2kitPage.convert(hexFile.name, hexFile.bytes);
    return (performance.now() - started) / 1000;
  });
}

const { page, close } = await pageWithFile(folder);
const timed = await page.evaluate(async (runs) => {
  const { name, bytes } = hexFile;
  const best = async (run) => {
    let fastest = Infinity;
    for (let index = 0; index < runs; ++index) {
      const started = performance.now();
      await run();
      fastest = Math.min(fastest, (performance.now() - started) / 1000);
    }
    return fastest;
  };
  return {
    whole: await best(() => window.hex2kitPage.convert(name, bytes)),
    empty: await best(() => window.hex2kitPage.runHex2kit(["--version"], { [name]: bytes })),
    check: await best(() => window.hex2kitPage.runHex2kit(["--check", name], { [name]: bytes })),
    conversion: await best(() => window.hex2kitPage.runHex2kit(["-o", "BIG.KIT", name], { [name]: bytes }, ["BIG.KIT"])),
    kit: kitBytesForTests().length,
  };
}, runs);
const pageKit = await page.evaluate(async () => {
  const bytes = kitBytesForTests();
  const digest = await crypto.subtle.digest("SHA-256", bytes);
  return Array.from(new Uint8Array(digest)).map((byte) => byte.toString(16).padStart(2, "0")).join("");
});

// Alternating pairs against the other build's page, in the same browser state.
let compared = null;
if (other) {
  const earlier = await pageWithFile(resolve(other));
  const times = { this: [], other: [] };
  for (let pair = 0; pair < Math.max(runs, 2) * 2; ++pair) {
    const order = pair % 2 === 0 ? ["this", "other"] : ["other", "this"];
    for (const which of order) times[which].push(await convertAgain(which === "this" ? page : earlier.page));
  }
  await earlier.close();
  const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length / 2;
    return sorted.length % 2 ? sorted[Math.floor(middle)] : (sorted[middle - 1] + sorted[middle]) / 2;
  };
  compared = { pairs: times.this.length, this: median(times.this), other: median(times.other) };
}
await close();
const { createHash } = await import("node:crypto");
const nodeDigest = createHash("sha256").update(readFileSync(nodeKit)).digest("hex");

line("page: a chosen file", timed.whole, "  (its --check, then its conversion)");
line("page: an empty run", timed.empty, "  (--version, with the HEX file in its files)");
line("page: --check", timed.check);
line("page: the conversion", timed.conversion);
if (compared) {
  line("page, this build (median)", compared.this, "  (" + compared.pairs + " pairs)");
  line("page, " + other + " (median)", compared.other, "  (" + (compared.other / compared.this).toFixed(2) + "x this build's time)");
}
console.log("page's KIT file " + (pageKit === nodeDigest ? "the same as node's" : "DIFFERS from node's") +
            " (" + timed.kit + " bytes)");
process.exit(pageKit === nodeDigest ? 0 : 1);
