"""The cases of a send paced and judged by the kit's replies, with the
simulated kit of tests/kit as a kit's monitor on the far side of a
pseudo-terminal pair.
A test class takes PaceCases and gives SendCases' hooks (program, port_name,
file_argument, line_settings) and unittest.TestCase.

The slow kit here takes bytes off its line four times as fast as its
program works on them, into a buffer of 128 bytes (a line of 32 data bytes and a little more), with no flow control:
sent to without pacing, it loses bytes.
"""

import os
import shutil
import signal
import time

from send_cases import SendSetup, kit_text

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL_FILES = os.path.join(os.path.dirname(HERE), "data", "tools")
SLOW = {"capacity": 128, "wire_rate": 20000, "process_rate": 5000}
# A kit's monitor: it echoes each byte, prompts after each command and
# verdict, and "L" starts a load.
MONITOR = {"echo": "exact", "prompt": b"\r\n> ", "load_command": b"L", "flow": False}


def place_of(data, index):
    """(line, column) of byte `index` of data, both from 1."""
    line = data[:index].count(b"\n") + 1
    return line, index - (data.rfind(b"\n", 0, index) + 1) + 1


def errors(err):
    """The lines of standard error but the checks' warnings on a HEX file."""
    return [line for line in err.splitlines() if ": warning: " not in line]


def memory_of(data):
    """The bytes the KIT text `data` puts at each address."""
    memory = {}
    for line in data.replace(b"$", b"").split(b"\r\n"):
        if b":" in line:
            address, values = line.split(b":")
            for offset, value in enumerate(bytes.fromhex(values.decode())):
                memory[(int(address, 16) + offset) & 0xFFFF] = value
    return memory


