// The page's send against a stand-in navigator.serial that is a simulated
// kit (sim_serial.js): paced by echo and by prompt, judged by the kit's
// verdict, a refusal and a garbled byte each caught at their line, then the
// terminal on the same port.
// node page_send_test.mjs BUILD_WEB SOURCE_DIR
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { openPage, report } from "./browser.mjs";

const [folder, source] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
const hexPath = join(source, "examples", "COUNTER.HEX");
const load = ['pace = "echo"', "before = 'L\\r'", "ready = 'READY\\r\\n'", 'success = "OK"', 'failure = "ERR"'];

// (line, column) of byte `index` of data, both from 1.
function placeOf(data, index) {
  const before = data.subarray(0, index);
  const line = before.filter((value) => value === 10).length + 1;
  return [line, index - (before.lastIndexOf(10) + 1) + 1];
}

const { page, close } = await openPage(folder, { before: [join(here, "sim_serial.js")] });
await (await page.$("#hex-file")).uploadFile(hexPath);
await page.waitForFunction(() => document.body.dataset.converted, { timeout: 60000 });
await page.click("#connect");
const kit = await page.evaluate(() => Array.from(kitBytesForTests()));

async function sendWith(settings, toml) {
  return page.evaluate(async (settings, toml) => {
    await kitPort.shut();
    window.simKitSettings = settings;
    delete document.body.dataset.sendStatus;
    document.getElementById("toml").value = toml;
    document.getElementById("kit-name").value = "";
    await window.hex2kitPage.send();
    const simKit = window.simKit;
    return { status: Number(document.body.dataset.sendStatus), verdict: document.getElementById("verdict").textContent,
             progress: [document.getElementById("progress").value, document.getElementById("progress").max],
             received: simKit.received, writes: simKit.writes, commands: simKit.commands, verdicts: simKit.verdicts,
             options: simKit.options };
  }, settings, toml);
}

const failures = [];
let passed = 0;
function expect(what, ok) { if (ok) ++passed; else failures.push(what); }
const loadText = "L\r".split("").map((c) => c.charCodeAt(0));
const sentAfterLoad = (result) => result.received.slice(loadText.length);

// Paced by the kit's echo, with its load command and its verdict.
const profile = 'default = "lab"\n[kit.lab]\nbaud = 19200\nframe = "7E1"\n' + load.join("\n") + "\n";
let result = await sendWith({}, profile);
expect("echo: exit 0, got " + result.status + " " + result.verdict, result.status === 0);
expect("echo: the verdict shown: " + result.verdict, result.verdict.includes("KIT: OK"));
expect("echo: every KIT byte arrives", JSON.stringify(sentAfterLoad(result)) === JSON.stringify(kit));
expect("echo: one byte at a time", result.writes.every((write) => write.length === 1));
expect("echo: the profile's line", result.options.baudRate === 19200 && result.options.dataBits === 7 &&
                                   result.options.parity === "even" && result.options.stopBits === 1);
expect("echo: the progress bar full", result.progress[0] === result.progress[1] && result.progress[1] === kit.length);

// Paced by the kit's prompt after each line, no echo.
result = await sendWith({ echo: null, command: null, linePrompt: "\r\n>" },
                        'default = "p"\n[kit.p]\npace = "prompt"\nprompt = ">"\nsuccess = "OK"\n');
expect("prompt: exit 0, got " + result.status + " " + result.verdict, result.status === 0);
expect("prompt: every KIT byte arrives", JSON.stringify(result.received) === JSON.stringify(kit));
expect("prompt: no write runs past a line's end",
       result.writes.every((write) => write.indexOf(10) === -1 || write.indexOf(10) === write.length - 1));

// The kit refuses the load: its memory holds none of the file's second line on.
result = await sendWith({ memory: [[0x8000, 0x800F]] }, profile);
expect("refusal: not loaded, status " + result.status, result.status !== 0);
expect("refusal: the kit's words shown: " + result.verdict, /KIT: ERR LINE \d+/.test(result.verdict));

// One byte garbled on the line, a few lines in: caught at its own line and column.
const kitData = Buffer.from(kit);
const garbled = kitData.indexOf(10, 40) + 9;
const [line, column] = placeOf(kitData, garbled);
result = await sendWith({ garbleAt: loadText.length + garbled }, profile);
expect("garbled: not loaded", result.status !== 0);
expect("garbled: caught at line " + line + ", column " + column + ": " + result.verdict,
       result.verdict.includes("line " + line + ", column " + column + ":"));
expect("garbled: nothing sent past it", result.received.length === loadText.length + garbled + 1);

// The terminal on the same port once a good send is over.
await sendWith({}, profile);
result = await page.evaluate(async () => {
  document.getElementById("typed").value = "G 8000";
  document.getElementById("type").click();
  await new Promise((resolve) => setTimeout(resolve, 300));
  return { commands: window.simKit.commands, shown: document.getElementById("terminal").textContent };
});
expect("terminal: the kit got G 8000", result.commands.includes("G 8000"));
expect("terminal: its answer shown: " + JSON.stringify(result.shown.slice(-60)), result.shown.includes("RUNNING"));
await close();
report(failures, passed);
