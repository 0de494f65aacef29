"""Builds the Orvane library with CMake and puts it inside the package.

``pip install ./python`` and ``pip wheel ./python`` configure and build the
library alone (Release; no tests, examples or benchmarks) from the repository
that holds this folder, in ``build/python-package`` beside the other builds,
and copy every shared library of that build into the package. The wheel is
then a platform wheel (``py3-none-<platform>``): the package itself is pure
Python and loads the library through ctypes, so one wheel serves every
Python 3 of the platform.

Environment variables, for builds that reuse a library already built:

ORVANE_CMAKE_BUILD_DIR
    an existing CMake build directory to bring up to date and take the
    libraries from, instead of configuring a fresh one;
ORVANE_WHEEL_PLATFORM
    the wheel's platform tag, ``win_amd64`` for a build directory made with
    the MinGW-w64 toolchain (the libraries are then the DLLs of its ``bin``).

The version is the one the public header states (include/orvane.h).
"""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

HERE = os.path.dirname(os.path.abspath(__file__))
REPOSITORY = os.path.dirname(HERE)
HEADER = os.path.join(REPOSITORY, "include", "orvane.h")

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:  # without the wheel package pip installs through setup.py alone
    bdist_wheel = None


def header_version():
    with open(HEADER, encoding="utf-8") as f:
        match = re.search(r'^#define ORVANE_VERSION_STRING "(\d+\.\d+\.\d+)"$', f.read(), re.M)
    if not match:
        sys.exit(f"{HEADER} does not define ORVANE_VERSION_STRING as \"MAJOR.MINOR.PATCH\"")
    return match.group(1)


def windows_target():
    return os.environ.get("ORVANE_WHEEL_PLATFORM", "").startswith("win")


def run(command):
    print("+", " ".join(command), flush=True)
    subprocess.run(command, check=True)


def build_library():
    """Build the library with CMake; return the build directory."""
    if shutil.which("cmake") is None:
        sys.exit("building the Orvane library needs CMake (and a C++17 compiler): "
                 "apt-get install cmake g++, or see docs/getting-started/c-linux.md")
    jobs = os.environ.get("ORVANE_JOBS") or str(os.cpu_count() or 1)
    given = os.environ.get("ORVANE_CMAKE_BUILD_DIR")
    if given:
        directory = os.path.abspath(given)
        if not os.path.exists(os.path.join(directory, "CMakeCache.txt")):
            sys.exit(f"ORVANE_CMAKE_BUILD_DIR={given} is not a configured CMake build directory")
    else:
        directory = os.path.join(REPOSITORY, "build", "python-package")
        configure = ["cmake", "-S", REPOSITORY, "-B", directory, "-DCMAKE_BUILD_TYPE=Release",
                     "-DORVANE_BUILD_TESTS=OFF", "-DORVANE_BUILD_EXAMPLES=OFF",
                     "-DORVANE_BUILD_BENCHMARKS=OFF", "-DORVANE_INSTALL_PYTHON=OFF"]
        if shutil.which("ninja") and not os.path.exists(os.path.join(directory, "CMakeCache.txt")):
            configure += ["-G", "Ninja"]
        run(configure)
    run(["cmake", "--build", directory, "--parallel", jobs])
    return directory


def shared_libraries(directory):
    """Every shared library of the build, as (file to copy, name inside the package).

    On Linux the name is the one the loader looks for (the soname,
    ``libOrvane.so.1``): a wheel holds no symbolic links, so the file the
    links lead to is copied under that name.
    """
    found = []
    if windows_target():
        binaries = os.path.join(directory, "bin")
        found = [(os.path.join(binaries, name), name)
                 for name in sorted(os.listdir(binaries)) if name.lower().endswith(".dll")]
    else:
        libraries = os.path.join(directory, "lib")
        for name in sorted(os.listdir(libraries)):
            if re.fullmatch(r"lib\w+\.so\.\d+", name):
                found.append((os.path.realpath(os.path.join(libraries, name)), name))
    if not any(name in ("Orvane.dll", f"libOrvane.so.{header_version().split('.')[0]}")
               for _, name in found):
        sys.exit(f"the build in {directory} holds no Orvane library (found: {found})")
    return found


class BuildWithLibrary(build_py):
    """build_py, then the library from CMake and the version file."""

    def run(self):
        super().run()
        package = os.path.join(self.build_lib, "orvane")
        # build_lib outlives a build: a library of an earlier one (the other
        # platform's) must not end up in this wheel.
        for name in os.listdir(package):
            if re.search(r"\.(so(\.\d+)*|dll|dylib)$", name):
                os.remove(os.path.join(package, name))
        for source, name in shared_libraries(build_library()):
            print(f"copying {source} -> {os.path.join(package, name)}", flush=True)
            shutil.copyfile(source, os.path.join(package, name))
        with open(os.path.join(package, "_built_version.py"), "w", encoding="utf-8") as f:
            f.write(f'VERSION = "{header_version()}"\n')


class DistributionWithLibrary(Distribution):
    """Holds a compiled library, so that it installs as platform code (platlib)."""

    def has_ext_modules(self):
        return True


commands = {"build_py": BuildWithLibrary}

if bdist_wheel is not None:
    class PlatformWheel(bdist_wheel):
        """A wheel for any Python 3 of one platform: the code is Python, the library C."""

        def get_tag(self):
            _, _, platform = super().get_tag()
            return "py3", "none", os.environ.get("ORVANE_WHEEL_PLATFORM", platform)

    commands["bdist_wheel"] = PlatformWheel

setup(version=header_version(), cmdclass=commands, distclass=DistributionWithLibrary)
