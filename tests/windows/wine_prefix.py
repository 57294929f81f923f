"""The wine prefix of a Windows build (beside its hex2kit.exe), made ready
for a wine test: its server started here and quiet, so that what it writes
(a pseudo-terminal it opens first becomes its terminal, and it reports its
objects when that one hangs up) lands in no pane or report; the prefix made
by a first run of the program. The server stays for the runs of the tests.
And the COM ports of the tests: a link in the prefix's dosdevices to the
device wine is to take for the port."""

import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WINE = os.environ.get("HEX2KIT_WINE64", "/usr/lib/wine/wine64")


def start_prefix(exe):
    """The prefix beside `exe`, ready."""
    prefix = os.path.join(os.path.dirname(exe), "wine")
    subprocess.run([os.path.join(os.path.dirname(WINE), "wineserver"), "-p5"],
                   env=dict(os.environ, WINEPREFIX=prefix), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    subprocess.run([os.path.join(ROOT, "tools", "wine_run.sh"), prefix, exe, "--version"],
                   check=True, stdout=subprocess.DEVNULL)
    return prefix


def port_link(prefix, name):
    """The link that makes COM port `name` in `prefix`."""
    return os.path.join(prefix, "dosdevices", name.lower())


def unlink_port(prefix, name):
    if os.path.lexists(port_link(prefix, name)):
        os.remove(port_link(prefix, name))


def link_port(prefix, name, target):
    """COM port `name` in `prefix` is `target` (a pseudo-terminal) from now on."""
    unlink_port(prefix, name)
    os.symlink(target, port_link(prefix, name))
