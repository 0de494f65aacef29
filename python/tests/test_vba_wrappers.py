"""The Excel wrappers: one for every export that takes arrays; the example module's
data give the values its comments state. VBA itself does not run in the tests."""

import re

import numpy as np

import orvane
from shared_data import ROOT

VBA = ROOT / "bindings" / "vba"
# The generator exports take scalars only; every other export takes arrays.
SCALAR_EXPORTS = {"IniciaMT", "RanMT", "UnifMT", "TriaMT"}


def joined(path):
    """The module's text with continued lines joined and comments dropped."""
    text = path.read_text().replace("\r\n", "\n").replace(" _\n", " ")
    return "\n".join(re.sub(r"'.*$", "", line) for line in text.splitlines())


def split_arguments(text):
    """Top-level comma-separated arguments of a call's argument text."""
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
            continue
        depth += (ch == "(") - (ch == ")")
        current += ch
    return parts + ([current.strip()] if current.strip() else [])


def calls(body, name):
    """Argument lists of every call of `name` in `body`: f(...) and the Sub form f a, b."""
    found = []
    for match in re.finditer(rf"(?<![\w.]){name}\b", body):
        rest = body[match.end():]
        if rest.startswith("("):
            depth = 0
            for k, ch in enumerate(rest):
                depth += (ch == "(") - (ch == ")")
                if depth == 0:
                    found.append(split_arguments(rest[1:k]))
                    break
        elif re.match(r" \w", rest) and not rest.startswith(" Lib"):
            found.append(split_arguments(rest.split("\n", 1)[0]))
    return found


def procedures(text):
    """name -> body of every Public Function or Sub that is not a declaration."""
    pattern = re.compile(r"^Public (Function|Sub) (\w+)\((.*?)^End \1", re.M | re.S)
    return {m.group(2): m.group(3) for m in pattern.finditer(text)}


def declared_arity(text):
    pattern = re.compile(r'^Public Declare PtrSafe (?:Function|Sub) (\w+) Lib "[^"]+" \(([^)]*)\)',
                         re.M)
    return {name: len([a for a in args.split(",") if a.strip()])
            for name, args in pattern.findall(text)}


def test_every_array_export_has_a_wrapper():
    text = joined(VBA / "Orvane.bas")
    arity = declared_arity(text)
    wrappers = procedures(text)
    private = dict(re.findall(r"^Private Function (\w+)\((.*?)^End Function", text, re.M | re.S))
    bodies = {**wrappers, **private}
    wrapped = set()
    for export in arity:
        for name, body in bodies.items():
            if calls(body, export):
                wrapped.add(export)
    assert set(arity) - SCALAR_EXPORTS <= wrapped, set(arity) - SCALAR_EXPORTS - wrapped
    assert all(name.startswith("Orv") for name in wrappers)


def test_the_example_module_calls_existing_wrappers_and_its_data_give_the_stated_answers():
    wrappers = procedures(joined(VBA / "Orvane.bas"))
    example = joined(VBA / "OrvaneExample.bas")
    used = set(re.findall(r"\b(Orv\w+)\(", example))
    assert used and used <= set(wrappers), used - set(wrappers)

    def cells(first, last):
        """The numbers of each row that SetUpExample writes into columns first..last."""
        rows = re.findall(rf'\.Range\("{first}\d+:{last}\d+"\)\.Value = Array\(([^)]*)\)', example)
        numbers = [[float(v) for v in values.split(",") if '"' not in v] for values in rows]
        return [row for row in numbers if row]

    # The linear program of SetUpExample: maximise row 3 subject to rows 4 to 6 (<=).
    (c,) = cells("A", "C")
    rows = np.array(cells("A", "D"))
    assert rows.shape == (3, 3)
    result = orvane.linprog(-np.array(c), A_ub=rows[:, :2], b_ub=rows[:, 2])
    assert result.status == 0 and result.x.tolist() == [2.0, 6.0] and -result.fun == 36.0
    stated = (VBA / "OrvaneExample.bas").read_text()  # with its comments
    assert "x = (2, 6)" in stated and "and 36" in stated

    arcs = [tuple(int(v) for v in row) for row in cells("F", "H")]
    assert len(arcs) == 6
    dist = orvane.shortest_paths(arcs, 0)
    assert dist.tolist() == [0, 3, 1, 8] and "0, 3, 1, 8" in stated
