# Tests of the host (tests/host/*_test.cpp): each links tovrin_host and runs offscreen through
# tests/support/app_test_main.cpp. The offscreen platform gets three screens of known sizes
# (the first is the primary), so that tests can move a window from screen to screen.
file(GLOB _host_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*_test.cpp")
set(_host_screens "${CMAKE_CURRENT_BINARY_DIR}/host_test_screens.json")
file(WRITE "${_host_screens}" [=[
{"screens": [
  {"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 668, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "desktop", "x": 1366, "y": 0, "width": 1920, "height": 1055, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
  {"name": "small", "x": 3286, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
]}
]=])
tovrin_add_test_sources(SOURCES ${_host_tests} LIBS tovrin_host Qt6::Test MAIN app_test_main PCH qt_test
  ARGS -platform "offscreen:configfile=${_host_screens}")
tovrin_test_automoc(${_host_tests})

# The process test starts the program itself, which opens the built library.
tovrin_test_dependencies(tovrin_process_test Tovrin tovrin_bridge)
tovrin_test_compile_definitions(tovrin_process_test TOVRIN_EXECUTABLE="$<TARGET_FILE:Tovrin>")
