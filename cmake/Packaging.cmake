# `make package`: a Debian package of the installation (Install.cmake) under /usr, named
# tovrin_<version>_<arch>.deb. dpkg-shlibdeps works out the dependencies from the binaries;
# ONNX Runtime travels inside the package in its private folder, where dpkg-shlibdeps is
# told to find it (cmake/PackagingRuntime.cmake, read by cpack). Included last.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tovrin")
set(CPACK_PACKAGE_VENDOR "${TOVRIN_MAKER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find duplicate and similar photos and free up space")
set(CPACK_PACKAGE_DESCRIPTION
    "Tovrin looks through photo folders, finds exact copies and shots that look alike, suggests \
which photo of each group to keep, and moves what the user deletes to a trash from which every \
photo can be restored. The analysis runs on the computer; nothing is uploaded.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_PACKAGE_CONTACT "${TOVRIN_MAKER} <${TOVRIN_SUPPORT_EMAIL}>")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOVRIN_WEBSITE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no binary names: Qt's platform plug-ins (the window), the CJK glyphs the interface
# takes from the system, and the desktop's openers (xdg-open, gio).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libglib2.0-bin, qt6-image-formats-plugins")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingRuntime.cmake")
# Read again by cpack: the private folder below the staging root.
set(CPACK_TOVRIN_PRIVATE_LIB_DIR "${TOVRIN_PRIVATE_LIB_DIR}")

include(CPack)
