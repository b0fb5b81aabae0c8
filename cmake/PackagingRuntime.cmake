# Read by cpack for each package it makes (CPACK_PROJECT_CONFIG_FILE): dpkg-shlibdeps looks
# for the private libraries (ONNX Runtime, libApp.so) in the package's own staging folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TOVRIN_PRIVATE_LIB_DIR}")
