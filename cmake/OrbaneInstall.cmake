# cmake --install: the headers, the library, the default font, the sprite
# checker, a CMake package (find_package(Orbane) gives Orbane::orbane) and a
# pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORBANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orbane)
set(ORBANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/orbane)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/engine/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orbane
  FILES_MATCHING PATTERN "*.h")
install(TARGETS orbane EXPORT OrbaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT OrbaneTargets
  NAMESPACE Orbane::
  DESTINATION ${ORBANE_CMAKE_DIR})

if(ORBANE_FONT)
  install(FILES ${ORBANE_FONT} DESTINATION ${ORBANE_DATA_DIR} RENAME ob-font.ttf)
  # The font's licence travels with it.
  if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
    install(FILES /usr/share/doc/fonts-dejavu-core/copyright
      DESTINATION ${ORBANE_DATA_DIR} RENAME ob-font-copyright.txt)
  endif()
else()
  message(WARNING "Orbane: the package is installed without a default font; "
                  "games must give their own to orbane_game_data(... FONT ...)")
endif()

if(TARGET orbane-sprite-check)
  install(TARGETS orbane-sprite-check orbane-tileset RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
get_property(ORBANE_TILESET_FILE GLOBAL PROPERTY ORBANE_DEFAULT_TILESET)
if(ORBANE_TILESET_FILE)
  install(FILES ${ORBANE_TILESET_FILE} DESTINATION ${ORBANE_DATA_DIR})
endif()

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrbaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/OrbaneConfig.cmake
  INSTALL_DESTINATION ${ORBANE_CMAKE_DIR}
  PATH_VARS ORBANE_DATA_DIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrbaneConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/OrbaneConfig.cmake
  ${PROJECT_BINARY_DIR}/OrbaneConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/OrbaneGameData.cmake
  DESTINATION ${ORBANE_CMAKE_DIR})

# The prefix relative to the .pc file, so the package works wherever
# `cmake --install --prefix` puts it.
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
  set(ORBANE_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  set(ORBANE_PC_PREFIX "\${pcfiledir}/..")
  string(REPLACE "/" ";" libdir_parts ${CMAKE_INSTALL_LIBDIR})
  foreach(part IN LISTS libdir_parts)
    string(APPEND ORBANE_PC_PREFIX "/..")
  endforeach()
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/orbane.pc.in ${PROJECT_BINARY_DIR}/orbane.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orbane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
