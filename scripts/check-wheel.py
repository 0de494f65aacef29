#!/usr/bin/env python3
"""Checks a wheel of the orvane package: its tag, its version and the libraries inside.

Usage: scripts/check-wheel.py WHEEL LIBRARY...

Each LIBRARY is a path inside the wheel (orvane/libOrvane.so.1, orvane/Orvane.dll)
that must hold a shared library of the wheel's platform. The version in the file
name, the metadata and the package must all be the public header's. Prints the
contents; exits 1 with the reasons when a check fails.
"""

import pathlib
import re
import sys
import zipfile

REPOSITORY = pathlib.Path(__file__).resolve().parents[1]


def header_version():
    text = (REPOSITORY / "include" / "orvane.h").read_text()
    return re.search(r'^#define ORVANE_VERSION_STRING "([0-9.]+)"$', text, re.M).group(1)


def problems(wheel, libraries):
    name = pathlib.Path(wheel).name
    match = re.fullmatch(r"orvane-([0-9.]+)-py3-none-(\w+)\.whl", name)
    if not match:
        yield f"{name}: not an orvane-VERSION-py3-none-PLATFORM wheel"
        return
    version, platform = match.groups()
    if version != header_version():
        yield f"{name}: version {version}, the header says {header_version()}"
    with zipfile.ZipFile(wheel) as archive:
        names = archive.namelist()
        for entry in archive.infolist():
            print(f"{entry.file_size:>10}  {entry.filename}")
        info = f"orvane-{version}.dist-info"
        tops = {n.split("/", 1)[0] for n in names}
        if tops != {"orvane", info}:
            yield f"unexpected top-level entries: {sorted(tops - {'orvane', info})}"
        metadata = archive.read(f"{info}/WHEEL").decode()
        if f"Tag: py3-none-{platform}" not in metadata or "Root-Is-Purelib: false" not in metadata:
            yield f"{info}/WHEEL does not state a py3-none-{platform} platform wheel:\n{metadata}"
        if f"Version: {version}\n" not in archive.read(f"{info}/METADATA").decode():
            yield f"{info}/METADATA does not give version {version}"
        built = archive.read("orvane/_built_version.py").decode()
        if built.strip() != f'VERSION = "{version}"':
            yield f"orvane/_built_version.py says {built.strip()!r}"
        if "orvane = orvane.cli:main" not in archive.read(f"{info}/entry_points.txt").decode():
            yield "the command line's entry point is missing"
        for module in ("__init__", "_library", "raw", "optimize", "graph", "cli"):
            if f"orvane/{module}.py" not in names:
                yield f"orvane/{module}.py is missing"
        windows = platform.startswith("win")
        main = "orvane/Orvane.dll" if windows else f"orvane/libOrvane.so.{version.split('.')[0]}"
        if main not in libraries:
            yield f"the check was not asked for the library itself, {main}"
        for library in libraries:
            if library not in names:
                yield f"{library} is missing"
                continue
            head = archive.read(library)[:4]
            expected = b"MZ" if windows else b"\x7fELF"
            if not head.startswith(expected):
                yield f"{library} is not a {'Windows' if windows else 'ELF'} binary"
        # Only the listed libraries: a stray binary of the other platform would mislead.
        strays = [n for n in names if re.search(r"\.(so(\.\d+)*|dll|dylib)$", n)
                  and n not in libraries]
        if strays:
            yield f"shared libraries not asked for: {strays}"


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    found = list(problems(argv[1], argv[2:]))
    for problem in found:
        print("wheel check:", problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
