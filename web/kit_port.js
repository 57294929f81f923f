// The kit's serial port as the module sees it (src/web/serial_port_web.cpp):
// a Web Serial port, or anything shaped like one (the tests' simulated kit),
// whose bytes are read all the time and kept until the module reads them,
// or shown by the terminal when no send is running. Reads, writes and
// pauses are promises; a stop asked for ends each wait as a break would.
"use strict";

const PortStopped = -1;
const PortTimedOut = -2;
const PortLost = -3;

class KitPort {
  constructor() {
    this.port = null;
    this.options = null;
    this.kept = [];        // chunks the kit sent that no one took yet
    this.wakes = new Set();
    this.stopAsked = false;
    this.lost = false;
    this.detail = "";
    this.onBytes = null;   // the terminal, while it is shown the bytes
  }

  choose(port) { this.port = port; }

  wake() { for (const wake of [...this.wakes]) wake(); }

  // 0 open; 2 no port chosen; 3 refused; 5 any other problem.
  async open(options) {
    if (!this.port) return 2;
    const same = this.options && JSON.stringify(this.options) === JSON.stringify(options);
    try {
      if (this.port.readable && !same) await this.shut();
      if (!this.port.readable) {
        await this.port.open(options);
        this.options = options;
        this.lost = false;
        this.readAll();
      }
    } catch (error) {
      this.detail = String(error.message || error);
      return error.name === "InvalidStateError" || error.name === "NetworkError" ? 3 : 5;
    }
    this.kept = [];
    return 0;
  }

  async readAll() {
    const reader = this.port.readable.getReader();
    this.reader = reader;
    try {
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        if (this.onBytes) this.onBytes(value); else this.kept.push(value);
        this.wake();
      }
    } catch (error) {
      this.detail = String(error.message || error);
      this.lost = true;
    } finally {
      reader.releaseLock();
      this.reader = null;
      this.wake();
    }
  }

  async shut() {
    if (this.reader) await this.reader.cancel().catch(() => {});
    await this.port.close().catch(() => {});
    this.options = null;
  }

  // The module's end of a send: the port stays open for the terminal.
  close() {}

  async write(bytes) {
    if (this.lost || !this.port.writable) return PortLost;
    const writer = this.port.writable.getWriter();
    try {
      await writer.write(bytes);
      return bytes.length;
    } catch (error) {
      this.detail = String(error.message || error);
      this.lost = true;
      return PortLost;
    } finally {
      writer.releaseLock();
    }
  }

  // Resolves when bytes come, the wait ends, a stop is asked for or the
  // line is lost; `millis` -1 waits without end.
  waitForEvent(millis) {
    return new Promise((resolve) => {
      let timer = null;
      const wake = () => { this.wakes.delete(wake); clearTimeout(timer); resolve(); };
      this.wakes.add(wake);
      if (millis >= 0) timer = setTimeout(wake, millis);
    });
  }

  async read(capacity, millis) {
    const ends = millis < 0 ? Infinity : performance.now() + millis;
    for (;;) {
      if (this.stopAsked) return PortStopped;
      if (this.kept.length > 0) return this.take(capacity);
      if (this.lost) return PortLost;
      const left = ends - performance.now();
      if (left <= 0) return PortTimedOut;
      await this.waitForEvent(left === Infinity ? -1 : left);
    }
  }

  take(capacity) {
    const first = this.kept[0];
    if (first.length <= capacity) { this.kept.shift(); return first; }
    this.kept[0] = first.subarray(capacity);
    return first.subarray(0, capacity);
  }

  async pause(millis) {
    if (this.stopAsked) return PortStopped;
    if (millis > 0) {
      const ends = performance.now() + millis;
      while (!this.stopAsked && performance.now() < ends) await this.waitForEvent(ends - performance.now());
    } else {
      // Even a wait for room lets the page draw and the reads come in.
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    if (this.stopAsked) return PortStopped;
    return this.lost ? PortLost : 0;
  }

  async drain() { return this.lost ? PortLost : 0; }

  dropInput() { this.kept = []; }
}
