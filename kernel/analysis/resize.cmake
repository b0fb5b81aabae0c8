# The resampling loops carry most of the per-photo cost: let the compiler
# vectorise them fully, and never fuse multiply and add (the stored digests
# depend on the exact rounding, whatever the target machine).
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/resize.cpp" PROPERTIES
  COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O3>;-ffp-contract=off")
