"""Print the directory where this python3 looks for packages under a prefix.

Usage: python3 python_install_dir.py PREFIX

Python's own prefix gets the system directory (Debian: /usr/lib/python3/dist-packages);
another prefix the first of its site directories that is on sys.path (Debian:
/usr/local/lib/python3.X/dist-packages for /usr/local); any other prefix the
standard <prefix>/lib/python3.X/site-packages, to be put on PYTHONPATH.
"""

import os
import site
import sys
import sysconfig


def install_dir(prefix):
    prefix = os.path.normpath(os.path.abspath(prefix))
    paths = {"base": prefix, "platbase": prefix}
    if prefix == os.path.normpath(sys.base_prefix) and "deb_system" in sysconfig.get_scheme_names():
        return sysconfig.get_path("purelib", "deb_system", paths)
    on_path = {os.path.normpath(p) for p in sys.path if p}
    for candidate in site.getsitepackages([prefix]):
        if os.path.normpath(candidate) in on_path:
            return candidate
    return sysconfig.get_path("purelib", "posix_prefix", paths)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print(install_dir(sys.argv[1]))
