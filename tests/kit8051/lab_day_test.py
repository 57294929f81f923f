"""A lab's day on the 8051 kit (kit8051.py): a C program built with sdcc
at 2000h checked, sent paced by the monitor's echo with its verdict, run
with --go and its words seen in --terminal and its --log, its memory
received and compared with srec_cmp, verified; then the same program as
Intel HEX records, the text a send in that format puts on the line, taken
by the monitor's H command and verified.

Usage: lab_day_test.py path/to/hex2kit path/to/send_text_tool
Skipped (77) where s51, sdcc, socat or srecord are missing."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import termios
import tty

from kit8051 import HERE, Kit8051, missing_tools, wait_for

HEX2KIT, SEND_TEXT_TOOL = sys.argv[1], sys.argv[2]
HELLO = "HELLO FROM 2000H"


def run(*arguments, cwd):
    done = subprocess.run([HEX2KIT, *arguments], cwd=cwd, capture_output=True, text=True, timeout=120)
    print("$ hex2kit", " ".join(arguments), "->", done.returncode)
    print(done.stdout + done.stderr, end="")
    return done


def expect(done, status, text=""):
    if done.returncode != status or text not in done.stdout + done.stderr:
        raise AssertionError(f"wanted exit {status} with {text!r}")


def build_program(lab):
    subprocess.run(["sdcc", "-mmcs51", "--code-loc", "0x2000", "--xram-loc", "0x6000", str(HERE / "prog.c"),
                    "-o", "prog.ihx"], cwd=lab, check=True, capture_output=True)
    shutil.copy(lab / "prog.ihx", lab / "PROG.HEX")


def terminal_session(lab, port):
    """--send --go --terminal in tmux: the program's words on the screen."""
    socket = f"hex2kit-kit8051-{os.getpid()}"
    command = (f"{HEX2KIT} --port {port} --send PROG.HEX --go --terminal --log kit.log; "
               f"echo $? > status; sleep 60")
    tmux = ["tmux", "-L", socket, "-f", "/dev/null"]
    subprocess.run(tmux + ["new-session", "-d", "-x", "100", "-y", "30", "-c", str(lab), "bash", "--norc", "-c",
                           command], check=True)
    try:
        screen = lambda: subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True, text=True).stdout
        try:
            wait_for(lambda: HELLO in screen() and screen().rstrip().endswith(">"), "the program's words", 60)
        finally:
            print(screen().rstrip())
        subprocess.run(tmux + ["send-keys", "C-]"], check=True)
        wait_for(lambda: (lab / "status").exists() and (lab / "status").read_text().strip(), "the session's end")
        if (lab / "status").read_text().strip() != "0":
            raise AssertionError("the session did not end with 0")
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True)
    if HELLO not in (lab / "kit.log").read_text(errors="replace"):
        raise AssertionError("the log lacks the program's words")


def talk(port, text, answer, seconds=30):
    """Types text at the kit a byte at a time, each after the kit's answer
    to the one before (a monitor with no input buffer takes them so);
    returns what the kit said, up to `answer` after the last."""
    line = os.open(port, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    heard = bytearray()

    def heard_more(before):
        try:
            heard.extend(os.read(line, 4096))
        except BlockingIOError:
            time.sleep(0.002)
        return len(heard) > before

    try:
        tty.setraw(line, termios.TCSANOW)
        last = 0  # where the answer to the last byte typed begins
        for byte in text:
            last = len(heard)
            os.write(line, bytes([byte]))
            wait_for(lambda: heard_more(last), "the kit's echo", seconds)
        wait_for(lambda: answer in heard[last:] or heard_more(len(heard)) and False, repr(answer), seconds)
        return bytes(heard)
    finally:
        os.close(line)


def format_known(lab):
    """Whether this build's settings take the format key."""
    profile = lab / "format.toml"
    profile.write_text('[kit.k]\nformat = "hex"\n')
    return run("--kits", "--config", str(profile), cwd=lab).returncode == 0


def send_as_intel_hex(lab, port):
    """The program as Intel HEX records, taken by the monitor's H command:
    by --send in that format where the build has it, else the same text
    (the encoder's) typed at the kit here."""
    if format_known(lab):
        expect(run("--port", port, "--format", "hex", "--before", "H\\r", "--send", "PROG.HEX", cwd=lab), 0,
               "KIT: OK")
        return
    print("this build has no format key: the Intel HEX records typed at the kit by the test")
    records = subprocess.run([SEND_TEXT_TOOL, "hex", "PROG.HEX"], cwd=lab, check=True, capture_output=True).stdout
    heard = talk(port, b"H\r" + records, b"> ")
    if b"\r\nOK " not in heard or b"ERR" in heard:
        raise AssertionError("the monitor did not take the Intel HEX records: " + heard.decode(errors="replace"))


def main():
    missing = missing_tools() + [tool for tool in ("tmux",) if shutil.which(tool) is None]
    if missing:
        print("missing:", " ".join(missing), "- skipped")
        return 77
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="hex2kit-kit8051-") as scratch:
        lab = pathlib.Path(scratch)
        shutil.copy(HERE / "hex2kit.toml", lab / "hex2kit.toml")
        build_program(lab)
        with Kit8051(lab) as kit:
            talk(kit.port, b"", b"> ")  # the monitor's start
            expect(run("--check", "PROG.HEX", cwd=lab), 0)
            expect(run("--port", kit.port, "--send", "PROG.HEX", cwd=lab), 0, "KIT: OK")
            terminal_session(lab, kit.port)
            expect(run("--port", kit.port, "--receive", "BACK.HEX", "--range", "2000-20FF", cwd=lab), 0)
            compared = subprocess.run(["srec_cmp", "PROG.HEX", "-intel", "BACK.HEX", "-intel", "-crop", "-within",
                                       "PROG.HEX", "-intel"], cwd=lab, capture_output=True, text=True)
            if compared.returncode != 0:
                raise AssertionError("the memory received differs: " + compared.stdout + compared.stderr)
            expect(run("--port", kit.port, "--verify", "PROG.HEX", cwd=lab), 0, "VERIFIED")
            talk(kit.port, b"L\r$\r\n2000: 00 00 00 00\r\n$", b"> ")
            expect(run("--port", kit.port, "--verify", "PROG.HEX", cwd=lab), 4, "the kit holds 00")
            send_as_intel_hex(lab, kit.port)
            expect(run("--port", kit.port, "--verify", "PROG.HEX", cwd=lab), 0, "VERIFIED")
    print(f"the lab's day took {time.monotonic() - began:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
