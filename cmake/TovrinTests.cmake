# Every tests/**/<name>_test.cpp is found by glob (no CMake line needed). Its tests are ctest
# tests of their own, one per GoogleTest case, each run in a process of its own.
#
# The test files of one folder that share their libraries, main, arguments and launcher are
# compiled into one program, build/tests/<folder>_tests (tests/kernel/analysis/ makes
# kernel_analysis_tests): a program per folder is linked and listed once, where a program per
# file paid its own link, debug information and listing. With TOVRIN_UNITY_BUILD the program's
# files are compiled in batches of neighbours (cmake/BuildSpeed.cmake): the headers and the
# templates they share are compiled once per batch, where each file alone paid them all. So the
# names of tests, of types and of file-local things (anonymous namespace, `static`) must differ
# across one folder.
#
# What one file needs beyond its folder's libraries is named by the file, `<name>_test`, and
# reaches its program: tovrin_test_compile_definitions, tovrin_test_dependencies and
# tovrin_test_link_libraries below.

option(TOVRIN_TEST_PROGRAM_PER_FOLDER "Link the test files of a folder into one program" ON)
# Folders (under tests/) whose files keep a program each all the same. The sanitized library
# build names kernel/bridge: LeakSanitizer's check at exit reads a stale thread-local slot of a
# worker thread of the loaded bridge library and crashes ("Tracer caught signal 11") in that
# folder's program, with more libraries loaded, where each file's own program passes.
set(TOVRIN_TEST_FOLDERS_APART "" CACHE STRING "Test folders whose files are linked into a program each")

# The test programs' own code is compiled for debugging, not speed: the optimiser's passes were
# a fifth of a test file's compile time, and the work a test waits for runs in the libraries,
# which keep the build type's optimisation.
set(TOVRIN_TEST_OPTIMIZATION -Og)

# The program `program` of SOURCES, with the arguments of tovrin_add_test_sources (MAIN and
# PCH given); each source's name leads to it (_tovrin_test_program_of).
function(_tovrin_add_test_program program)
  cmake_parse_arguments(ARG "" "MAIN;LAUNCHER;PCH" "SOURCES;LIBS;ARGS" ${ARGN})
  add_executable(${program} ${ARG_SOURCES})
  target_compile_options(${program} PRIVATE ${TOVRIN_WARNINGS} ${TOVRIN_TEST_OPTIMIZATION})
  target_include_directories(${program} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(${program} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${ARG_MAIN})
  tovrin_use_precompiled_headers(${program} ${ARG_PCH})
  tovrin_unity_build(${program} ${TOVRIN_TEST_UNITY_BATCH_SIZE})
  if(ARG_LAUNCHER)
    # ctest runs the program, and lists its tests, through the launcher.
    set_target_properties(${program} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
  endif()
  gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES EXTRA_ARGS ${ARG_ARGS}
    PROPERTIES ENVIRONMENT "TOVRIN_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")
  foreach(_src IN LISTS ARG_SOURCES)
    get_filename_component(_name "${_src}" NAME_WE)
    set_property(GLOBAL PROPERTY TOVRIN_TEST_PROGRAM_OF_${_name} ${program})
  endforeach()
endfunction()

# The program the test file `name` (`<name>_test`) is compiled into, in `out`.
function(_tovrin_test_program_of name out)
  get_property(_program GLOBAL PROPERTY TOVRIN_TEST_PROGRAM_OF_${name})
  if(NOT _program)
    message(FATAL_ERROR "${name}: no test file of that name")
  endif()
  set(${out} ${_program} PARENT_SCOPE)
endfunction()

# The tests of SOURCES, linked with LIBS and with MAIN (default: GoogleTest's own main); each
# test runs with ARGS after its own arguments, and through LAUNCHER (a program given the test
# program and its arguments) when one is named. PCH names the precompiled headers the sources
# use (cmake/PrecompiledHeaders.cmake: "std_test", the default, or "qt_test"). Files of one
# folder given in two calls need a PROGRAM_SUFFIX in one of them, which names its program apart.
function(tovrin_add_test_sources)
  cmake_parse_arguments(ARG "" "MAIN;LAUNCHER;PCH;PROGRAM_SUFFIX" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  if(NOT ARG_PCH)
    set(ARG_PCH std_test)
  endif()
  set(_programs)
  foreach(_src IN LISTS ARG_SOURCES)
    get_filename_component(_folder "${_src}" DIRECTORY)
    file(RELATIVE_PATH _folder "${CMAKE_SOURCE_DIR}/tests" "${_folder}")
    if(TOVRIN_TEST_PROGRAM_PER_FOLDER AND NOT _folder IN_LIST TOVRIN_TEST_FOLDERS_APART)
      string(MAKE_C_IDENTIFIER "${_folder}${ARG_PROGRAM_SUFFIX}_tests" _program)
    else()
      get_filename_component(_program "${_src}" NAME_WE)
    endif()
    if(NOT _program IN_LIST _programs)
      list(APPEND _programs ${_program})
      set(_sources_of_${_program})
    endif()
    list(APPEND _sources_of_${_program} "${_src}")
  endforeach()
  foreach(_program IN LISTS _programs)
    _tovrin_add_test_program(${_program} SOURCES ${_sources_of_${_program}} LIBS ${ARG_LIBS}
      ARGS ${ARG_ARGS} MAIN ${ARG_MAIN} PCH ${ARG_PCH} LAUNCHER ${ARG_LAUNCHER})
  endforeach()
endfunction()

# The tests of every *_test.cpp anywhere under `folder`; LIBS, MAIN and the rest as above.
function(tovrin_add_test_programs folder)
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS "${folder}/*_test.cpp")
  tovrin_add_test_sources(SOURCES ${_tests} ${ARGN})
endfunction()

# Definitions the test file `name` needs (e.g. the path of a file it reads), given to its
# program: every file of a folder sees them, so they are named for what they hold.
function(tovrin_test_compile_definitions name)
  _tovrin_test_program_of(${name} _program)
  target_compile_definitions(${_program} PRIVATE ${ARGN})
endfunction()

# Targets the test file `name` runs (a library it loads, a program it starts), built before
# its program.
function(tovrin_test_dependencies name)
  _tovrin_test_program_of(${name} _program)
  add_dependencies(${_program} ${ARGN})
endfunction()

# Libraries the test file `name` links beyond its folder's.
function(tovrin_test_link_libraries name)
  _tovrin_test_program_of(${name} _program)
  target_link_libraries(${_program} PRIVATE ${ARGN})
endfunction()

# Runs moc for the programs of those test files SOURCES that declare a Qt meta-object
# (Q_OBJECT, Q_GADGET, Q_NAMESPACE) and include its output. Only those: a target with AUTOMOC
# compiles a mocs_compilation.cpp of its own even when it is empty.
function(tovrin_test_automoc)
  foreach(_src IN LISTS ARGN)
    file(STRINGS "${_src}" _declares_meta_object REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(_declares_meta_object)
      get_filename_component(_name "${_src}" NAME_WE)
      _tovrin_test_program_of(${_name} _program)
      set_target_properties(${_program} PROPERTIES AUTOMOC ON)
    endif()
  endforeach()
endfunction()
