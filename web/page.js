// The page around the module: each action is one run of hex2kit's command
// line in a fresh instance of the module, with the HEX file and the kit's
// settings in its file system in memory; what it prints is shown here.
"use strict";

const $ = (id) => document.getElementById(id);
const kitPort = new KitPort();
const settingsKeys = ["baud", "frame", "flow", "pace", "prompt", "char-delay", "line-delay", "before", "ready",
                      "success", "failure", "go", "format", "kit-name", "toml"];
// The two builds of the module, each compiled once: the kit's, whose runs
// can wait on the port, for sends; the other, faster, for the rest.
const modules = {
  kit: { make: () => Hex2kitModule, code: "hex2kit_page.wasm", compiled: null },
  convert: { make: () => Hex2kitConvertModule, code: "hex2kit_page_convert.wasm", compiled: null },
};
let hexFile = null;   // { name, bytes }
let kitBytes = null;
let running = false;

function compiledModule(which) {
  const module = modules[which];
  if (!module.compiled) module.compiled = fetch(module.code).then((response) => response.arrayBuffer())
                                                             .then((code) => WebAssembly.compile(code));
  return module.compiled;
}

// A file the run wrote, as it lies in the run's memory: a copy of a large
// KIT file would cost as much as writing it.
function writtenFile(FS, path) {
  const node = FS.lookupPath(path).node;
  if (node.contents instanceof Uint8Array && Number.isInteger(node.usedBytes))
    return node.contents.subarray(0, node.usedBytes);
  return FS.readFile(path);
}

// One run of the command line: { status, out, err, files } with the named
// files read back after it. The inputs are lent to the run's files, not
// copied: the runs only read them. `which` is "kit" for a run that talks
// with the kit.
async function runHex2kit(args, inputs, outputs = [], onError = null, which = "convert") {
  const code = await compiledModule(which);
  let out = "", err = "";
  return new Promise((resolve, reject) => {
    let instance = null;
    const finish = (status) => {
      const files = {};
      for (const name of outputs) {
        try { files[name] = writtenFile(instance.FS, "/work/" + name); } catch (missing) { files[name] = null; }
      }
      resolve({ status, out, err, files });
    };
    modules[which].make()({
      arguments: args,
      // Only the kit's build can wait on the port; the other has none.
      kitPort: which === "kit" ? kitPort : null,
      print: (text) => { out += text + "\n"; },
      printErr: (text) => { err += text + "\n"; if (onError) onError(text); },
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(code, imports).then((made) => receive(made, code));
        return {};
      },
      preRun: [(module) => {
        instance = module;
        module.FS.mkdir("/work");
        for (const [name, bytes] of Object.entries(inputs)) {
          module.FS.writeFile("/work/" + name, bytes, { canOwn: true });
          // A profile that others may write is refused, as it should be.
          module.FS.chmod("/work/" + name, 0o644);
        }
        module.FS.chdir("/work");
      }],
      onExit: finish,
      onAbort: (what) => reject(new Error(String(what))),
    }).catch(reject);
  });
}

function lines(text) { return text.split("\n").filter((line) => line !== ""); }

function showFindings(err) {
  const shown = $("findings");
  shown.textContent = "";
  for (const line of lines(err)) {
    const item = document.createElement("div");
    item.textContent = line;
    item.className = / warning: /.test(line) ? "warning" : "defect";
    shown.appendChild(item);
  }
  if (!shown.firstChild) shown.textContent = "none";
}

async function convert(name, bytes) {
  hexFile = { name, bytes };
  kitBytes = null;
  $("download").disabled = true;
  $("status").textContent = "Converting " + name + "...";
  const started = performance.now();
  const kitName = name.replace(/\.[^.]*$/, "") + ".KIT";
  const isKit = /\.kit$/i.test(name);
  const check = isKit ? { out: "", err: "" } : await runHex2kit(["--check", name], { [name]: bytes });
  const made = isKit ? { status: 0, err: "", files: { [kitName]: bytes } }
                     : await runHex2kit(["-o", kitName, name], { [name]: bytes }, [kitName]);
  const seconds = (performance.now() - started) / 1000;
  showFindings(check.err);
  $("summary").textContent = check.out;
  kitBytes = made.files[kitName];
  if (made.status === 0 && kitBytes) {
    $("kit-text").textContent = new TextDecoder("latin1").decode(kitBytes.subarray(0, 200000));
    $("download").disabled = false;
    $("download").dataset.name = kitName;
    $("status").textContent = name + ": " + kitBytes.length + " bytes of KIT text in " + seconds.toFixed(2) + " s";
  } else {
    $("kit-text").textContent = "";
    $("status").textContent = lines(made.err).filter((line) => !/ warning: /.test(line)).join("; ") ||
                              name + ": no KIT file";
  }
  $("send").disabled = !(kitPort.port && kitBytes);
  document.body.dataset.converted = String(Date.now());
}

