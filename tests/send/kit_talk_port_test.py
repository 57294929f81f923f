"""hex2kit --send talking with monitors as they are in the field, on a
pseudo-terminal pair (tests/send/kit_talk_cases.py).
Usage: kit_talk_port_test.py path/to/hex2kit"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit_talk_cases import KitTalkCases  # noqa: E402
from send_cases import OnThisHostTestProfileOnly, run_on_this_host  # noqa: E402


class KitTalkTest(OnThisHostTestProfileOnly, KitTalkCases, unittest.TestCase):
    pass


if __name__ == "__main__":
    run_on_this_host()
