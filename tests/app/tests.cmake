# Tests of the user interface library. Included by tests/CMakeLists.txt when app/ is configured.
#
# The catalogue's tests (the files directly in tests/app/ and those under tests/app/l10n/) need
# no Qt and run in every build. Every other test under tests/app/ and tests/platform/ is a test
# of App: it links libApp.so and runs offscreen through tests/support/app_test_main.cpp, which
# creates the QApplication (see tests/support/await_task.h to await a QCoro task).
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)

file(GLOB _app_catalogue_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*_test.cpp")
file(GLOB_RECURSE _app_l10n_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/l10n/*_test.cpp")
tovrin_add_test_sources(SOURCES ${_app_catalogue_tests} ${_app_l10n_tests}
  LIBS app_l10n nlohmann_json::nlohmann_json)

# The catalogue tests read the schema and locale files and run the generator on fixtures; one
# compiles the generated sources of a fixture with the project's compiler.
foreach(_src IN LISTS _app_l10n_tests)
  get_filename_component(_name "${_src}" NAME_WE)
  tovrin_test_compile_definitions(${_name}
    TOVRIN_L10N_DIR="${CMAKE_SOURCE_DIR}/app/l10n"
    TOVRIN_PYTHON="${Python3_EXECUTABLE}"
    TOVRIN_CXX="${CMAKE_CXX_COMPILER}")
endforeach()

if(TARGET App)
  file(GLOB_RECURSE _app_tests CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_LIST_DIR}/*_test.cpp"
    "${CMAKE_SOURCE_DIR}/tests/platform/*_test.cpp")
  if(_app_catalogue_tests OR _app_l10n_tests)
    list(REMOVE_ITEM _app_tests ${_app_catalogue_tests} ${_app_l10n_tests})
  endif()

  add_library(app_test_main STATIC "${CMAKE_SOURCE_DIR}/tests/support/app_test_main.cpp")
  target_compile_options(app_test_main PRIVATE ${TOVRIN_WARNINGS})
  target_include_directories(app_test_main PUBLIC "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(app_test_main PUBLIC App app_fakes Qt6::Test GTest::gtest GTest::gmock)
  # support/pinned_fonts.h: the fontconfig file of cmake/Fonts.cmake.
  target_compile_definitions(app_test_main PUBLIC TOVRIN_FONTCONFIG_FILE="${TOVRIN_FONTCONFIG_FILE}")

  # Tests of the desktop's services (notifications, the settings portal) run on a private
  # session bus, with a mock service they start themselves.
  set(_session_bus_tests
    "${CMAKE_CURRENT_LIST_DIR}/services/notifications/notifications_dbus_test.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/theme/desktop_settings_portal_test.cpp")
  list(REMOVE_ITEM _app_tests ${_session_bus_tests})

  tovrin_add_test_sources(SOURCES ${_app_tests} LIBS App Qt6::Test MAIN app_test_main PCH qt_test)
  tovrin_add_test_sources(SOURCES ${_session_bus_tests} LIBS App Qt6::Test MAIN app_test_main PCH qt_test
    LAUNCHER "${CMAKE_SOURCE_DIR}/tests/support/with_session_bus.sh" PROGRAM_SUFFIX _session_bus)
  tovrin_test_automoc(${_app_tests} ${_session_bus_tests})

  include("${CMAKE_CURRENT_LIST_DIR}/bridge_client/fake_bridge.cmake")

  # Start-up's tests open the built library as the application does, and the fake one's
  # variants in its place.
  file(GLOB _startup_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/startup/*_test.cpp")
  foreach(_src IN LISTS _startup_tests)
    get_filename_component(_name "${_src}" NAME_WE)
    tovrin_test_dependencies(${_name} ${_fake_bridge_targets} tovrin_bridge)
    tovrin_test_compile_definitions(${_name} TOVRIN_FAKE_BRIDGE_DIR="${_fake_bridge_dir}")
  endforeach()
endif()

# The welcome scene's golden pictures are read from (and, on request, rewritten into) the
# source tree.
if(TARGET App)
  tovrin_test_compile_definitions(keeper_scene_golden_test TOVRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

# The layering test reads the source tree.
tovrin_test_compile_definitions(app_layering_test TOVRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The accessibility walk builds every state the screenshot renderer draws.
if(TARGET App AND TARGET screenshot_states)
  tovrin_test_link_libraries(screen_accessibility_test screenshot_states)
endif()
