#!/usr/bin/env python3
"""Writes the manual page as plain text into a C++ source, for a host with
no man command: the program prints it for --help. The page is set by nroff
at 79 columns; bold and underlining are dropped.
Usage: manual_text.py NROFF PAGE OUTPUT.cpp"""
import os
import re
import subprocess
import sys


def plain_text(nroff, page):
    environment = dict(os.environ, GROFF_NO_SGR="1", LC_ALL="C")
    result = subprocess.run([nroff, "-man", "-Tascii", "-rLL=79n", page], check=True,
                            capture_output=True, env=environment)
    text = result.stdout.decode("ascii")
    text = re.sub(r".\x08", "", text)  # overstruck bold and underlined characters
    return re.sub(r"\n{3,}", "\n\n", text).strip("\n") + "\n"


def main():
    nroff, page, output = sys.argv[1:4]
    text = plain_text(nroff, page)
    with open(output, "w", encoding="ascii") as source:
        source.write("// Made by tools/manual_text.py from the manual page; not to be edited.\n")
        source.write('#include "driver/helpers/manual_text.h"\n\n')
        source.write('const std::string_view ManualText = R"manual(' + text + ')manual";\n')


if __name__ == "__main__":
    main()
