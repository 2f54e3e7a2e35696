# Debian package (and a tarball) of everything installed: cmake --build --preset default &&
# (cd build/default && cpack -G DEB)
set(CPACK_PACKAGE_NAME "zelvik")
set(CPACK_PACKAGE_VENDOR "Zelvik")
set(CPACK_PACKAGE_CONTACT "Zelvik developers <zelvik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator for the Zelvik programmable keyboard")
set(CPACK_PACKAGE_DESCRIPTION
    "Zelvik shows the full-size Zelvik keyboard on screen and programs it: single keys, combinations,
macros, typed sequences and the keyboard's own functions on both layers, the backlight colours and
the firmware. Includes the command-line tool zelvikctl and the udev rule for keyboard access.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "zelvik")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries are in the package itself; dpkg-shlibdeps must not look for them elsewhere.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/hwi;${CMAKE_BINARY_DIR}/res")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/packaging/linux/postinst")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
