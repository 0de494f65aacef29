"""Test setup: the package from this source tree, the library from this repository's build.

``ORVANE_LIBRARY`` chooses the library; when it is not set, the native build of
``scripts/test.sh`` (build/native/lib) is used if present.
"""

import os
import pathlib
import sys

import numpy as np
import pytest

PYTHON_DIR = pathlib.Path(__file__).resolve().parents[1]
REPOSITORY = PYTHON_DIR.parent
sys.path.insert(0, str(PYTHON_DIR))
sys.path.insert(0, str(PYTHON_DIR / "tests"))

if "ORVANE_LIBRARY" not in os.environ:
    built = REPOSITORY / "build" / "native" / "lib" / "libOrvane.so.1"
    if built.exists():
        os.environ["ORVANE_LIBRARY"] = str(built)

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
