# The interface's fonts, compiled into App as Qt resources under ":/tovrin/fonts"
# (app/theme/app_fonts.h): Host Grotesk from the setup script's cache folder, the Material
# icon font and its name table (a SCSS map of names to code points) from Debian's
# fonts-material-design-icons-iconfont. CJK glyphs come from the system's fonts-noto-cjk.
# Also writes the fontconfig file that tests and the screenshot renderer use, so that text
# renders the same on every machine: it names only the fonts above and Noto CJK.
set(TOVRIN_HOST_GROTESK_DIR "${TOVRIN_DEPS_CACHE_DIR}/host-grotesk-0.4.1" CACHE PATH "Host Grotesk TTF folder")
set(TOVRIN_ICON_FONT_DIR "/usr/share/fonts/truetype/material-design-icons-iconfont" CACHE PATH "Material icon font folder")
set(TOVRIN_ICON_NAMES_FILE "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss" CACHE FILEPATH
  "The icon font's map of names to code points")
set(TOVRIN_CJK_FONT_DIR "/usr/share/fonts/opentype/noto" CACHE PATH "Noto Sans CJK folder")

file(GLOB _host_grotesk_files "${TOVRIN_HOST_GROTESK_DIR}/HostGrotesk_*.ttf")
foreach(_required IN ITEMS "${TOVRIN_HOST_GROTESK_DIR}/HostGrotesk_400Regular.ttf"
                           "${TOVRIN_ICON_FONT_DIR}/MaterialIcons-Regular.ttf" "${TOVRIN_ICON_NAMES_FILE}")
  if(NOT EXISTS "${_required}")
    message(FATAL_ERROR "${_required} not found: run scripts/setup.sh")
  endif()
endforeach()

set(_font_entries "")
foreach(_file IN LISTS _host_grotesk_files)
  get_filename_component(_name "${_file}" NAME)
  string(APPEND _font_entries "    <file alias=\"fonts/${_name}\">${_file}</file>\n")
endforeach()
string(APPEND _font_entries
  "    <file alias=\"fonts/MaterialIcons-Regular.ttf\">${TOVRIN_ICON_FONT_DIR}/MaterialIcons-Regular.ttf</file>\n"
  "    <file alias=\"fonts/material_icon_names.scss\">${TOVRIN_ICON_NAMES_FILE}</file>\n")
set(TOVRIN_FONTS_QRC "${CMAKE_BINARY_DIR}/fonts/tovrin_fonts.qrc")
file(CONFIGURE OUTPUT "${TOVRIN_FONTS_QRC}" CONTENT "<RCC>\n  <qresource prefix=\"/tovrin\">\n${_font_entries}  </qresource>\n</RCC>\n")

# FONTCONFIG_FILE for offscreen renders: the project's font folders only, no hinting or
# subpixel order from the machine, and a cache inside the build tree.
set(TOVRIN_FONTCONFIG_FILE "${CMAKE_BINARY_DIR}/fonts/fonts.conf")
file(CONFIGURE OUTPUT "${TOVRIN_FONTCONFIG_FILE}" CONTENT [[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>${TOVRIN_HOST_GROTESK_DIR}</dir>
  <dir>${TOVRIN_ICON_FONT_DIR}</dir>
  <dir>${TOVRIN_CJK_FONT_DIR}</dir>
  <cachedir>${CMAKE_BINARY_DIR}/fonts/cache</cachedir>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcdnone</const></edit>
  </match>
</fontconfig>
]])
