"""The library's own reports, kept off the host's standard output.

The library prints a report ("ERROR: Singular matrix in LUdcmp ...") on file
descriptor 1 when a factorisation fails, before it returns its status. A
Python caller reads the status; the text would only break what the caller
prints there (JSON, a table, a doctest). While an export that can print runs,
descriptor 1 goes to a temporary file whose content then goes to
``sys.stderr``.

Descriptor 1 belongs to the whole process, so one lock (re-entrant: the
command line holds it around a whole command that calls linprog) keeps two
threads from swapping it under each other; output another thread writes on
descriptor 1 meanwhile goes to stderr with the report.
"""

import contextlib
import os
import sys
import tempfile
import threading

_LOCK = threading.RLock()


@contextlib.contextmanager
def reports_to_stderr():
    """Run the body with descriptor 1 captured; write what it caught to stderr."""
    with _LOCK:
        sys.stdout.flush()
        saved = os.dup(1)
        try:
            with tempfile.TemporaryFile() as capture:
                os.dup2(capture.fileno(), 1)
                try:
                    yield
                finally:
                    sys.stdout.flush()
                    os.dup2(saved, 1)
                    capture.seek(0)
                    reports = capture.read().decode("utf-8", "replace")
                    if reports:
                        sys.stderr.write("library report: " + reports.replace(
                            "\n", "\n  ").rstrip() + "\n")
        finally:
            os.close(saved)
