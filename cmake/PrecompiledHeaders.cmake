# Precompiled headers. Nearly every source includes the same heavy, stable headers (the
# standard library, Qt Core/Gui/Widgets, QCoro, GoogleTest), and parsing
# them was most of the build's time. Each set is compiled once per build folder, by a small
# donor library, and every target of its kind reuses it (REUSE_FROM).
#
# GCC uses a precompiled header only where the flags that shape code match those it was made
# with, PIC (libraries) against PIE (programs) among them, so each set has a donor of either
# kind. CMake adds -Winvalid-pch: a source that cannot use it warns (and parses the headers).
# The headers are included before every source of a target: a source still includes what it
# uses itself, as the build with TOVRIN_PRECOMPILED_HEADERS=OFF checks.
# TOVRIN_PRECOMPILED_HEADERS (declared in cmake/BuildSpeed.cmake) turns them on.

set(_tovrin_pch_std
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <exception> <filesystem> <functional> <limits> <map> <memory> <mutex> <optional> <set> <span>
  <stdexcept> <string> <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>)
set(_tovrin_pch_qt
  <QAbstractButton> <QApplication> <QByteArray> <QColor> <QCoreApplication> <QDateTime> <QDir>
  <QEvent> <QFile> <QFileInfo> <QHBoxLayout> <QHash> <QImage> <QKeyEvent> <QLabel> <QList>
  <QMouseEvent> <QObject> <QPainter> <QPainterPath> <QPixmap> <QPointer> <QRectF>
  <QRegularExpression> <QScrollArea> <QSet> <QStackedWidget> <QString> <QStringList> <QThread>
  <QThreadPool> <QTimer> <QUrl> <QVBoxLayout> <QVariant> <QVariantAnimation> <QWidget>
  <qcoro/qcorotask.h>)
# GoogleTest without gMock: no test uses gMock, and its header made every test compile load a
# larger precompiled header (page faults and reading were a fifth of a test batch's time).
set(_tovrin_pch_test <gtest/gtest.h>)
set(_tovrin_pch_qt_test <QSignalSpy> <QTemporaryDir> <QTest>)

# The donor `name`: an object library of one empty source that makes the precompiled header
# of HEADERS with the usage requirements of LIBS, as a library (PIC) or a program (PIE).
function(_tovrin_pch_donor name kind)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  set(_source "${CMAKE_BINARY_DIR}/pch/${name}.cpp")
  if(NOT EXISTS "${_source}")
    file(WRITE "${_source}" "// The precompiled header's donor (cmake/PrecompiledHeaders.cmake).\n")
  endif()
  add_library(${name} OBJECT "${_source}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_compile_options(${name} PRIVATE ${TOVRIN_WARNINGS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  if(kind STREQUAL "program")
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIE)
  endif()
endfunction()

if(TOVRIN_PRECOMPILED_HEADERS)
  _tovrin_pch_donor(tovrin_pch_std_library library
    HEADERS ${_tovrin_pch_std})
  _tovrin_pch_donor(tovrin_pch_std_program program HEADERS ${_tovrin_pch_std})
  if(TOVRIN_BUILD_APP)
    set(_tovrin_pch_qt_libs
      Qt6::Core Qt6::Concurrent Qt6::Gui Qt6::Widgets Qt6::Network Qt6::DBus Qt6::Svg QCoro6::Core)
    _tovrin_pch_donor(tovrin_pch_qt_library library
      HEADERS ${_tovrin_pch_std} ${_tovrin_pch_qt} LIBS ${_tovrin_pch_qt_libs})
    _tovrin_pch_donor(tovrin_pch_qt_program program
      HEADERS ${_tovrin_pch_std} ${_tovrin_pch_qt} LIBS ${_tovrin_pch_qt_libs})
  endif()
endif()

# The donors of the test programs, sets "std_test" and "qt_test" (the latter with QTest on
# top), compiled with the tests' optimisation (TOVRIN_TEST_OPTIMIZATION, cmake/TovrinTests.cmake):
# g++ compiles a source with the options of the precompiled header it loads. QTest's
# definitions name the folders of the target that links it (QT_TESTCASE_BUILDDIR,
# QT_TESTCASE_SOURCEDIR), and a precompiled header is used only where they are the same, so
# these donors are made in the tests' own folder: called from tests/CMakeLists.txt.
function(tovrin_add_test_pch_donors)
  if(NOT TOVRIN_PRECOMPILED_HEADERS)
    return()
  endif()
  _tovrin_pch_donor(tovrin_pch_std_test_program program
    HEADERS ${_tovrin_pch_std} ${_tovrin_pch_test} LIBS GTest::gtest GTest::gmock)
  target_compile_options(tovrin_pch_std_test_program PRIVATE ${TOVRIN_TEST_OPTIMIZATION})
  if(TOVRIN_BUILD_APP)
    _tovrin_pch_donor(tovrin_pch_qt_test_program program
      HEADERS ${_tovrin_pch_std} ${_tovrin_pch_qt} ${_tovrin_pch_test} ${_tovrin_pch_qt_test}
      LIBS ${_tovrin_pch_qt_libs} Qt6::Test GTest::gtest GTest::gmock)
    target_compile_options(tovrin_pch_qt_test_program PRIVATE ${TOVRIN_TEST_OPTIMIZATION})
  endif()
endfunction()

# Gives `target` the precompiled header of SET: "std" (the standard library), "qt" (the Qt and
# QCoro headers on top), or, for the test programs of tests/ only, "std_test" and "qt_test"
# (GoogleTest on top, and QTest on the latter). The benchmarks, tools and fuzz replays take
# "std" or "qt" without GoogleTest: its header is valid only with GoogleTest's definitions.
# Programs take the program donor, libraries (object libraries among them) the library donor.
function(tovrin_use_precompiled_headers target set)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set(_kind program)
  else()
    set(_kind library)
  endif()
  if(NOT TOVRIN_PRECOMPILED_HEADERS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM tovrin_pch_${set}_${_kind})
  _tovrin_pch_skip_sources_with_own_options(${target})
endfunction()

# A source with compile options of its own (resize.cpp: -O3 -ffp-contract=off) parses its
# headers itself. GCC accepts a precompiled header made with other optimisation options and
# then compiles the whole source with the header's: the source's own are silently dropped
# (a -ffp-contract=off lost this way let the AVX-512 loops fuse multiply and add, which
# changes the library's results). CMake keeps such sources out of unity batches alike.
function(_tovrin_pch_skip_sources_with_own_options target)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_folder ${target} SOURCE_DIR)
  foreach(_source IN LISTS _sources)
    if(_source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY "${_folder}")
    get_source_file_property(_options "${_source}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    get_source_file_property(_flags "${_source}" TARGET_DIRECTORY ${target} COMPILE_FLAGS)
    if(_options OR _flags)
      set_source_files_properties("${_source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
