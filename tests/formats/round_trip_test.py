"""The texts a send puts on the line in each format, read back by srecord's
own tools: the same memory as each real tool's HEX file, the records well
formed, the S-record type the addresses call for."""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
FIXTURES = sorted((pathlib.Path(__file__).resolve().parent.parent / "data" / "tools").glob("*.hex"))
READERS = {"hex": "-intel", "srec": "-motorola"}


def send_text(form, fixture):
    return subprocess.run([TOOL, form, str(fixture)], check=True, capture_output=True).stdout


def main():
    if not shutil.which("srec_cmp"):
        print("srec_cmp is missing: skipped")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for fixture in FIXTURES:
            for form, reader in READERS.items():
                text = send_text(form, fixture)
                sent = pathlib.Path(scratch) / f"{fixture.stem}.{form}"
                sent.write_bytes(text)
                lines = text.split(b"\r\n")
                if lines[-1] != b"" or any(b"\n" in line or line != line.upper() for line in lines):
                    failures.append(f"{fixture.name} as {form}: not upper case with CR LF line ends")
                compared = subprocess.run(["srec_cmp", str(fixture), "-intel", str(sent), reader],
                                          capture_output=True, text=True)
                if compared.returncode != 0:
                    failures.append(f"{fixture.name} as {form}: {compared.stdout}{compared.stderr}")
                if form == "srec":
                    failures += record_type_problems(fixture, lines[:-1])
    for failure in failures:
        print(failure)
    print(f"{len(FIXTURES)} files, {len(READERS)} formats: {len(failures)} failures")
    return 1 if failures else 0


def record_type_problems(fixture, lines):
    """S1/S9 for data and a start below 10000h, else S2/S8 or S3/S7, the same in every data record."""
    info = subprocess.run(["srec_info", str(fixture), "-intel"], capture_output=True, text=True).stdout
    highest = max(int(end, 16) for end in re.findall(r"[0-9A-F]+ - ([0-9A-F]+)", info))
    start_record = re.search(r"Start Address: ([0-9A-F]+)", info)
    if start_record:
        highest = max(highest, int(start_record.group(1), 16))
    data, start = ("1", "9") if highest <= 0xFFFF else ("2", "8") if highest <= 0xFFFFFF else ("3", "7")
    types = {line[:2].decode() for line in lines}
    if lines[0][:2] != b"S0" or lines[-1][:2] != f"S{start}".encode() or types - {"S0", f"S{data}", f"S{start}"}:
        return [f"{fixture.name}: record types {sorted(types)} for data up to {highest:X}"]
    return []


if __name__ == "__main__":
    sys.exit(main())
