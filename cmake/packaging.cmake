# The Debian package, built by `cpack -G DEB` in the build folder from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME duomark)
set(CPACK_PACKAGE_VENDOR "The Duomark Project")
set(CPACK_PACKAGE_CONTACT "The Duomark Project <duomark@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess clock for two players sharing one keyboard")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)   # duomark_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Duomark Project <duomark@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://duomark.example.org/)
# The libraries the binary links are found by dpkg-shlibdeps, so the package's Depends follow the
# build machine's toolkit instead of a hand-kept list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Duomark shows two large green seven-segment clocks, one per player. The\n"
    "player on the left presses CTRL, the player on the right ENTER. It has six\n"
    "timing modes (standard, increment after or before each move, Bronstein\n"
    "delay, hourglass and gong) and tournament games of two or three time\n"
    "controls with the time left over carried into the next. The game in\n"
    "progress survives a restart and a crash.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")

include(CPack)