class PaceCases(SendSetup):
    def monitor(self, **settings):
        for key, value in list(SLOW.items()) + list(MONITOR.items()):
            settings.setdefault(key, value)
        return self.kit(**settings)

    def tool_file(self, name):
        path = os.path.join(self.directory, name)
        shutil.copyfile(os.path.join(TOOL_FILES, name), path)
        return path

    def kit_of(self, hex_path):
        with open(os.path.splitext(hex_path)[0] + ".KIT", "rb") as file:
            return file.read()

    def run_send(self, kit, *arguments):
        process = self.start(*arguments)
        kit.run_until_done(process, deadline=self.deadline)
        return self.finish(process)

    def test_every_byte_of_real_tool_files_arrives_paced_by_echo_or_by_prompt(self):
        names = sorted(name for name in os.listdir(TOOL_FILES) if name.endswith(".hex"))
        self.assertTrue(names)
        kinds = [("echo", {"echo": "crlf"}, []), ("echo", {"echo": "exact"}, []),
                 ("prompt", {"echo": None, "line_prompt": b"\r\n>"}, ["--prompt", ">"]),
                 ("prompt", {"echo": "exact", "line_prompt": b"\r\n>"}, ["--prompt", "\\r\\n>"])]
        for name in names:
            path = self.tool_file(name)
            for pace, monitor, options in kinds:
                with self.subTest(name=name, pace=pace, monitor=monitor):
                    kit = self.monitor(loading=True, **monitor)
                    status, out, err = self.run_send(kit, "--send", self.port_name(kit), "--pace", pace,
                                                     *options, "--success", "OK", self.file_argument(path))
                    data = self.kit_of(path)
                    self.assertEqual((status, errors(err)), (0, []))
                    self.assertTrue(out.endswith("SENT %d BYTES TO %s\nKIT: OK %d BYTES\n"
                                                 % (len(data), self.port_name(kit), kit.stored)), out)
                    self.assertEqual((kit.lost, bytes(kit.received)), (0, data))
        largest = max(names, key=lambda name: os.path.getsize(os.path.join(TOOL_FILES, name)))
        kit = self.monitor(loading=True, echo="crlf")
        status, _, _ = self.run_send(kit, "--send", self.port_name(kit), self.file_argument(self.tool_file(largest)))
        self.assertEqual(status, 0)
        self.assertGreater(kit.lost, 0, "the slow kit kept up without pacing")

    def test_a_garbled_and_a_lost_byte_are_caught_at_their_own_line(self):
        data = kit_text(8)
        path = self.kit_file(data)
        cases = [({"garble_at": data.index(b"\n", 40) + 9}, "sent '%s', the kit echoed '%s'"),
                 ({"lose_at": data.index(b"\n", 120) + 5}, "no echo within 400 ms")]
        for fault, message in cases:
            with self.subTest(fault=fault):
                kit = self.monitor(loading=True, echo="exact", **fault)
                before = self.line_settings(kit)
                index = list(fault.values())[0]
                status, out, err = self.run_send(kit, "--send", self.port_name(kit), "--pace", "echo",
                                                 "--reply-timeout", "400", self.file_argument(path))
                line, column = place_of(data, index)
                sent = chr(data[index])
                words = message % (sent, chr(data[index] ^ 1)) if "%s" in message else message
                self.assertEqual((status, out), (4, ""))
                self.assertEqual(err, "hex2kit: %s: line %d, column %d: %s\n"
                                 % (self.port_name(kit), line, column, words))
                self.assertEqual(kit.got(), index + 1, "bytes went out after the fault")
                self.expect_port_as_found(kit, before)

    def test_ctrl_c_while_waiting_for_the_echo_stops_at_once_and_puts_the_port_back(self):
        data = kit_text(4)
        path = self.kit_file(data)
        kit = self.monitor(loading=True, echo=None)  # never echoes
        before = self.line_settings(kit)
        process = self.start("--send", self.port_name(kit), "--pace", "echo", "--reply-timeout", "60000",
                             self.file_argument(path))
        kit.run(lambda k: k.got() == 1, deadline=self.deadline)
        asked = time.monotonic()
        process.send_signal(signal.SIGINT)
        kit.run(lambda k: process.poll() is not None, deadline=self.deadline)
        status, out, err = self.finish(process)
        self.assertLess(time.monotonic() - asked, self.stop_within + 1.0)
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, "hex2kit: %s: interrupted after 1 of %d bytes\n" % (self.port_name(kit), len(data)))
        self.assertEqual(kit.got(), 1)
        self.expect_port_as_found(kit, before)

    def test_the_kits_error_ends_with_exit_4_and_its_line(self):
        path = self.kit_file(kit_text(4))  # at 0000, outside the kit's memory
        kit = self.monitor(loading=True, echo=None, holds=((0x8000, 0x8FFF),), capacity=4096)
        status, out, err = self.run_send(kit, "--send", self.port_name(kit), "--success", "OK", "--failure", "ERR",
                                         self.file_argument(path))
        self.assertEqual((status, err), (4, "hex2kit: %s: KIT: ERR LINE 2\n" % self.port_name(kit)))
        self.assertEqual(out, "")

    def test_no_answer_ends_with_exit_4_once_the_timeout_has_passed(self):
        data = kit_text(4)
        path = self.kit_file(data)
        kit = self.monitor(loading=True, echo=None, verdict=False, capacity=4096)
        process = self.start("--send", self.port_name(kit), "--success", "OK", "--reply-timeout", "500",
                             self.file_argument(path))
        kit.run(lambda k: k.got() == len(data), deadline=self.deadline)
        arrived = time.monotonic()
        kit.run(lambda k: process.poll() is not None, deadline=self.deadline)
        waited = time.monotonic() - arrived
        status, out, err = self.finish(process)
        self.assertEqual((status, out), (4, ""))
        self.assertEqual(err, "hex2kit: %s: no answer from the kit within 500 ms\n" % self.port_name(kit))
        self.assertGreaterEqual(waited, 0.4)
        self.assertLess(waited, 0.5 + self.deadline / 2)

    def write_profile(self, kit, *lines):
        text = ['default = "lab"', "", "[kit.lab]", 'port = "%s"' % self.port_name(kit)] + list(lines)
        with open(os.path.join(self.directory, "hex2kit.toml"), "w") as file:
            file.write("\n".join(text) + "\n")

    LOAD = ['pace = "echo"', "before = 'L\\r'", "ready = 'READY\\r\\n'", 'success = "OK"', 'failure = "ERR"']

    def test_the_profile_alone_does_a_whole_load(self):
        data = kit_text(6)
        path = self.kit_file(data)
        kit = self.monitor(echo="crlf", prompt=b"\r\n> ")
        self.write_profile(kit, *self.LOAD)
        status, out, err = self.run_send(kit, "--send", self.file_argument(path))
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "SENT %d BYTES TO %s\nKIT: OK 96 BYTES\n" % (len(data), self.port_name(kit)))
        self.assertEqual(kit.commands, [b"L"])
        self.assertEqual(bytes(kit.received), b"L\r" + data)
        self.assertEqual(kit.memory, memory_of(data))

    def test_a_flag_beats_the_profile(self):
        path = self.kit_file(kit_text(3))
        never = [line.replace('"OK"', '"NEVER"') for line in self.LOAD] + ["reply-timeout = 300"]
        kit = self.monitor(echo="crlf")
        self.write_profile(kit, *never)
        status, _, err = self.run_send(kit, "--send", self.file_argument(path))
        self.assertEqual((status, err), (4, "hex2kit: %s: no answer from the kit within 300 ms\n"
                                         % self.port_name(kit)))
        kit = self.monitor(echo="crlf")
        self.write_profile(kit, *never)
        status, out, err = self.run_send(kit, "--send", self.file_argument(path), "--success", "OK")
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.endswith("KIT: OK 48 BYTES\n"), out)

    def test_go_types_the_go_text_with_the_start_after_a_good_load(self):
        data = kit_text(3)
        path = self.kit_file(data.replace(b"\n00", b"\n80"))  # at 8000, 8010, 8020
        cases = [([], 0x8000), (["8010"], 0x8010)]
        for address, went in cases:
            with self.subTest(address=address):
                kit = self.monitor(echo="crlf")
                self.write_profile(kit, *self.LOAD, "go = 'G {addr}\\r'")
                status, _, err = self.run_send(kit, "--send", self.file_argument(path), "--go", *address)
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(kit.went, went)
                self.assertEqual(kit.commands, [b"L", b"G %04X" % went])

    def test_data_outside_the_profiles_memory_sends_nothing(self):
        path = os.path.join(self.directory, "low.hex")
        with open(path, "wb") as file:
            file.write(b":0300000002000CEF\r\n:00000001FF\r\n")  # at 0000
        kit = self.monitor(loading=True, echo="crlf")
        self.write_profile(kit, 'memory = ["8000-8FFF", "9000-9FFF"]', *self.LOAD[:1])
        status, out, err = self.finish(self.start("--send", self.file_argument(path)))
        self.assertEqual(status, 1)
        self.assertIn("outside the kit's memory 8000-9FFF", err)
        kit.run(lambda k: time.sleep(0.05) or True)
        self.assertEqual(kit.got(), 0)

    def test_bad_profiles_each_give_their_file_and_line(self):
        path = self.kit_file(kit_text(3))
        cases = [(['pace = "echoes"'], 5, "pace needs echo, prompt or none, not echoes"),
                 (['baud = "fast"'], 5, "baud must be a whole number, not a string"),
                 (["", "bauds = 9600"], 6, "unknown key bauds in [kit.lab]"),
                 (['memory = "9000-8000"'], 5, "memory takes ranges such as 8000-9FFF,A000-A7FF, not '9000-8000'"),
                 (["before = 'L\\q'"], 5, "before: \\q is not an escape; the escapes are \\r, \\n, \\t, \\xHH and \\\\"),
                 (['pace = "prompt"'], 5, "pace prompt needs the kit's prompt, --prompt TEXT")]
        for lines, line, message in cases:
            with self.subTest(lines=lines):
                kit = self.monitor()
                self.write_profile(kit, *lines)
                status, out, err = self.finish(self.start("--send", self.file_argument(path)))
                self.assertEqual((status, out), (2, ""))
                self.assertEqual(err, "hex2kit.toml:%d: %s\n" % (line, message))
                kit.run(lambda k: time.sleep(0.05) or True)
                self.assertEqual(kit.got(), 0)
