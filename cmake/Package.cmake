# The Debian package (cpack -G DEB in a build directory): the library, the
# header, the CMake package, pkg-config and the Python package, installed
# under /usr. The prefix is given to the install itself (DESTDIR staging),
# so that the Python package lands where /usr's python3 looks:
# /usr/lib/python3/dist-packages.
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR "Orvane")
set(CPACK_PACKAGE_CONTACT "Orvane maintainers <maintainers@orvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "numerical and operations-research routines (C library, header, Python package)")
set(CPACK_PACKAGE_DESCRIPTION
    "Random numbers, shortest paths, spanning trees, maximum flow, dense LU solves,\
 the revised simplex method and single-machine sequencing in one C library with\
 fifteen exports, its header, CMake and pkg-config files, and the orvane Python package.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The C library's own dependencies (libc, libstdc++, libgcc) from dpkg-shlibdeps;
# the Python package needs numpy.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3, python3-numpy")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-scipy, python3-matplotlib, python3-networkx")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
