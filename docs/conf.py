"""Sphinx configuration of Orvane's documentation pages (scripts/docs.sh builds them)."""

import os
import pathlib
import re
import sys

DOCS = pathlib.Path(__file__).resolve().parent
REPOSITORY = DOCS.parent
sys.path.insert(0, str(REPOSITORY / "python"))  # the package of this tree, for autodoc
sys.path.insert(0, str(DOCS / "_ext"))

project = "Orvane"
author = "Orvane developers"
copyright = "Orvane developers"
# The version, like everything else's, is the one the public header states.
release = re.search(r'^#define ORVANE_VERSION_STRING "([0-9.]+)"$',
                    (REPOSITORY / "include" / "orvane.h").read_text(), re.M).group(1)
version = release

extensions = [
    "myst_parser",
    "sphinx.ext.autodoc",
    "numpydoc",
    "header_reference",
]
source_suffix = {".md": "markdown"}
root_doc = "index"
exclude_patterns = ["_build", "_ext", "Thumbs.db", ".DS_Store"]
myst_enable_extensions = ["colon_fence"]
myst_heading_anchors = 3

# Autodoc imports the package; the library is loaded only by a call.
autodoc_default_options = {"members": True, "member-order": "bysource"}
autodoc_typehints = "none"
numpydoc_show_class_members = False
numpydoc_class_members_toctree = False

html_theme = "alabaster"
html_title = f"Orvane {release}"
html_static_path = []

# A page that is not reachable from the index is an error under -W.
os.environ.setdefault("ORVANE_DOCS", "1")
