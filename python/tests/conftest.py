"""Test setup: the package from this source tree, the library from this repository's build.

``ORVANE_LIBRARY`` chooses the library; when it is not set, the native build of
``scripts/test.sh`` (build/native/lib) is used if present.

With ``ORVANE_TEST_INSTALLED=1`` the tests run against the package that
``import orvane`` finds (an installed wheel, say) and the library inside it,
and the source tree stays off ``sys.path``.
"""

import os
import pathlib
import shutil
import sys

import numpy as np
import pytest

PYTHON_DIR = pathlib.Path(__file__).resolve().parents[1]
REPOSITORY = PYTHON_DIR.parent
INSTALLED = os.environ.get("ORVANE_TEST_INSTALLED") == "1"
if not INSTALLED:
    sys.path.insert(0, str(PYTHON_DIR))
sys.path.insert(0, str(PYTHON_DIR / "tests"))

if INSTALLED:
    pass  # the package finds its own library, or ORVANE_LIBRARY as set
elif "ORVANE_LIBRARY" in os.environ:
    # Absolute, so that child processes started elsewhere find the same file.
    os.environ["ORVANE_LIBRARY"] = os.path.abspath(os.environ["ORVANE_LIBRARY"])
else:
    built = REPOSITORY / "build" / "native" / "lib" / "libOrvane.so.1"
    if built.exists():
        os.environ["ORVANE_LIBRARY"] = str(built)

import orvane  # noqa: E402  (after the path is set)

# The package under test and the library it loads.
PACKAGE_DIR = pathlib.Path(orvane.__file__).resolve().parent
BUILT_LIBRARY = orvane.library_path()


def copy_package(destination):
    """Copy the package's Python files (no library) to ``destination``, a new folder.

    The copy knows its version without the header beside it.
    """
    shutil.copytree(PACKAGE_DIR, destination, ignore=shutil.ignore_patterns(
        "__pycache__", "*.so*", "*.dll", "_library_dir"))
    (pathlib.Path(destination) / "_built_version.py").write_text(
        f'VERSION = "{orvane.__version__}"\n')


# The shared data sit beside the repository; ORVANE_SHARED_DATA points elsewhere
# (for a checkout that is not beside them).
SHARED_DATA = pathlib.Path(os.environ.get("ORVANE_SHARED_DATA", REPOSITORY / ".." / "shared" / "data"))


def test_seed():
    """The seed of the randomised tests: ORVANE_TEST_SEED, or a fixed default."""
    return int(os.environ.get("ORVANE_TEST_SEED", "20240611"))


@pytest.fixture
def rng(request):
    seed = test_seed()
    request.node.user_properties.append(("seed", seed))
    print(f"ORVANE_TEST_SEED={seed}")
    return np.random.default_rng(seed)


def shared_data(*parts):
    """A path under ../shared/data, or a skip saying it is missing."""
    path = SHARED_DATA.joinpath(*parts)
    if not path.exists():
        pytest.skip(f"shared data {path} is not present")
    return path
