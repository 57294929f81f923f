// The page's send against a stand-in navigator.serial that is a simulated
// kit (sim_serial.js): paced by echo and by prompt, judged by the kit's
// verdict, a refusal and a garbled byte each caught at their line, a send
// stopped on the page, then the terminal on the same port, and on the next
// load of the page the port granted before.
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
const failures = [];
let passed = 0;
function expect(what, ok) { if (ok) ++passed; else failures.push(what); }

await page.waitForSelector("body[data-port-offered]");
const firstLoad = await page.evaluate(() => ({ offered: document.body.dataset.portOffered,
                                               sendDisabled: document.getElementById("send").disabled }));
expect("first load: no port offered before one is granted", firstLoad.offered === "no" && firstLoad.sendDisabled);
await page.click("#connect");
const kit = await page.evaluate(() => Array.from(kitBytesForTests()));

// A send with the simulated kit set up so; with `stopWhenTaken`, the page's
// Stop is clicked once the kit has taken that many bytes.
async function sendWith(settings, toml, stopWhenTaken = null) {
  return page.evaluate(async (settings, toml, stopWhenTaken) => {
    if (kitPort.port) await kitPort.shut();
    window.simKitSettings = settings;
    window.simKit = null;
    delete document.body.dataset.sendStatus;
    document.getElementById("toml").value = toml;
    document.getElementById("kit-name").value = "";
    let over = false;
    const sending = window.hex2kitPage.send().then(() => { over = true; });
    if (stopWhenTaken !== null) {
      while (!over && !(window.simKit && window.simKit.taken >= stopWhenTaken))
        await new Promise((resolve) => setTimeout(resolve, 10));
      document.getElementById("stop").click();
    }
    await sending;
    // A send that never opened the port met no kit.
    const simKit = window.simKit || { received: [], writes: [], commands: [], verdicts: [], options: {} };
    return { status: Number(document.body.dataset.sendStatus), verdict: document.getElementById("verdict").textContent,
             progress: [document.getElementById("progress").value, document.getElementById("progress").max],
             received: simKit.received, writes: simKit.writes, commands: simKit.commands, verdicts: simKit.verdicts,
             options: simKit.options, stopDisabled: document.getElementById("stop").disabled,
             sendDisabled: document.getElementById("send").disabled };
  }, settings, toml, stopWhenTaken);
}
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

// A kit that hangs a hundred bytes into the file: Stop ends the send where
// it waits (for an echo that would not time out first), the page says so,
// and the next send goes whole.
const hangsAfter = loadText.length + 100;
result = await sendWith({ silentAfter: hangsAfter }, profile + "reply-timeout = 600000\n", hangsAfter);
expect("stop: not loaded, status " + result.status, result.status !== 0);
expect("stop: the page says it stopped: " + result.verdict,
       /^Stopped: /.test(result.verdict) && result.verdict.includes("interrupted after"));
expect("stop: nothing sent past the byte the kit hung at, got " + result.received.length,
       result.received.length === hangsAfter);
expect("stop: Stop off and Send on again", result.stopDisabled && !result.sendDisabled);
result = await sendWith({}, profile);
expect("after a stop: exit 0, got " + result.status + " " + result.verdict, result.status === 0);
expect("after a stop: every KIT byte arrives", JSON.stringify(sentAfterLoad(result)) === JSON.stringify(kit));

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

// The next load of the page offers the port granted before: a send needs no Connect.
await page.reload();
await page.waitForSelector("body[data-ready=yes][data-port-offered]", { timeout: 60000 });
const nextLoad = await page.evaluate(() => ({ offered: document.body.dataset.portOffered,
                                              connect: document.getElementById("connect").textContent,
                                              note: document.getElementById("port-note").textContent }));
expect("next load: the port granted before offered: " + JSON.stringify(nextLoad),
       nextLoad.offered === "yes" && nextLoad.connect === "Connected" && nextLoad.note !== "");
await (await page.$("#hex-file")).uploadFile(hexPath);
await page.waitForFunction(() => document.body.dataset.converted, { timeout: 60000 });
expect("next load: Send on once the file is converted", await page.evaluate(() => !document.getElementById("send").disabled));
result = await sendWith({}, profile);
expect("next load: sent without Connect, got " + result.status + " " + result.verdict, result.status === 0);
expect("next load: every KIT byte arrives", JSON.stringify(sentAfterLoad(result)) === JSON.stringify(kit));
await close();
report(failures, passed);
