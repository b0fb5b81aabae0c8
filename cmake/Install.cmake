# `cmake --install` (and `make install`): the program as bin/tovrin and everything it loads
# in a private folder, lib/tovrin, found through run paths relative to the files themselves
# ($ORIGIN), so an installation works wherever its prefix is and reads nothing from the
# source or build tree: libApp.so (which carries the fonts as resources),
# libtovrin_bridge.so (which carries the embedding network) and ONNX Runtime. Then the
# desktop entry, the icons, the AppStream record and the notices. Included once the host and
# the desktop files (DesktopIntegration.cmake) are configured.
include(GNUInstallDirs)

# The user interface looks for the library in this folder beside the executable's folder
# (app/bridge_client/library_loader.h), and the build tree mirrors it (kernel/CMakeLists.txt).
set(TOVRIN_PRIVATE_LIB_DIR "lib/tovrin")

set_target_properties(Tovrin PROPERTIES INSTALL_RPATH "$ORIGIN/../${TOVRIN_PRIVATE_LIB_DIR}")
set_target_properties(App tovrin_bridge PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS Tovrin RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# A program on PATH is named in lower case; the build keeps the target's name.
install(CODE [[
  set(_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(RENAME "${_bin}/Tovrin" "${_bin}/tovrin")
  message(STATUS "Renamed: ${_bin}/tovrin")
]])
install(TARGETS App tovrin_bridge LIBRARY DESTINATION "${TOVRIN_PRIVATE_LIB_DIR}" NAMELINK_SKIP)
# ONNX Runtime under the name the library asks for (its soname).
file(REAL_PATH "${TOVRIN_ONNXRUNTIME_DIR}/lib/libonnxruntime.so" _onnxruntime_file)
install(FILES "${_onnxruntime_file}" DESTINATION "${TOVRIN_PRIVATE_LIB_DIR}" RENAME "libonnxruntime.so.1"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES "${TOVRIN_DESKTOP_ENTRY}" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${TOVRIN_METAINFO}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${TOVRIN_APP_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${TOVRIN_APP_ID}.svg")
install(DIRECTORY "${TOVRIN_ICON_THEME_DIR}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")

# The notices of what the installation carries: the third-party licences and the interface
# typeface's licence.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/licences/" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tovrin/licences")
install(FILES "${TOVRIN_HOST_GROTESK_DIR}/OFL.txt" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/tovrin/licences"
        RENAME "host_grotesk.txt")

# The installed program starts from a temporary DESTDIR, with no source tree beside it.
add_test(NAME installed_program_starts
         COMMAND sh "${PROJECT_SOURCE_DIR}/tests/install/installed_program_test.sh"
                 "${CMAKE_BINARY_DIR}" "${PROJECT_SOURCE_DIR}" "${TOVRIN_DEPS_CACHE_DIR}")
set_tests_properties(installed_program_starts PROPERTIES TIMEOUT 120)
