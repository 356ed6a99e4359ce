# The Debian package, made by `cpack -G DEB` in the build folder (scripts/package).
# CPack rather than a debian/ folder: the package is the install rules above
# run with the prefix /usr, which the install test already exercises, and the
# models come from outside the repository at build time, which a self-contained
# Debian source package could not express.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME woofsy)
set(CPACK_PACKAGE_VENDOR Woofsy)
set(CPACK_PACKAGE_CONTACT "Woofsy <support@woofsy.app>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://woofsy.app)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tell which breed a dog is, on your own machine
Point the camera at a dog, or pick a photo, and Woofsy names the breed and
shows its details, or a mixed breed with the five likeliest breeds. The
recognition models ship with the package; no photo leaves the machine.
.
woofsy-cli identifies whole photo folders, writes reports and XMP sidecars.")
# Shared libraries from dpkg-shlibdeps; what is loaded at run time by name
# (QML modules, Qt plugins, fonts) it cannot see, so it is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-shapes, qml6-module-qt5compat-graphicaleffects, qml6-module-qtmultimedia, espeak-ng-data, fonts-dejavu-core")
# Sound (the whistles), opening web and mail addresses, Wayland sessions
# (Linux phones among them).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, xdg-utils, qt6-wayland")

include(CPack)
