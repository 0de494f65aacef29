#!/usr/bin/env bash
# Builds the documentation pages of docs/ into build/docs/html with Debian's
# Sphinx (MyST Markdown, numpydoc, autodoc of the Python package of this tree,
# the C reference read from include/orvane.h). Any warning is an error, a page
# that no table of contents reaches included.
# Usage: scripts/docs.sh [extra sphinx-build options]
set -euo pipefail
cd "$(dirname "$0")/.."
python=/usr/bin/python3
[[ -x $python ]] || python=python3
rm -rf build/docs
exec "$python" -m sphinx -W --keep-going -n -b html -d build/docs/doctrees "$@" docs build/docs/html
