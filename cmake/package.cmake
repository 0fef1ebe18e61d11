# `cpack -G DEB` in the build folder: the installed layout as a Debian
# package, its library dependencies worked out by dpkg-shlibdeps.

set(CPACK_PACKAGE_NAME kovarine)
set(CPACK_PACKAGE_VERSION ${KOV_VERSION})
set(CPACK_PACKAGE_VENDOR "The KOVARINE Team")
set(CPACK_PACKAGE_CONTACT "The KOVARINE Team <team@kovarine.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "minesweeper on a board of hexagonal cells")
set(CPACK_PACKAGE_DESCRIPTION
  "KOVARINE is a minesweeper played on one large hexagon of small hexagonal\n"
  "cells, over six levels, with the ten best times of each level kept per\n"
  "player, music and sound effects.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own translations, which put the message boxes' standard buttons into
# the player's language; the libraries come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The dialogs are drawn in the IPA Gothic faces, and the music needs a
# General MIDI SoundFont; Debian's default one is enough.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, timgm6mb-soundfont | fluid-soundfont-gm")
# Only the game: the tests' and benchmarks' own targets install nothing.
include(CPack)
