"""``python3 -m orvane``: the command line (see :mod:`orvane.cli`)."""

import sys

from .cli import main

sys.exit(main())
