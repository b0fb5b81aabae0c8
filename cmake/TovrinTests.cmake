# Every tests/**/<name>_test.cpp becomes its own test program, so one area's
# broken test never stops another's from building.

# One program per source of SOURCES, linked with LIBS and with MAIN (default:
# GoogleTest's own main); each test runs with ARGS after its own arguments, and through
# LAUNCHER (a program given the test program and its arguments) when one is named.
function(tovrin_add_test_sources)
  cmake_parse_arguments(ARG "" "MAIN;LAUNCHER" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  foreach(_src IN LISTS ARG_SOURCES)
    get_filename_component(_name "${_src}" NAME_WE)
    add_executable(${_name} "${_src}")
    target_compile_options(${_name} PRIVATE ${TOVRIN_WARNINGS})
    target_include_directories(${_name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(${_name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${ARG_MAIN})
    if(ARG_LAUNCHER)
      # ctest runs the program, and lists its tests, through the launcher.
      set_target_properties(${_name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
    endif()
    gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES EXTRA_ARGS ${ARG_ARGS}
      PROPERTIES ENVIRONMENT "TOVRIN_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()

# One program per *_test.cpp anywhere under `folder`; LIBS and MAIN as above.
function(tovrin_add_test_programs folder)
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS "${folder}/*_test.cpp")
  tovrin_add_test_sources(SOURCES ${_tests} ${ARGN})
endfunction()
