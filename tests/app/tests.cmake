# Tests of the user interface library. Included by tests/CMakeLists.txt when app/ is configured.
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)

tovrin_add_test_programs("${CMAKE_CURRENT_LIST_DIR}" LIBS app_l10n nlohmann_json::nlohmann_json)

# The catalogue tests read the schema and locale files and run the generator on fixtures; one
# compiles the generated sources of a fixture with the project's compiler.
file(GLOB_RECURSE _app_l10n_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/l10n/*_test.cpp")
foreach(_src IN LISTS _app_l10n_tests)
  get_filename_component(_name "${_src}" NAME_WE)
  target_compile_definitions(${_name} PRIVATE
    TOVRIN_L10N_DIR="${CMAKE_SOURCE_DIR}/app/l10n"
    TOVRIN_PYTHON="${Python3_EXECUTABLE}"
    TOVRIN_CXX="${CMAKE_CXX_COMPILER}")
endforeach()