// The address of the last download is given up only by the next one: the
// browser may start reading it late on a busy machine.
let lastDownload = null;

function download() {
  if (lastDownload) URL.revokeObjectURL(lastDownload);
  lastDownload = URL.createObjectURL(new Blob([kitBytes], { type: "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = lastDownload;
  link.download = $("download").dataset.name;
  link.click();
}

// TOML's basic strings take the same escapes as hex2kit's texts.
function tomlText(text) { return '"' + text.replace(/"/g, '\\"') + '"'; }

function settingsAsToml() {
  const keys = [["baud", $("baud").value, false], ["frame", $("frame").value, true], ["flow", $("flow").value, true],
                ["char-delay", $("char-delay").value, false], ["line-delay", $("line-delay").value, false],
                ["pace", $("pace").value, true], ["prompt", $("prompt").value, true],
                ["before", $("before").value, true], ["ready", $("ready").value, true],
                ["success", $("success").value, true], ["failure", $("failure").value, true],
                ["go", $("go").value, true], ["format", $("format").value, true]];
  const body = keys.filter(([, value]) => value !== "" && value !== "0")
                   .map(([key, value, quoted]) => key + " = " + (quoted ? tomlText(value) : value));
  return 'default = "page"\n\n[kit.page]\n' + body.join("\n") + "\n";
}

function keepSettings() {
  const kept = {};
  for (const key of settingsKeys) kept[key] = $(key).value;
  localStorage.setItem("hex2kit.settings", JSON.stringify(kept));
}

function restoreSettings() {
  const kept = JSON.parse(localStorage.getItem("hex2kit.settings") || "{}");
  for (const key of settingsKeys) if (key in kept) $(key).value = kept[key];
}

// The lines of standard error without the progress line drawn among them.
function withoutProgress(text) {
  return text.split(/[\r\n]/).map((part) => part.replace(/\x1b\[K/g, ""))
             .filter((part) => part !== "" && !/^\d+\/\d+ bytes /.test(part));
}

function showProgress(text) {
  const drawn = [...text.matchAll(/(\d+)\/(\d+) bytes/g)];
  if (drawn.length === 0) return;
  const counts = drawn[drawn.length - 1];
  $("progress").max = Number(counts[2]) || 1;
  $("progress").value = Number(counts[1]);
  $("progress-text").textContent = counts[1] + " of " + counts[2] + " bytes";
  return true;
}

async function send() {
  if (running || !kitBytes) return;
  running = true;
  kitPort.stopAsked = false;
  kitPort.onBytes = null;
  $("send").disabled = true;
  $("stop").disabled = false;
  $("verdict").textContent = "Sending...";
  $("verdict").className = "";
  $("send-log").textContent = "";
  const kitName = $("download").dataset.name;
  const inputs = { [kitName]: kitBytes };
  const args = ["--send", "web-serial"];
  if ($("toml").value.trim() !== "") {
    inputs["hex2kit.toml"] = new TextEncoder().encode($("toml").value);
    args.push("--config", "hex2kit.toml");
    if ($("kit-name").value.trim() !== "") args.push("--kit", $("kit-name").value.trim());
  }
  // A HEX file goes as itself, so that a profile's other formats have its records.
  const sent = $("format").value === "kit" || !hexFile || /\.kit$/i.test(hexFile.name) ? kitName : hexFile.name;
  if (sent !== kitName) inputs[sent] = hexFile.bytes;
  args.push(sent);
  const log = (text) => {
    showProgress(text);
    for (const line of withoutProgress(text)) $("send-log").textContent += line + "\n";
  };
  try {
    const result = await runHex2kit(args, inputs, [], log, "kit");
    const words = lines(result.out).concat(withoutProgress(result.err));
    const stopped = result.status !== 0 && kitPort.stopAsked;
    $("verdict").textContent = (result.status === 0 ? "Sent: " : stopped ? "Stopped: " : "Not loaded: ") + words.join(" / ");
    $("verdict").className = result.status === 0 ? "ok" : "bad";
    document.body.dataset.sendStatus = String(result.status);
  } catch (error) {
    $("verdict").textContent = "The send failed: " + error.message;
    $("verdict").className = "bad";
  }
  running = false;
  $("send").disabled = false;
  $("stop").disabled = true;
  startTerminal();
}

function startTerminal() {
  const shown = $("terminal");
  const decoder = new TextDecoder("latin1");
  const kept = kitPort.kept.splice(0);
  const show = (bytes) => {
    shown.textContent += decoder.decode(bytes).replace(/\r\n?/g, "\n");
    shown.scrollTop = shown.scrollHeight;
  };
  for (const chunk of kept) show(chunk);
  kitPort.onBytes = show;
  $("typed").disabled = false;
  $("type").disabled = false;
}

async function type() {
  if (running) return;
  const text = $("typed").value + "\r";
  $("typed").value = "";
  await kitPort.write(new TextEncoder().encode(text));
}

function usePort(port, note) {
  kitPort.choose(port);
  $("send").disabled = running || !kitBytes;
  $("connect").textContent = "Connected";
  $("port-note").textContent = note;
}

// What tells a port from the others the browser let this page use: its
// USB identity where it has one.
function portIdentity(port) {
  const info = port.getInfo ? port.getInfo() : {};
  return JSON.stringify({ vendor: info.usbVendorId ?? null, product: info.usbProductId ?? null });
}

async function connect() {
  try {
    const port = await navigator.serial.requestPort();
    usePort(port, "");
    localStorage.setItem("hex2kit.port", portIdentity(port));
  } catch (error) {
    $("verdict").textContent = "No port chosen: " + error.message;
  }
}

// On load, the port the browser let this page use before, so that a send
// needs no Connect: the one last chosen, or else the only one.
async function offerPortGrantedBefore() {
  let offered = false;
  try {
    const ports = await navigator.serial.getPorts();
    const last = localStorage.getItem("hex2kit.port");
    const port = ports.find((granted) => portIdentity(granted) === last) || (ports.length === 1 ? ports[0] : null);
    if (port && !kitPort.port) {
      usePort(port, "the port used before");
      offered = true;
    }
  } catch (error) { /* none offered: Connect still asks */ }
  document.body.dataset.portOffered = offered ? "yes" : "no";
}

async function readFile(file) { return new Uint8Array(await file.arrayBuffer()); }

function wire() {
  restoreSettings();
  for (const key of settingsKeys) $(key).addEventListener("change", keepSettings);
  $("hex-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (file) await convert(file.name, await readFile(file));
  });
  const drop = $("drop");
  drop.addEventListener("dragover", (event) => { event.preventDefault(); drop.classList.add("over"); });
  drop.addEventListener("dragleave", () => drop.classList.remove("over"));
  drop.addEventListener("drop", async (event) => {
    event.preventDefault();
    drop.classList.remove("over");
    const file = event.dataTransfer.files[0];
    if (file) await convert(file.name, await readFile(file));
  });
  $("download").addEventListener("click", download);
  $("from-form").addEventListener("click", () => { $("toml").value = settingsAsToml(); $("kit-name").value = ""; keepSettings(); });
  $("toml-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    if (file) { $("toml").value = await file.text(); keepSettings(); }
  });
  if ("serial" in navigator) {
    $("connect").addEventListener("click", connect);
    $("send").addEventListener("click", send);
    $("stop").addEventListener("click", () => { kitPort.stopAsked = true; kitPort.wake(); });
    $("type").addEventListener("click", type);
    $("typed").addEventListener("keydown", (event) => { if (event.key === "Enter") type(); });
    offerPortGrantedBefore();
  } else {
    $("no-serial").hidden = false;
    $("serial-controls").hidden = true;
  }
  Promise.all([compiledModule("convert"), compiledModule("kit")]).then(() => { document.body.dataset.ready = "yes"; });
}

// For the tests and for scripts: the page's own conversion of given bytes.
window.hex2kitPage = { convert, runHex2kit, send, connect, settingsAsToml };
window.kitBytesForTests = () => kitBytes;
// A run's end after a wait on the port unwinds to the event loop as an
// ExitStatus: the run is over, not in error.
window.addEventListener("error", (event) => { if (event.error && event.error.name === "ExitStatus") event.preventDefault(); });
window.addEventListener("unhandledrejection", (event) => { if (event.reason && event.reason.name === "ExitStatus") event.preventDefault(); });
wire();
