"""The Excel module declares every export exactly as include/orvane.h does."""

import re

from shared_data import ROOT

HEADER = ROOT / "include" / "orvane.h"
MODULE = ROOT / "bindings" / "vba" / "Orvane.bas"

# C kind of each argument or result -> the VBA type that has its size.
VBA_TYPE = {"int32_t": "Long", "double": "Double", "uint8_t": "Byte", "orv_bool": "Byte"}
# Header names that are words of VBA itself, and the names the module uses.
RENAMED = {"Base": "Basis"}


def header_exports():
    """name -> (result type, [(argument name, pointee type)]) from the header."""
    text = re.sub(r"/\*.*?\*/", " ", HEADER.read_text(), flags=re.S)
    exports = {}
    for result, name, args in re.findall(r"ORV_API\s+(\w+)\s+(\w+)\s*\(([^)]*)\)\s*;", text):
        params = []
        for arg in args.split(","):
            arg = arg.strip()
            if arg in ("void", ""):
                continue
            match = re.fullmatch(r"(?:const\s+)?(\w+)\s*\*\s*(\w+)", arg)
            assert match, f"{name}: argument {arg!r} is not passed by address"
            params.append((match.group(2), match.group(1)))
        exports[name] = (result, params)
    return exports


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


def test_every_export_is_declared_with_its_arguments_in_order():
    exports = header_exports()
    text, declared = module_declarations()
    assert len(exports) == 15
    # every Declare line was understood: none is left unparsed or without PtrSafe
    assert text.count("Declare ") == len(declared) == 15
    assert set(declared) == set(exports)
    for name, (result, params) in exports.items():
        kind, vba_result, lib, vba_params = declared[name]
        assert lib == "Orvane.dll", name
        if result == "void":
            assert (kind, vba_result) == ("Sub", None), name
        else:
            assert (kind, vba_result) == ("Function", VBA_TYPE[result]), name
        assert len(vba_params) == len(params), name
        for (c_name, c_type), (passing, vba_name, vba_type) in zip(params, vba_params):
            assert passing == "ByRef", (name, c_name)
            assert vba_name.lower() == RENAMED.get(c_name, c_name).lower(), (name, c_name)
            assert vba_type == VBA_TYPE[c_type], (name, c_name, c_type, vba_type)


def test_wrappers_call_the_exports_with_the_declared_argument_count():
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

