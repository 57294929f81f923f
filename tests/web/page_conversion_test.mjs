// Every example and every HEX fixture chosen in the page: the KIT file it
// downloads holds the very bytes the native command line writes, and the
// findings and summary it shows are the native --check's.
// node page_conversion_test.mjs BUILD_WEB NATIVE_HEX2KIT SOURCE_DIR [SCREENSHOT]
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readdirSync, readFileSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { openPage, report, skip } from "./browser.mjs";

const [folder, native, source, screenshot] = process.argv.slice(2);
if (!existsSync(native)) skip("no native build at " + native + " to compare with");

function hexFiles(directory, pattern) {
  return readdirSync(directory, { recursive: true }).filter((name) => pattern.test(name)).sort()
                                                     .map((name) => join(directory, name));
}

const files = [...hexFiles(join(source, "examples"), /\.HEX$/), ...hexFiles(join(source, "tests", "data"), /\.hex$/)];

// The native program's KIT bytes and --check words for the file, run beside a copy of it.
function nativeRun(path) {
  const scratch = mkdtempSync(join(tmpdir(), "hex2kit-native-"));
  const name = basename(path);
  copyFileSync(path, join(scratch, name));
  const kitName = name.replace(/\.[^.]*$/, "") + ".KIT";
  spawnSync(native, ["-o", kitName, name], { cwd: scratch });
  const check = spawnSync(native, ["--check", name], { cwd: scratch, encoding: "utf8" });
  const kit = existsSync(join(scratch, kitName)) ? readFileSync(join(scratch, kitName)) : null;
  return { kit, findings: check.stderr.split("\n").filter((line) => line), summary: check.stdout };
}

async function downloaded(directory, name) {
  const path = join(directory, name);
  for (let tries = 0; tries < 400; ++tries) {
    if (existsSync(path) && !existsSync(path + ".crdownload")) return readFileSync(path);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return null;
}

const { browser, page, close } = await openPage(folder);
const downloads = mkdtempSync(join(tmpdir(), "hex2kit-downloads-"));
const session = await browser.target().createCDPSession();
await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
const failures = [];
let passed = 0;
for (const [index, path] of files.entries()) {
  const expected = nativeRun(path);
  const before = await page.evaluate(() => document.body.dataset.converted || "");
  const input = await page.$("#hex-file");
  await input.uploadFile(path);
  await page.waitForFunction((was) => (document.body.dataset.converted || "") !== was, { timeout: 120000 }, before);
  const shown = await page.evaluate(() => ({
    findings: [...document.querySelectorAll("#findings div")].map((item) => item.textContent),
    summary: document.getElementById("summary").textContent,
    canDownload: !document.getElementById("download").disabled,
  }));
  const name = basename(path);
  if (JSON.stringify(shown.findings) !== JSON.stringify(expected.findings))
    failures.push(name + ": findings " + JSON.stringify(shown.findings) + " against " + JSON.stringify(expected.findings));
  else ++passed;
  if (shown.summary !== expected.summary) failures.push(name + ": summary " + JSON.stringify(shown.summary));
  else ++passed;
  if (expected.kit === null) {
    if (shown.canDownload) failures.push(name + ": a KIT file offered where the command line writes none");
    else ++passed;
    continue;
  }
  // Each download in a folder of its own, so that no earlier file answers.
  const into = join(downloads, String(index));
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: into });
  await page.click("#download");
  const kitName = name.replace(/\.[^.]*$/, "") + ".KIT";
  const bytes = await downloaded(into, kitName);
  if (bytes === null || !bytes.equals(expected.kit)) failures.push(name + ": the downloaded KIT bytes differ");
  else ++passed;
}
if (screenshot) {
  await page.setViewport({ width: 1000, height: 1400 });
  await page.screenshot({ path: screenshot, fullPage: false });
}
await close();
console.log("converted " + files.length + " files in the page");
report(failures, passed);
