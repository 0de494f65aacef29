"""The directive ``orvane-header``: the C reference, read from include/orvane.h.

The header documents itself: a comment block before each export (its
ordinal, what it does, every argument in or out with its length, the
results), banner comments before each family, the result codes as macros.
The directive lays these out as a page, so that the reference cannot drift
from the header: families as rubrics, each export as a ``c:function`` whose
body is its comment, word for word, and the macros as one code block.
"""

import pathlib
import re

from docutils import nodes
from docutils.parsers.rst import Directive
from docutils.statemachine import StringList

HEADER = pathlib.Path(__file__).resolve().parents[2] / "include" / "orvane.h"

_BANNER = re.compile(r"/\* =+ \*/\n((?:/\*.*\*/\n)+?)/\* =+ \*/\n")
_EXPORT = re.compile(r"/\*((?:(?!\*/).)*)\*/\n(ORV_API [^;]*;)", re.S)


def _comment_text(lines):
    """The text of a block of /* ... */ lines, without the comment marks."""
    text = []
    for line in lines.splitlines():
        line = re.sub(r"^\s*/?\*+ ?", "", line.rstrip())
        line = re.sub(r"\s*\*/$", "", line)
        text.append(line)
    if text:
        text[0] = text[0].lstrip()
    return text


def parse(source):
    """The header as (introduction, constants, [(banner, [(declaration, comment)])])."""
    intro = _comment_text(source[:source.index("*/") + 2])
    body = source[source.index('extern "C" {') + len('extern "C" {'):]
    first_banner = _BANNER.search(body)
    constants = body[:first_banner.start()].strip()
    constants = re.sub(r"^#endif\s*", "", constants)  # the end of #ifdef __cplusplus
    families = []
    banners = list(_BANNER.finditer(body))
    for k, banner in enumerate(banners):
        end = banners[k + 1].start() if k + 1 < len(banners) else len(body)
        part = body[banner.end():end]
        title = " ".join(line.strip() for line in _comment_text(banner.group(1))).strip()
        exports = [(" ".join(decl.replace("ORV_API ", "", 1).split()).rstrip(";"),
                    _comment_text(comment))
                   for comment, decl in _EXPORT.findall(part)]
        families.append((title, exports, part if not exports else None))
    return intro, constants, families


class HeaderReference(Directive):
    has_content = False

    def run(self):
        self.state.document.settings.record_dependencies.add(str(HEADER))
        intro, constants, families = parse(HEADER.read_text())
        rst = []

        def literal(lines, language="text"):
            rst.extend([f".. code-block:: {language}", ""])
            rst.extend("   " + line if line else "" for line in lines)
            rst.append("")

        literal(intro)
        rst.extend([".. rubric:: Constants and types", ""])
        literal(constants.splitlines(), "c")
        for title, exports, rest in families:
            rst.extend([f".. rubric:: {title}", ""])
            if rest is not None:
                # A family of declarations without exports (the pointer types).
                literal(rest.split("#ifdef __cplusplus")[0].strip().splitlines(), "c")
                continue
            for declaration, comment in exports:
                rst.extend([f".. c:function:: {declaration}", ""])
                rst.extend(["   ::", ""])
                rst.extend("      " + line if line else "" for line in comment)
                rst.append("")
        container = nodes.container()
        self.state.nested_parse(StringList(rst, str(HEADER)), self.content_offset, container)
        return container.children


def setup(app):
    app.add_directive("orvane-header", HeaderReference)
    return {"parallel_read_safe": True, "parallel_write_safe": True}
