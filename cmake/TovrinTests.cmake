# Every tests/**/<name>_test.cpp is found by glob (no CMake line needed) and is a target of its
# own, `<name>_test`: an object library, so that a line such as
# `target_compile_definitions(<name>_test ...)` or `add_dependencies(<name>_test ...)` concerns
# that file alone. Its tests are ctest tests of their own, one per GoogleTest case, each run in
# a process of its own.
#
# The test files of one folder that share their libraries, main, arguments and launcher are
# linked into one program, build/tests/<folder>_tests (tests/kernel/analysis/ makes
# kernel_analysis_tests): a program per folder is linked and listed once, where a program per
# file paid its own link, debug information and listing. The files stay separate sources, so
# their file-local names never meet; only the names of tests and of types outside an anonymous
# namespace must differ across one folder (as test names must across tests/).

option(TOVRIN_TEST_PROGRAM_PER_FOLDER "Link the test files of a folder into one program" ON)

# Without TOVRIN_TEST_PROGRAM_PER_FOLDER, every test file is a program of its own,
# `<name>_test`, with the arguments of tovrin_add_test_sources (MAIN and PCH given).
function(_tovrin_add_test_program_per_file)
  cmake_parse_arguments(ARG "" "MAIN;LAUNCHER;PCH" "SOURCES;LIBS;ARGS" ${ARGN})
  foreach(_src IN LISTS ARG_SOURCES)
    get_filename_component(_name "${_src}" NAME_WE)
    add_executable(${_name} "${_src}")
    target_compile_options(${_name} PRIVATE ${TOVRIN_WARNINGS})
    target_include_directories(${_name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(${_name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${ARG_MAIN})
    tovrin_use_precompiled_headers(${_name} ${ARG_PCH})
    if(ARG_LAUNCHER)
      set_target_properties(${_name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
    endif()
    gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES EXTRA_ARGS ${ARG_ARGS}
      PROPERTIES ENVIRONMENT "TOVRIN_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()

# The tests of SOURCES, linked with LIBS and with MAIN (default: GoogleTest's own main); each
# test runs with ARGS after its own arguments, and through LAUNCHER (a program given the test
# program and its arguments) when one is named. PCH names the precompiled headers the sources
# use (cmake/PrecompiledHeaders.cmake: "std", the default, "qt" or "qt_test"). Files of one
# folder given in two calls need a PROGRAM_SUFFIX in one of them, which names its program apart.
function(tovrin_add_test_sources)
  cmake_parse_arguments(ARG "" "MAIN;LAUNCHER;PCH;PROGRAM_SUFFIX" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  if(NOT ARG_PCH)
    set(ARG_PCH std)
  endif()
  if(NOT TOVRIN_TEST_PROGRAM_PER_FOLDER)
    _tovrin_add_test_program_per_file(SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} ARGS ${ARG_ARGS}
      MAIN ${ARG_MAIN} PCH ${ARG_PCH} LAUNCHER ${ARG_LAUNCHER})
    return()
  endif()
  set(_programs)
  foreach(_src IN LISTS ARG_SOURCES)
    get_filename_component(_name "${_src}" NAME_WE)
    add_library(${_name} OBJECT "${_src}")
    target_compile_options(${_name} PRIVATE ${TOVRIN_WARNINGS})
    target_include_directories(${_name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    # The main's usage requirements too (app_test_main's definitions): the objects are
    # compiled as the program's own would be.
    target_link_libraries(${_name} PUBLIC ${ARG_LIBS} GTest::gtest GTest::gmock ${ARG_MAIN})
    tovrin_use_precompiled_headers(${_name} ${ARG_PCH} PROGRAM)

    get_filename_component(_folder "${_src}" DIRECTORY)
    file(RELATIVE_PATH _folder "${CMAKE_SOURCE_DIR}/tests" "${_folder}")
    string(MAKE_C_IDENTIFIER "${_folder}${ARG_PROGRAM_SUFFIX}_tests" _program)
    if(NOT _program IN_LIST _programs)
      list(APPEND _programs ${_program})
      set(_objects_of_${_program})
    endif()
    list(APPEND _objects_of_${_program} ${_name})
    set_target_properties(${_name} PROPERTIES TOVRIN_TEST_PROGRAM ${_program})
  endforeach()

  foreach(_program IN LISTS _programs)
    add_executable(${_program})
    # LIBS again: an object library among them (screenshot_states) gives its objects only to a
    # target that links it directly, not to the program through the files' object libraries.
    target_link_libraries(${_program} PRIVATE ${_objects_of_${_program}} ${ARG_LIBS} ${ARG_MAIN})
    if(ARG_LAUNCHER)
      # ctest runs the program, and lists its tests, through the launcher.
      set_target_properties(${_program} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
    endif()
    gtest_discover_tests(${_program} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES EXTRA_ARGS ${ARG_ARGS}
      PROPERTIES ENVIRONMENT "TOVRIN_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()

# The tests of every *_test.cpp anywhere under `folder`; LIBS, MAIN and the rest as above.
function(tovrin_add_test_programs folder)
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS "${folder}/*_test.cpp")
  tovrin_add_test_sources(SOURCES ${_tests} ${ARGN})
endfunction()

# Links LIBS to the tests of the file `name` (its target, `<name>_test`). An object library
# among LIBS gives its objects only to a target that links it directly, so the program of the
# file's folder links them too.
function(tovrin_test_link_libraries name)
  target_link_libraries(${name} PRIVATE ${ARGN})
  get_target_property(_program ${name} TOVRIN_TEST_PROGRAM)
  if(_program)
    target_link_libraries(${_program} PRIVATE ${ARGN})
  endif()
endfunction()

# Runs moc for those of the test files SOURCES that declare a Qt meta-object (Q_OBJECT,
# Q_GADGET, Q_NAMESPACE) and include its output. Only those: a target with AUTOMOC compiles a
# mocs_compilation.cpp of its own even when it is empty, with the precompiled header loaded,
# which cost as much as a small test file.
function(tovrin_test_automoc)
  foreach(_src IN LISTS ARGN)
    file(STRINGS "${_src}" _declares_meta_object REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(_declares_meta_object)
      get_filename_component(_name "${_src}" NAME_WE)
      set_target_properties(${_name} PROPERTIES AUTOMOC ON)
    endif()
  endforeach()
endfunction()
