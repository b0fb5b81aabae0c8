# The application's identity on the desktop: one reverse-DNS id, used by the window
# (QGuiApplication::setDesktopFileName, host/application.cpp), the desktop entry, the icon
# theme's files and the AppStream record. Builds all three under build/desktop/ and checks
# them with the desktop's own validators in the tests. Included once the host is configured.
set(TOVRIN_APP_ID "com.quorvelworks.Tovrin" CACHE STRING "The application's reverse-DNS id")
set(TOVRIN_RELEASE_DATE "2026-12-17" CACHE STRING "The release date of this version (YYYY-MM-DD)")
# X11 matches windows to the entry by their class, which Qt takes from the application name.
set(TOVRIN_WM_CLASS "Tovrin")
set(TOVRIN_ICON_SIZES 16 22 24 32 48 64 128 256 512)
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)

target_compile_definitions(tovrin_host PRIVATE "TOVRIN_APP_ID=\"${TOVRIN_APP_ID}\"")

set(_desktop_src "${PROJECT_SOURCE_DIR}/desktop")
set(TOVRIN_DESKTOP_DIR "${CMAKE_BINARY_DIR}/desktop")
set(TOVRIN_DESKTOP_ENTRY "${TOVRIN_DESKTOP_DIR}/${TOVRIN_APP_ID}.desktop")
set(TOVRIN_METAINFO "${TOVRIN_DESKTOP_DIR}/${TOVRIN_APP_ID}.metainfo.xml")
set(TOVRIN_ICON_THEME_DIR "${TOVRIN_DESKTOP_DIR}/icons/hicolor")
set(TOVRIN_APP_ICON_SVG "${PROJECT_SOURCE_DIR}/assets/branding/app_icon.svg")

# The entry's generic name and comment come from the message catalogue, in every locale.
set(_l10n_dir "${PROJECT_SOURCE_DIR}/app/l10n")
file(GLOB _l10n_locale_files CONFIGURE_DEPENDS "${_l10n_dir}/locales/*.json")
add_custom_command(
  OUTPUT "${TOVRIN_DESKTOP_ENTRY}"
  COMMAND Python3::Interpreter "${_desktop_src}/generate_desktop_entry.py"
          --schema "${_l10n_dir}/messages.schema.json" --locales "${_l10n_dir}/locales"
          --app-id "${TOVRIN_APP_ID}" --exec tovrin --wm-class "${TOVRIN_WM_CLASS}"
          --out "${TOVRIN_DESKTOP_ENTRY}"
  DEPENDS "${_desktop_src}/generate_desktop_entry.py" "${_l10n_dir}/messages.schema.json" ${_l10n_locale_files}
  COMMENT "Writing the desktop entry from the message catalogue"
  VERBATIM)

configure_file("${_desktop_src}/tovrin.metainfo.xml.in" "${TOVRIN_METAINFO}" @ONLY)

add_executable(tovrin_render_icon "${_desktop_src}/render_icon.cpp")
target_compile_options(tovrin_render_icon PRIVATE ${TOVRIN_WARNINGS})
target_link_libraries(tovrin_render_icon PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(tovrin_render_icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${TOVRIN_DESKTOP_DIR}")

set(_icon_pngs "")
foreach(_size IN LISTS TOVRIN_ICON_SIZES)
  list(APPEND _icon_pngs "${TOVRIN_ICON_THEME_DIR}/${_size}x${_size}/apps/${TOVRIN_APP_ID}.png")
endforeach()
add_custom_command(
  OUTPUT ${_icon_pngs}
  COMMAND tovrin_render_icon "${TOVRIN_APP_ICON_SVG}" "${TOVRIN_ICON_THEME_DIR}" "${TOVRIN_APP_ID}" ${TOVRIN_ICON_SIZES}
  DEPENDS tovrin_render_icon "${TOVRIN_APP_ICON_SVG}"
  COMMENT "Rendering the application icon for the hicolor theme"
  VERBATIM)

add_custom_target(desktop_files ALL DEPENDS "${TOVRIN_DESKTOP_ENTRY}" ${_icon_pngs})

# The desktop's validators, where installed (scripts/setup.sh installs both).
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry_validates COMMAND "${DESKTOP_FILE_VALIDATE}" "${TOVRIN_DESKTOP_ENTRY}")
endif()
if(APPSTREAMCLI)
  add_test(NAME metainfo_validates COMMAND "${APPSTREAMCLI}" validate --no-net "${TOVRIN_METAINFO}")
endif()
