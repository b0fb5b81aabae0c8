# The exported C entries (bridge_entries.cpp) are compiled into
# libtovrin_bridge.so itself rather than into the tovrin_kernel archive: the
# shared library links the archive with --exclude-libs,ALL, which keeps every
# archive symbol, whatever its visibility, out of the dynamic symbol table.
# Deferred because this fragment is read before the shared library exists.
set(TOVRIN_BRIDGE_ENTRIES "${CMAKE_CURRENT_LIST_DIR}/bridge_entries.cpp")
get_target_property(_kernel_sources tovrin_kernel SOURCES)
list(REMOVE_ITEM _kernel_sources "${TOVRIN_BRIDGE_ENTRIES}")
set_property(TARGET tovrin_kernel PROPERTY SOURCES ${_kernel_sources})
cmake_language(DEFER CALL target_sources tovrin_bridge PRIVATE "${TOVRIN_BRIDGE_ENTRIES}")
cmake_language(DEFER CALL target_compile_options tovrin_bridge PRIVATE ${TOVRIN_WARNINGS})
