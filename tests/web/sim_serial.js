// A stand-in navigator.serial whose one port is a simulated kit's monitor,
// put in the page before its own scripts: it takes a load command, answers
// its ready text, reads the KIT file (the opening "$", lines "AAAA: BB ...",
// the closing "$"), stores each byte in its memory and gives its verdict:
// "OK n BYTES", or "ERR LINE n" for the first line it cannot take (lines
// counted from the opening "$" as line 1). It can echo each byte, prompt
// after each line, garble one byte (its low bit flipped, stored and echoed
// so), and fall silent after a given count of bytes, as a kit that hangs.
// window.simKitSettings sets it up; window.simKit is the kit. As a browser
// does, getPorts() gives the port only once requestPort() has granted it,
// and remembers the grant across loads of the page.
(() => {
  const encoder = new TextEncoder();
  const kitLine = /^([0-9A-Fa-f]{4}):((?: [0-9A-Fa-f]{2})*)$/;

  class SimKit {
    constructor(settings) {
      const given = (key, otherwise) => (key in settings ? settings[key] : otherwise);
      this.echo = given("echo", "exact");
      this.prompt = given("prompt", "\r\n> ");
      this.linePrompt = given("linePrompt", null);
      this.command = given("command", "L");
      this.ready = settings.ready ?? "READY\r\n";
      this.ranges = settings.memory ?? [[0, 0xffff]];
      this.garbleAt = settings.garbleAt ?? null;
      this.silentAfter = settings.silentAfter ?? null;
      this.taken = 0;
      this.received = [];
      this.writes = [];  // the size and bytes of each write the page made
      this.memory = new Map();
      this.loading = this.command === null;
      this.opened = false;
      this.line = "";
      this.lineNumber = 1;
      this.errorLine = null;
      this.stored = 0;
      this.verdicts = [];
      this.commands = [];
      this.options = null;
    }

    reply(text) {
      if (this.silentAfter !== null && this.taken >= this.silentAfter) return;
      if (text) this.controller.enqueue(typeof text === "string" ? encoder.encode(text) : text);
    }

    takeIn(bytes) {
      this.writes.push(Array.from(bytes));
      for (let value of bytes) {
        if (this.taken++ === this.garbleAt) value ^= 1;
        this.received.push(value);
        const byte = String.fromCharCode(value);
        if (this.echo === "exact") this.reply(byte);
        else if (this.echo === "crlf") this.reply(byte === "\r" ? "\r\n" : byte === "\n" ? "" : byte);
        if (this.loading) this.load(byte); else this.commandByte(byte);
      }
    }

    commandByte(byte) {
      if (byte === "\n") return;
      if (byte !== "\r") { this.line += byte; return; }
      const text = this.line;
      this.line = "";
      this.commands.push(text);
      if (text === this.command) {
        Object.assign(this, { loading: true, opened: false, lineNumber: 1, errorLine: null, stored: 0 });
        this.reply(this.ready);
        return;
      }
      if (/^G [0-9A-Fa-f]+$/.test(text)) this.reply("RUNNING\r\n");
      else if (text) this.reply("?\r\n");
      this.reply(this.prompt);
    }

    load(byte) {
      if (byte === "\n") return;
      if (byte === "$") {
        if (this.opened) { this.endLine(); this.verdict(); }
        this.opened = true;
        return;
      }
      if (byte === "\r") { this.endLine(); this.lineNumber++; this.reply(this.linePrompt); return; }
      this.line += byte;
    }

    endLine() {
      const text = this.line;
      this.line = "";
      if (!text) return;
      const match = kitLine.exec(text);
      const data = match ? match[2].trim().split(" ").filter((hex) => hex).map((hex) => parseInt(hex, 16)) : [];
      const address = match ? parseInt(match[1], 16) : 0;
      const places = data.map((value, offset) => (address + offset) & 0xffff);
      if (!match || !places.every((place) => this.ranges.some(([first, last]) => first <= place && place <= last))) {
        if (this.errorLine === null) this.errorLine = this.lineNumber;
        return;
      }
      places.forEach((place, index) => this.memory.set(place, data[index]));
      this.stored += data.length;
    }

    verdict() {
      this.loading = false;
      const words = this.errorLine === null ? "OK " + this.stored + " BYTES\r\n" : "ERR LINE " + this.errorLine + "\r\n";
      this.verdicts.push(words);
      this.reply(words);
      this.reply(this.prompt);
    }
  }

  class SimPort {
    constructor() { this.readable = null; this.writable = null; }

    async open(options) {
      const kit = new SimKit(window.simKitSettings || {});
      kit.options = options;
      window.simKit = kit;
      this.readable = new ReadableStream({ start: (controller) => { kit.controller = controller; } });
      this.writable = new WritableStream({ write: (chunk) => kit.takeIn(chunk) });
    }

    async close() { this.readable = null; this.writable = null; }

    getInfo() { return { usbVendorId: 0x1209, usbProductId: 0x4b54 }; }
  }

  const port = new SimPort();
  const granted = "sim-serial.granted";
  const serial = {
    requestPort: async () => { localStorage.setItem(granted, "yes"); return port; },
    getPorts: async () => (localStorage.getItem(granted) === "yes" ? [port] : []),
  };
  Object.defineProperty(navigator, "serial", { value: serial });
})();
