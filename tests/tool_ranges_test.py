#!/usr/bin/env python3
"""The HEX files that real tools wrote (tests/data/tools) check without a
defect, and the address ranges of the summary line are those srec_info
reads from the same file. Skipped (77) when srec_info is not installed.
Usage: tool_ranges_test.py path/to/hex2kit"""
import pathlib
import re
import shutil
import subprocess
import sys

TOOLS = pathlib.Path(__file__).resolve().parent / "data" / "tools"


def hex2kit_ranges(binary, path):
    run = subprocess.run([binary, "--check", str(path)], capture_output=True, text=True)
    defects = [line for line in run.stderr.splitlines() if ": warning: " not in line]
    if run.returncode != 0 or defects:
        raise AssertionError(f"{path.name}: status {run.returncode}, defects {defects}")
    # " at SPAN" for one range, " at SPAN in N ranges: RANGE RANGE ..." for more.
    found = re.search(r" at ([0-9A-F]+-[0-9A-F]+)(?: in \d+ ranges: ((?:[0-9A-F]+-[0-9A-F]+ ?)+))?", run.stdout)
    if not found:
        return []
    ranges = found.group(2) or found.group(1)
    return [tuple(int(end, 16) for end in pair.split("-")) for pair in ranges.split()]


def srec_info_ranges(path):
    run = subprocess.run(["srec_info", str(path), "-intel"], capture_output=True, text=True, check=True)
    return [(int(first, 16), int(last, 16))
            for first, last in re.findall(r"([0-9A-F]+) - ([0-9A-F]+)", run.stdout)]


def main():
    binary = sys.argv[1]
    if shutil.which("srec_info") is None:
        print("srec_info is not installed")
        return 77
    files = sorted(TOOLS.glob("*.hex"))
    if not files:
        print(f"no fixtures in {TOOLS}")
        return 1
    failed = 0
    for path in files:
        ours, theirs = hex2kit_ranges(binary, path), srec_info_ranges(path)
        verdict = "ok" if ours == theirs else "DIFFER"
        print(f"{path.name}: hex2kit {[f'{a:X}-{b:X}' for a, b in ours]}, "
              f"srec_info {[f'{a:X}-{b:X}' for a, b in theirs]}: {verdict}")
        failed += ours != theirs
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
