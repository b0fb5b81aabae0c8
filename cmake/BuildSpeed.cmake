# What keeps a build from scratch short (docs/testing.md, "Build time"):
#  - ccache, when installed and no launcher but ccache is named, for machines that build again
#    (CCACHE_DISABLE=1 turns it off for one build);
#  - mold, else lld, as the linker with TOVRIN_LINKER=fast (or one named; "default" keeps the
#    compiler's own);
#  - precompiled headers (cmake/PrecompiledHeaders.cmake) and unity builds of the large
#    libraries, given to the targets by tovrin_speed_up_targets() once all are defined.
# Included before any target is defined: the launcher and the linker apply to every target.
include(CheckLinkerFlag)

# Declared here, before the launcher below that depends on it; used by PrecompiledHeaders.cmake.
option(TOVRIN_PRECOMPILED_HEADERS "Share precompiled headers of the heavy, stable headers" ON)

find_program(TOVRIN_CCACHE ccache)
if(TOVRIN_CCACHE AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$"))
  set(_ccache_launcher "${TOVRIN_CCACHE}")
  if(TOVRIN_PRECOMPILED_HEADERS)
    # ccache caches a source that uses a precompiled header only with these sloppinesses.
    set(_ccache_launcher "${CMAKE_COMMAND}" -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${TOVRIN_CCACHE}")
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${_ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_ccache_launcher})
endif()

# "fast" picks mold, else lld, else keeps the compiler's own.
set(TOVRIN_LINKER "fast" CACHE STRING "The linker: fast (mold, else lld, when installed), mold, lld or default")
if(TOVRIN_LINKER STREQUAL "fast")
  set(TOVRIN_LINKER "")
  foreach(_linker IN ITEMS mold lld)
    check_linker_flag(CXX "-fuse-ld=${_linker}" TOVRIN_HAS_LINKER_${_linker})
    if(TOVRIN_HAS_LINKER_${_linker})
      set(TOVRIN_LINKER ${_linker})
      break()
    endif()
  endforeach()
endif()
if(TOVRIN_LINKER AND NOT TOVRIN_LINKER STREQUAL "default")
  add_link_options("-fuse-ld=${TOVRIN_LINKER}")
endif()

# A program is not linked again when only a shared library it links changed: the library's
# symbols are bound when the program starts, and a change to what it declares changes a header,
# which recompiles and so relinks the program. Without this a change to one source of libApp.so
# relinked every test program and tool.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

option(TOVRIN_UNITY_BUILD "Compile the large libraries' sources in batches" ON)
# Sources per batch: a change to one file recompiles its batch, so a few only.
set(TOVRIN_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
# Test files per batch of a test program (cmake/TovrinTests.cmake): more than the libraries',
# as each batch loads the tests' large precompiled header and instantiates GoogleTest's
# templates again, and the test programs' own code compiles without the optimiser.
set(TOVRIN_TEST_UNITY_BATCH_SIZE 16 CACHE STRING "Test files per unity batch")

# Unity builds for `target`: its sources compiled TOVRIN_UNITY_BATCH_SIZE (or the size given
# after the target) at a time, in the order of their paths, so a batch holds neighbours of one
# folder.
function(tovrin_unity_build target)
  if(TOVRIN_UNITY_BUILD)
    set(_size ${TOVRIN_UNITY_BATCH_SIZE})
    if(ARGC GREATER 1)
      set(_size ${ARGV1})
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_size})
    # In a batch every source is an included file, and g++ takes a coroutine frame that holds
    # an awaiter of a source's anonymous namespace for a header's type that does.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Gives every target its precompiled headers and, for the large libraries, unity batches.
# Called once, at the end of the top-level CMakeLists.txt.
function(tovrin_speed_up_targets)
  foreach(_target IN ITEMS tovrin_wire tovrin_kernel app_l10n)
    tovrin_use_precompiled_headers(${_target} std)
  endforeach()
  tovrin_unity_build(tovrin_kernel)
  foreach(_target IN ITEMS App tovrin_host app_fakes app_test_main tovrin_screenshots)
    if(TARGET ${_target})
      tovrin_use_precompiled_headers(${_target} qt)
      tovrin_unity_build(${_target})
    endif()
  endforeach()
  # The screenshot renderer's states: one source per screen.
  if(TARGET screenshot_states)
    tovrin_use_precompiled_headers(screenshot_states qt)
    tovrin_unity_build(screenshot_states)
  endif()
  # The seed replays and the benchmarks. The fuzzing build's targets compile with other flags
  # than the donors, so they go without.
  get_property(_folders DIRECTORY "${CMAKE_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  foreach(_folder IN ITEMS fuzz bench)
    set(_folder "${CMAKE_SOURCE_DIR}/${_folder}")
    if(NOT _folder IN_LIST _folders OR (_folder MATCHES "/fuzz$" AND TOVRIN_BUILD_FUZZ))
      continue()
    endif()
    get_property(_targets DIRECTORY "${_folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target IN LISTS _targets)
      _tovrin_program_header_set(${_target} _set)
      if(_set)
        tovrin_use_precompiled_headers(${_target} ${_set})
      endif()
    endforeach()
  endforeach()
endfunction()

# The precompiled headers a benchmark or seed replay `target` can load, in `out`: "qt" for one
# on the user interface's libraries (Qt's are compiled as position-independent code, and a
# header is loaded only with the code model it was made with), "std" for one on the library
# alone, none for the rest: the seed replays of the user interface's parsers have Qt Core
# alone. A benchmark that links QTest takes them too: its definitions naming its own folders
# reach only QTest's header, which the sets leave out.
function(_tovrin_program_header_set target out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(_type ${target} TYPE)
  get_target_property(_libraries ${target} LINK_LIBRARIES)
  if(NOT _type STREQUAL "EXECUTABLE" OR "fuzz_app_base" IN_LIST _libraries)
    return()
  endif()
  foreach(_qt_library IN ITEMS App tovrin_host app_fakes)
    if(_qt_library IN_LIST _libraries)
      if(TARGET tovrin_pch_qt_program)
        set(${out} qt PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
  set(${out} std PARENT_SCOPE)
endfunction()
