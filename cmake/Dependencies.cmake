# Finds every library the build links. scripts/setup.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
find_package(TBB REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpdemux)
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(OPENBLAS REQUIRED IMPORTED_TARGET openblas)

# The setup script's cache folder, outside the clone: ONNX Runtime, the interface's font.
set(TOVRIN_DEPS_CACHE_DIR "$ENV{TOVRIN_DEPS_DIR}")
if(NOT TOVRIN_DEPS_CACHE_DIR)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(TOVRIN_DEPS_CACHE_DIR "$ENV{XDG_CACHE_HOME}/tovrin-deps")
  else()
    set(TOVRIN_DEPS_CACHE_DIR "$ENV{HOME}/.cache/tovrin-deps")
  endif()
endif()
set(TOVRIN_ONNXRUNTIME_DIR "${TOVRIN_DEPS_CACHE_DIR}/onnxruntime-1.29.0" CACHE PATH "ONNX Runtime folder (lib/, include/)")
if(NOT EXISTS "${TOVRIN_ONNXRUNTIME_DIR}/lib/libonnxruntime.so")
  message(FATAL_ERROR "ONNX Runtime not found in ${TOVRIN_ONNXRUNTIME_DIR}: run scripts/setup.sh")
endif()
add_library(onnxruntime SHARED IMPORTED GLOBAL)
set_target_properties(onnxruntime PROPERTIES
  IMPORTED_LOCATION "${TOVRIN_ONNXRUNTIME_DIR}/lib/libonnxruntime.so"
  IMPORTED_SONAME "libonnxruntime.so.1"
  INTERFACE_INCLUDE_DIRECTORIES "${TOVRIN_ONNXRUNTIME_DIR}/include")

# BLAKE3: Debian ships the official C sources with the Rust crate; compile them here.
file(GLOB _blake3_dirs LIST_DIRECTORIES true /usr/share/cargo/registry/blake3-*/c)
list(SORT _blake3_dirs)
list(POP_BACK _blake3_dirs BLAKE3_C_DIR)
if(NOT BLAKE3_C_DIR OR NOT EXISTS "${BLAKE3_C_DIR}/blake3.h")
  message(FATAL_ERROR "BLAKE3 C sources not found (librust-blake3-dev): run scripts/setup.sh")
endif()
add_library(blake3 STATIC
  ${BLAKE3_C_DIR}/blake3.c ${BLAKE3_C_DIR}/blake3_dispatch.c ${BLAKE3_C_DIR}/blake3_portable.c
  ${BLAKE3_C_DIR}/blake3_sse2_x86-64_unix.S ${BLAKE3_C_DIR}/blake3_sse41_x86-64_unix.S
  ${BLAKE3_C_DIR}/blake3_avx2_x86-64_unix.S ${BLAKE3_C_DIR}/blake3_avx512_x86-64_unix.S)
target_include_directories(blake3 SYSTEM PUBLIC ${BLAKE3_C_DIR})
set_target_properties(blake3 PROPERTIES C_VISIBILITY_PRESET hidden)

# The Qt application (app/, platform/, host/) and its tests.
if(TOVRIN_BUILD_APP)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Core Concurrent Gui Widgets Network DBus Svg Test)
  find_package(QCoro6 REQUIRED COMPONENTS Core Network DBus)
  # EXIF of the photo details sheet.
  pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
  include("${CMAKE_CURRENT_LIST_DIR}/Fonts.cmake")
endif()
