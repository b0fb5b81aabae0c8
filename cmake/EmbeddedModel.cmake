# The embedding network that the library carries inside itself. By default it
# is the file beside the code that embeds it; a packager may point
# TOVRIN_MODEL_PATH at another file, and then names that file's sha256 in
# TOVRIN_MODEL_SHA256 on purpose. A file whose sha256 is not the named one
# stops the configure: a wrong or damaged network would build a library whose
# similar-shot grouping is silently useless.
#
# Included by the top-level CMakeLists.txt before anything else, so that a
# refused file fails the configure at once. Also runs as a script, which the
# tests use:
#   cmake -DTOVRIN_MODEL_PATH=<file> [-DTOVRIN_MODEL_SHA256=<hex>] -P cmake/EmbeddedModel.cmake

get_filename_component(_tovrin_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TOVRIN_MODEL_DEFAULT_PATH "${_tovrin_source_dir}/kernel/analysis/mobilenetv2-imagenet.onnx")
set(TOVRIN_MODEL_DEFAULT_SHA256 "af9efa58952cd5d49972a3a9dcd7dcf8128a9bfb760d681e7c3f6b62067df66f")

set(TOVRIN_MODEL_PATH "${TOVRIN_MODEL_DEFAULT_PATH}"
    CACHE FILEPATH "The embedding network embedded into the library")
set(TOVRIN_MODEL_SHA256 "${TOVRIN_MODEL_DEFAULT_SHA256}"
    CACHE STRING "The sha256 that TOVRIN_MODEL_PATH must have (name another file's on purpose)")

# Stops with a message when `path` is missing or its sha256 is not `expected`.
function(tovrin_check_embedded_model path expected)
  # Indented lines stay as written (cmake reflows the others).
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    message(FATAL_ERROR "The embedding network does not exist (TOVRIN_MODEL_PATH):\n"
      "  ${path}\n")
  endif()
  file(SHA256 "${path}" _actual)
  string(TOLOWER "${expected}" _expected)
  if(NOT _actual STREQUAL _expected)
    message(FATAL_ERROR "The embedding network is not the expected file:\n"
      "  file           ${path}\n"
      "  its sha256     ${_actual}\n"
      "  expected       ${_expected} (TOVRIN_MODEL_SHA256)\n"
      "  The file is damaged or another network. To embed another network on purpose,\n"
      "  set TOVRIN_MODEL_SHA256 to its sha256.\n")
  endif()
endfunction()

tovrin_check_embedded_model("${TOVRIN_MODEL_PATH}" "${TOVRIN_MODEL_SHA256}")
