// What the page's tests share: the page served from the build folder by a
// small static server, in Debian's Chromium driven headless by
// puppeteer-core; a missing tool is a skip (exit 77), said so.
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, extname, normalize } from "node:path";
import { createRequire } from "node:module";

export const Skip = 77;

export function skip(reason) {
  console.log("SKIP: " + reason);
  process.exit(Skip);
}

function chromiumOnPath() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", "command -v " + name], { encoding: "utf8" }).trim();
    } catch (missing) { /* the next name */ }
  }
  return null;
}

function puppeteerCore() {
  try {
    return createRequire(import.meta.url)("puppeteer-core");
  } catch (missing) {
    skip("puppeteer-core is not installed: npm ci in tests/web");
  }
}

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// The build folder as a static site on a free port of this host alone.
export function serve(folder) {
  const server = createServer((request, response) => {
    const path = normalize(join(folder, decodeURIComponent(new URL(request.url, "http://x").pathname)));
    const file = path.endsWith("/") ? join(path, "index.html") : path;
    if (!file.startsWith(folder) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream" });
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

export async function openPage(folder, { before = [] } = {}) {
  const chromium = chromiumOnPath();
  if (!chromium) skip("no Chromium on PATH");
  if (!existsSync(join(folder, "index.html"))) skip("no page in " + folder);
  const puppeteer = puppeteerCore();
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + mkdtempSync(join(tmpdir(), "hex2kit-chromium-"))];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  const server = await serve(folder);
  const page = await browser.newPage();
  page.on("pageerror", (error) => console.log("page error: " + error.message));
  for (const script of before) await page.evaluateOnNewDocument(readFileSync(script, "utf8"));
  await page.goto("http://127.0.0.1:" + server.address().port + "/");
  await page.waitForSelector("body[data-ready=yes]", { timeout: 60000 });
  const close = async () => { await browser.close(); server.close(); };
  return { browser, page, close };
}

// The closing line of a run of checks, and its exit status.
export function report(failures, passed) {
  for (const failure of failures) console.log("FAIL: " + failure);
  console.log(passed + " passed, " + failures.length + " failed");
  process.exit(failures.length === 0 ? 0 : 1);
}
