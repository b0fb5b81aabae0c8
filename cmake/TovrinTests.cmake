# Every tests/**/<name>_test.cpp becomes its own test program, so one area's
# broken test never stops another's from building.
function(tovrin_add_test_programs folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _tests CONFIGURE_DEPENDS "${folder}/*_test.cpp")
  foreach(_src IN LISTS _tests)
    get_filename_component(_name "${_src}" NAME_WE)
    add_executable(${_name} "${_src}")
    target_compile_options(${_name} PRIVATE ${TOVRIN_WARNINGS})
    target_include_directories(${_name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
    target_link_libraries(${_name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${_name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT "TOVRIN_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
