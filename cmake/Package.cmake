# The Debian package: `cpack -G DEB` in the build folder writes reravi_<version>_<arch>.deb there, and
# `apt-get install ./reravi_*.deb` installs it with what it needs. It holds the system-wide layout (the
# program built to keep each user's files in ~/.local/share/reravi) under /usr, the menu entry, the icons and
# the AppStream metainfo, whichever layout a plain install of this build would make.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reravi)
set(CPACK_PACKAGE_VERSION 1.0016)
set(RERAVI_PACKAGE_CONTACT "reravi maintainers <reravi@users.noreply.invalid>"
    CACHE STRING "The Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${RERAVI_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese field service record book")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "reravi keeps a full-time volunteer field minister's daily service record with its\n"
    "three-month calendar, return visits, monthly and service-year totals, a notebook of\n"
    "quotations and territory maps, in one window. Each user's records are kept in\n"
    "~/.local/share/reravi.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The shared libraries the program and its plugins link give most of Depends (dpkg-shlibdeps). What it loads or
# reads by name is added: Qt's SQLite driver, a General MIDI soundfont for the opening tune and Japanese fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, timgm6mb-soundfont | fluid-soundfont-gm, fonts-noto-cjk | fonts-ipafont-gothic")
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};reravi;system;/"
    "${PROJECT_BINARY_DIR};reravi;desktop;/")
include(CPack)
