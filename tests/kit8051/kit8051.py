"""The 8051 kit of the tests: the simulator s51 running the lab monitor
(monitor.asm, assembled here with sdas8051), its UART on one end of a
pseudo-terminal pair made by socat; the other end is the kit's port.

    with Kit8051(scratch) as kit:
        run(["hex2kit", "--send", kit.port, ...])

Tools() names what is missing, for a test to skip on."""
import os
import pathlib
import shutil
import subprocess
import time

HERE = pathlib.Path(__file__).resolve().parent
TOOLS = ("s51", "sdas8051", "sdld", "sdcc", "socat", "srec_cmp", "srec_cat")


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def assemble_monitor(scratch):
    """monitor.asm to an Intel HEX file in scratch; its path."""
    scratch = pathlib.Path(scratch)
    shutil.copy(HERE / "monitor.asm", scratch / "monitor.asm")
    subprocess.run(["sdas8051", "-plosgff", "monitor.rel", "monitor.asm"], cwd=scratch, check=True,
                   capture_output=True)
    subprocess.run(["sdld", "-i", "monitor.ihx", "monitor.rel"], cwd=scratch, check=True, capture_output=True,
                   stdin=subprocess.DEVNULL)
    return scratch / "monitor.ihx"


def wait_for(condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError(f"{what} did not come within {seconds} s")
        time.sleep(0.02)


class Kit8051:
    """s51 and socat, started on entry and ended on exit; `port` is the
    kit's end of the line, `log` what the simulator said."""

    def __init__(self, scratch):
        self.scratch = pathlib.Path(scratch)
        self.processes = []
        self.port = None
        self.log = self.scratch / "s51.log"

    def __enter__(self):
        monitor = assemble_monitor(self.scratch)
        kit_end, cpu_end = self.scratch / "kit-port", self.scratch / "cpu-port"
        self.processes.append(subprocess.Popen(
            ["socat", f"PTY,raw,echo=0,link={kit_end}", f"PTY,raw,echo=0,link={cpu_end}"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for(lambda: kit_end.exists() and cpu_end.exists(), "socat's pseudo-terminals")
        self.port = os.path.realpath(kit_end)
        commands = self.scratch / "s51.cmd"
        # Code and data memory one: a program loaded with movx runs. The UART
        # looks at its pty at every cycle, or it stops taking input from it.
        commands.write_text("memory create addressdecoder xram 0 0xffff rom_chip 0\n"
                            "expr uart0_check_often=1\n")
        with open(self.log, "wb") as log:
            self.processes.append(subprocess.Popen(
                ["s51", "-t", "52", "-X", "11.0592M", "-s", os.path.realpath(cpu_end), "-C", str(commands),
                 "-G", str(monitor)], stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT))
        return self

    def __exit__(self, *exception):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        return False
