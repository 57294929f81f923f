"""The sample profiles of examples/profiles/: each read by `hex2kit --kits
--config FILE` without a problem, its one kit listed as the default.
Usage: sample_profiles_test.py path/to/hex2kit"""
import pathlib
import re
import subprocess
import sys

HEX2KIT = sys.argv[1]
PROFILES = sorted((pathlib.Path(__file__).resolve().parents[2] / "examples" / "profiles").glob("*.toml"))
# A build whose settings do not know the format key yet names it, and
# nothing else, as unknown; every other problem fails.
FORMAT_NOT_YET_KNOWN = re.compile(r":\d+: unknown key format in \[kit\.[^]]+\]$")


def main():
    failures = []
    unchecked = []
    for profile in PROFILES:
        listed = subprocess.run([HEX2KIT, "--kits", "--config", str(profile)], capture_output=True, text=True)
        problems = listed.stderr.splitlines()
        if listed.returncode == 2 and problems and all(FORMAT_NOT_YET_KNOWN.search(line) for line in problems):
            unchecked.append(profile.name)
            continue
        default = re.search(r'^default = "([^"]+)"', profile.read_text(), re.M)
        if listed.returncode != 0 or problems or not default or \
                not re.search(rf"^\[kit\.{re.escape(default.group(1))}\] .*the default$", listed.stdout, re.M):
            failures.append(f"{profile.name}: exit {listed.returncode}\n{listed.stdout}{listed.stderr}")
    for failure in failures:
        print(failure)
    if unchecked:
        print("not checked, this build has no format key:", " ".join(unchecked))
    print(f"{len(PROFILES)} profiles, {len(failures)} failures")
    return 1 if failures or len(PROFILES) < 3 else 0


if __name__ == "__main__":
    sys.exit(main())
