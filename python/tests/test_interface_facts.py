"""Every copy of the interface's facts agrees with include/orvane.h and exports.list.

The header states the fifteen exports (result and argument kinds), the size limits
and the result codes; exports.list states the names and ordinals. The Python
package, the Excel module, the web page's limits, the header's own "Ordinal N" comments
and function-pointer types, and the documentation's table of exports restate them: a
drift in any one fails here.
"""

import ctypes
import re

import pytest

from shared_data import ROOT

from orvane import graph, optimize, raw, sequencing

HEADER = ROOT / "include" / "orvane.h"
EXPORTS_LIST = ROOT / "src" / "exports" / "exports.list"
MODULE = ROOT / "bindings" / "vba" / "Orvane.bas"
WEB_MODULE = ROOT / "web" / "orvane.js"

# C kind of each argument or result -> the VBA type that has its size.
VBA_TYPE = {"int32_t": "Long", "double": "Double", "uint8_t": "Byte", "orv_bool": "Byte"}
# Header names that are words of VBA itself, and the names the module uses.
RENAMED = {"Base": "Basis"}
# C kind -> ctypes type: of a result, and of the element an argument points to.
CTYPE = {"void": None, "orv_bool": ctypes.c_uint8, "uint8_t": ctypes.c_uint8,
         "int32_t": ctypes.c_int32, "double": ctypes.c_double}


def _without_comments(text):
    return re.sub(r"/\*.*?\*/", " ", text, flags=re.S)


def _parameters(name, args):
    """[(argument name, pointee type, const)] of a C argument list."""
    params = []
    for arg in args.split(","):
        arg = " ".join(arg.split())
        if arg in ("void", ""):
            continue
        match = re.fullmatch(r"(const )?(\w+) ?\* ?(\w+)", arg)
        assert match, f"{name}: argument {arg!r} is not passed by address"
        params.append((match.group(3), match.group(2), bool(match.group(1))))
    return params


def header_exports():
    """name -> (result type, [(argument name, pointee type, const)]) from the prototypes."""
    text = _without_comments(HEADER.read_text())
    return {name: (result, _parameters(name, args)) for result, name, args in
            re.findall(r"ORV_API\s+(\w+)\s+(\w+)\s*\(([^)]*)\)\s*;", text)}


def header_pointer_types():
    """name -> (result type, parameters) from the orv_<name>_fn typedefs."""
    text = _without_comments(HEADER.read_text())
    return {name: (result, _parameters(name, args)) for result, name, args in
            re.findall(r"typedef\s+(\w+)\s*\(\s*\*\s*orv_(\w+)_fn\s*\)\s*\(([^)]*)\)\s*;", text)}


def header_macros():
    """ORV_ macro name -> integer value (the size limits and result codes)."""
    text = HEADER.read_text()
    return {name: int(value) for name, value in
            re.findall(r"^#define\s+ORV_(\w+)\s+\(?(-?\d+)\)?\s*(?:/\*.*)?$", text, re.M)}


def ordinals():
    """name -> ordinal, from exports.list."""
    table = {}
    for line in EXPORTS_LIST.read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            name, number = line.split()
            table[name] = int(number)
    return table


def module_declarations():
    """name -> (Sub/Function, result type or None, lib, [(ByRef/ByVal, name, type)])."""
    text = MODULE.read_text().replace("\r\n", "\n").replace(" _\n", " ")
    pattern = re.compile(r'^Public Declare PtrSafe (Function|Sub) (\w+) Lib "([^"]+)" '
                         r'\(([^)]*)\)(?: As (\w+))?\s*$', re.M)
    declared = {}
    for kind, name, lib, args, result in pattern.findall(text):
        params = [re.fullmatch(r"(ByRef|ByVal) (\w+) As (\w+)", a.strip()).groups()
                  for a in args.split(",") if a.strip()]
        declared[name] = (kind, result or None, lib, params)
    return text, declared


def test_the_header_declares_the_listed_exports_each_under_its_ordinal_comment():
    listed = ordinals()
    assert sorted(listed.values()) == list(range(1, 16))
    exports = header_exports()
    assert set(exports) == set(listed)
    # The comment that documents an export starts with its ordinal and ends right
    # before its prototype; no other "Ordinal" comment may stand anywhere else.
    text = HEADER.read_text()
    commented = dict(re.findall(r"/\* Ordinal (\d+)\.(?:(?!\*/).)*\*/\s*ORV_API\s+\w+\s+(\w+)\s*\(",
                                text, flags=re.S))
    assert {name: int(n) for n, name in commented.items()} == listed
    assert len(re.findall(r"Ordinal \d+", text)) == len(listed)


def test_the_function_pointer_types_match_the_prototypes():
    assert header_pointer_types() == header_exports()


def test_raw_binds_every_export_with_the_header_signature_in_ordinal_order():
    listed = ordinals()
    assert list(raw.SIGNATURES) == sorted(listed, key=listed.get)
    for name, (result, params) in header_exports().items():
        restype, argtypes = raw.SIGNATURES[name]
        assert restype is CTYPE[result], name
        assert argtypes == [ctypes.POINTER(CTYPE[kind]) for _, kind, _ in params], name
        function = getattr(raw, name)
        assert (function.restype, function.argtypes) == (restype, argtypes), name


