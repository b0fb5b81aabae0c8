# The fake bridge library (fake_bridge_library.cpp) in its variants, each a
# libtovrin_bridge.so in a folder of its own under tests/fake_bridge/, so a
# test can hand a variant's folder to the loader as it would the real one's.
# The tests under tests/app/bridge_client/ find them through TOVRIN_FAKE_BRIDGE_DIR.
set(_fake_bridge_dir "${CMAKE_BINARY_DIR}/tests/fake_bridge")
set(_fake_bridge_variants
  "complete"
  "other_hash|FAKE_CONTENT_HASH_OFFSET=1"
  "without_post|FAKE_WITHOUT_POST"
  "without_dispatch_sync|FAKE_WITHOUT_DISPATCH_SYNC")
set(_fake_bridge_targets)
foreach(_variant IN LISTS _fake_bridge_variants)
  string(REPLACE "|" ";" _parts "${_variant}")
  list(GET _parts 0 _name)
  list(LENGTH _parts _count)
  set(_target "fake_bridge_${_name}")
  add_library(${_target} MODULE "${CMAKE_CURRENT_LIST_DIR}/fake_bridge_library.cpp")
  target_include_directories(${_target} PRIVATE "${CMAKE_SOURCE_DIR}/kernel")
  target_compile_options(${_target} PRIVATE ${TOVRIN_WARNINGS})
  if(_count GREATER 1)
    list(GET _parts 1 _definition)
    target_compile_definitions(${_target} PRIVATE ${_definition})
  endif()
  set_target_properties(${_target} PROPERTIES
    OUTPUT_NAME tovrin_bridge PREFIX lib
    LIBRARY_OUTPUT_DIRECTORY "${_fake_bridge_dir}/${_name}")
  list(APPEND _fake_bridge_targets ${_target})
endforeach()

file(GLOB _fake_bridge_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*_test.cpp")
foreach(_src IN LISTS _fake_bridge_tests)
  get_filename_component(_name "${_src}" NAME_WE)
  tovrin_test_dependencies(${_name} ${_fake_bridge_targets} tovrin_bridge)
  tovrin_test_compile_definitions(${_name} TOVRIN_FAKE_BRIDGE_DIR="${_fake_bridge_dir}")
endforeach()
