# Installation: the library, the public header, a CMake package
# (find_package(Orvane) gives Orvane::Orvane) and a relocatable pkg-config file.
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

# The Python package, where Debian's python3 looks for /usr/local packages
# (<prefix>/lib/python3/dist-packages). It finds the library through the
# file _library_dir, the library directory relative to the package (both
# relative to the prefix, so the installed tree may move). On Windows the DLL
# sits in bin/, so a copy goes beside the package.
option(ORVANE_INSTALL_PYTHON "Install the Python package with the library" ON)
set(ORVANE_PYTHON_INSTALL_DIR lib/python3/dist-packages
    CACHE STRING "Directory (relative to the prefix) that receives the orvane Python package")
if(ORVANE_INSTALL_PYTHON)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/orvane DESTINATION ${ORVANE_PYTHON_INSTALL_DIR}
          FILES_MATCHING PATTERN "*.py" PATTERN "__pycache__" EXCLUDE)
  if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" AND NOT IS_ABSOLUTE "${ORVANE_PYTHON_INSTALL_DIR}")
    file(RELATIVE_PATH ORVANE_PYTHON_LIBRARY_DIR "/prefix/${ORVANE_PYTHON_INSTALL_DIR}/orvane"
         "/prefix/${CMAKE_INSTALL_LIBDIR}")
  else()
    set(ORVANE_PYTHON_LIBRARY_DIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/python/_library_dir "${ORVANE_PYTHON_LIBRARY_DIR}\n")
  install(FILES ${PROJECT_BINARY_DIR}/python/_library_dir
          DESTINATION ${ORVANE_PYTHON_INSTALL_DIR}/orvane)
  if(WIN32)
    install(FILES $<TARGET_FILE:Orvane> DESTINATION ${ORVANE_PYTHON_INSTALL_DIR}/orvane)
  endif()
endif()