def test_raw_names_every_header_macro_with_its_value():
    macros = header_macros()
    assert {"GRAPH_MAX_NODES", "ESTSEC_MAX_JOBS", "ATRAD_MAX_JOBS",
            "SIMPLEX_MAX_COLUMNS", "SIMPLEX_OPTIMAL", "FLOW_REFUSED"} <= set(macros)
    assert {name: getattr(raw, name, None) for name in macros} == macros
    # and nothing raw calls a code or limit is missing from the header
    constants = {name for name, value in vars(raw).items()
                 if name.isupper() and isinstance(value, int)}
    assert constants == set(macros)


@pytest.mark.parametrize("module, name, macro", [
    (graph, "MAX_NODES", "GRAPH_MAX_NODES"),
    (sequencing, "ATRAD_MAX_JOBS", "ATRAD_MAX_JOBS"),
    (sequencing, "EVALUATE_MAX_JOBS", "ESTSEC_MAX_JOBS"),
    (optimize, "SIMPLEX_MAX_COLUMNS", "SIMPLEX_MAX_COLUMNS"),
])
def test_the_package_checks_calls_against_the_header_limits(module, name, macro):
    assert getattr(module, name) == header_macros()[macro]


def test_the_web_page_takes_the_header_limits_from_one_place():
    block = re.search(r"export const LIMITS = Object\.freeze\(\{(.*?)\}\);", WEB_MODULE.read_text(),
                      flags=re.S)
    assert block, "web/orvane.js exports no LIMITS"
    limits = {name: int(value) for name, value in re.findall(r"(\w+): (\d+),", block.group(1))}
    macros = header_macros()
    assert limits == {name: value for name, value in macros.items() if "_MAX_" in name}
    # The page's scripts compare a count with LIMITS, never with the number itself.
    bare = re.compile(r"(?:length|\bn)\s*[<>]=?\s*(?:%s)\b" % "|".join(map(str, limits.values())))
    for script in sorted(WEB_MODULE.parent.glob("*.js")):
        for number, line in enumerate(script.read_text().splitlines(), 1):
            assert not bare.search(line.split("//", 1)[0]), (script.name, number, line)


def test_every_export_is_declared_in_vba_with_its_arguments_in_order():
    exports = header_exports()
    text, declared = module_declarations()
    # every Declare line was understood: none is left unparsed or without PtrSafe
    assert text.count("Declare ") == len(declared) == len(exports) == 15
    assert set(declared) == set(exports)
    for name, (result, params) in exports.items():
        kind, vba_result, lib, vba_params = declared[name]
        assert lib == "Orvane.dll", name
        if result == "void":
            assert (kind, vba_result) == ("Sub", None), name
        else:
            assert (kind, vba_result) == ("Function", VBA_TYPE[result]), name
        assert len(vba_params) == len(params), name
        for (c_name, c_type, _), (passing, vba_name, vba_type) in zip(params, vba_params):
            assert passing == "ByRef", (name, c_name)
            assert vba_name.lower() == RENAMED.get(c_name, c_name).lower(), (name, c_name)
            assert vba_type == VBA_TYPE[c_type], (name, c_name, c_type, vba_type)


def test_vba_constants_are_the_header_macros_and_the_wrappers_use_them():
    macros = header_macros()
    text, _ = module_declarations()
    constants = {name: int(value) for name, value in
                 re.findall(r"^Public Const ORV_(\w+) As Long = (-?\d+)\s*$", text, re.M)}
    assert constants == macros
    # A limit compared as a bare number in the code (comments and strings aside)
    # would be a second copy of it.
    limits = {str(value) for name, value in macros.items() if "_MAX_" in name}
    for number, line in enumerate(text.splitlines(), 1):
        code = re.sub(r'"[^"]*"', '""', line).split("'", 1)[0]
        if code.startswith("Public Const "):
            continue
        assert not set(re.findall(r"\b\d+\b", code)) & limits, (number, line)


def test_vba_wrappers_call_the_exports_with_the_declared_argument_count():
    text, declared = module_declarations()
    body = text[text.index("Wrappers."):]
    calls = 0
    for name, (kind, _, _, params) in declared.items():
        # Functions are called with parentheses; Subs as statements without them.
        pattern = rf"\b{name}\(([^()]*(?:\([^()]*\)[^()]*)*)\)" if kind == "Function" \
            else rf"^\s*{name} (.*)$"
        for args in re.findall(pattern, body, flags=re.M):
            calls += 1
            assert len(args.split(",")) == len(params), (name, args)
    assert calls >= 8


def test_the_documented_table_of_exports_has_every_ordinal_and_argument_count():
    # The table may live in the README or in a documentation page.
    pages = [ROOT / "README.md", *sorted((ROOT / "docs").rglob("*.md"))]
    row = re.compile(r"^\|\s*(\d+)\s*\|\s*`(\w+)\(([^)]*)\)`\s*\|", re.M)
    tables = [(page, row.findall(page.read_text())) for page in pages]
    tables = [(page, rows) for page, rows in tables if rows]
    assert tables, "no table of the exports (| ordinal | `Name(args)` |) in README.md or docs/"
    exports = header_exports()
    for page, rows in tables:
        assert {name: int(n) for n, name, _ in rows} == ordinals(), page
        assert len(rows) == len(exports), page
        for _, name, args in rows:
            count = len([a for a in args.split(",") if a.strip()])
            assert count == len(exports[name][1]), (page, name, args)
