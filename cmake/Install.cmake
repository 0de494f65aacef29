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

configure_file(${PROJECT_SOURCE_DIR}/cmake/orvane.pc.in
               ${PROJECT_BINARY_DIR}/orvane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orvane.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The Python package, where Debian's python3 looks for /usr/local packages
# (<prefix>/lib/python3/dist-packages); it finds the library three levels up.
# On Windows the DLL sits in bin/, so a copy goes beside the package.
option(ORVANE_INSTALL_PYTHON "Install the Python package with the library" ON)
set(ORVANE_PYTHON_INSTALL_DIR lib/python3/dist-packages
    CACHE STRING "Directory (relative to the prefix) that receives the orvane Python package")
if(ORVANE_INSTALL_PYTHON)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/orvane DESTINATION ${ORVANE_PYTHON_INSTALL_DIR}
          FILES_MATCHING PATTERN "*.py" PATTERN "__pycache__" EXCLUDE)
  if(WIN32)
    install(FILES $<TARGET_FILE:Orvane> DESTINATION ${ORVANE_PYTHON_INSTALL_DIR}/orvane)
  endif()
endif()
