"""hex2kit --send paced and judged by a kit's monitor on a pseudo-terminal
pair (tests/send/pace_cases.py). Usage: pace_port_test.py path/to/hex2kit"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pace_cases import PaceCases  # noqa: E402
from send_cases import OnThisHostTestProfileOnly, run_on_this_host  # noqa: E402


class PaceTest(OnThisHostTestProfileOnly, PaceCases, unittest.TestCase):
    pass


if __name__ == "__main__":
    run_on_this_host()
