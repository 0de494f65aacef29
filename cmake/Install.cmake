# Installation: the library, the public header, a CMake package
# (find_package(Orvane) gives Orvane::Orvane and Orvane::OrvaneArrays) and a relocatable pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS Orvane EXPORT OrvaneTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/orvane.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(ORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orvane)
install(EXPORT OrvaneTargets NAMESPACE Orvane:: DESTINATION ${ORVANE_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/OrvaneConfig.cmake INSTALL_DESTINATION ${ORVANE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrvaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OrvaneConfig.cmake
              ${PROJECT_BINARY_DIR}/OrvaneConfigVersion.cmake
        DESTINATION ${ORVANE_CMAKE_DIR})

# The pkg-config file finds the prefix from its own place (pcfiledir), so that
# the installed tree may be moved and `cmake --install --prefix` needs no
# reconfiguration: it climbs one level per component of the library directory
# (two for lib/pkgconfig, three for a multiarch lib/x86_64-linux-gnu/pkgconfig).
# An absolute library or include directory is written as it is.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ORVANE_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(ORVANE_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(ORVANE_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
  set(ORVANE_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(ORVANE_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(ORVANE_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/orvane.pc.in
               ${PROJECT_BINARY_DIR}/orvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orvane.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The Python package goes where the python3 of the install's prefix looks:
# for /usr/local that is /usr/local/lib/python3.X/dist-packages on Debian,
# for Python's own prefix (/usr) the system directory /usr/lib/python3/dist-packages,
# elsewhere <prefix>/lib/python3.X/site-packages (cmake/python_install_dir.py).
# The directory is worked out at install time, for the prefix given then
# (cmake --install --prefix), unless ORVANE_PYTHON_INSTALL_DIR names one. The
# package finds the library through the file _library_dir, the library
# directory relative to the package; on Windows the DLL itself goes beside it.
option(ORVANE_INSTALL_PYTHON "Install the Python package with the library" ON)
set(ORVANE_PYTHON_INSTALL_DIR "" CACHE STRING
    "Directory (relative to the prefix, or absolute) that receives the orvane Python package; empty: python3's own for the prefix")
if(ORVANE_INSTALL_PYTHON)
  if(ORVANE_PYTHON_INSTALL_DIR STREQUAL "" AND NOT WIN32)
    # The system's python3 is the one whose packages an install serves, not
    # one that comes first on PATH (pyenv, a virtual environment); setting
    # Python3_EXECUTABLE chooses another.
    if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
      set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "python3 of the installs")
    endif()
    find_package(Python3 COMPONENTS Interpreter)
    if(NOT Python3_Interpreter_FOUND)
      message(FATAL_ERROR "Installing the Python package needs python3 to find its directory: "
                          "set ORVANE_PYTHON_INSTALL_DIR, or ORVANE_INSTALL_PYTHON=OFF")
    endif()
  endif()
  # The DLL's path is a generator expression: configured first, then generated.
  set(ORVANE_PYTHON_DLL "$<TARGET_FILE:Orvane>")
  set(ORVANE_PYTHON_ARRAYS_DLL "$<TARGET_FILE:OrvaneArrays>")  # bindings/arrays
  configure_file(${PROJECT_SOURCE_DIR}/cmake/InstallPython.cmake.in
                 ${PROJECT_BINARY_DIR}/python/InstallPython.cmake.configured @ONLY)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/python/InstallPython.cmake
       INPUT ${PROJECT_BINARY_DIR}/python/InstallPython.cmake.configured)
  file(WRITE ${PROJECT_BINARY_DIR}/python/_built_version.py "VERSION = \"${PROJECT_VERSION}\"\n")
  install(SCRIPT ${PROJECT_BINARY_DIR}/python/InstallPython.cmake)
endif()
