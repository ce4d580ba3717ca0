# The Debian package, made with "cpack -G DEB" in the release build. Its
# dependencies are found by dpkg-shlibdeps, and SDL is named outright.
set(CPACK_PACKAGE_NAME velta)
set(CPACK_PACKAGE_VENDOR "The VELTA developers")
set(CPACK_PACKAGE_CONTACT "The VELTA developers <velta@velta.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "educational game about the countries of the world, in Russian")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VELTA is a quiz game about the countries of the world. In the image game
the player names the countries marked on maps of five regions; in the data
game up to five players buy facts about a hidden country with play money
and guess it. The package holds the game velta, its facts editor veltaed,
and the shipped maps, flags and facts files. Changed
facts files are kept in the user's ~/.local/share/velta.

VELTA - обучающая игра о странах мира на русском языке. В игре с
изображениями игрок называет страны, отмеченные на картах пяти частей
света; в игре с данными до пяти игроков покупают факты о загаданной стране
за игровые деньги и угадывают её.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELTA_WEB_BASE}/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL, which the window loads itself when it opens (the programs are not
# linked with it), so dpkg-shlibdeps cannot see it either; the rest is
# added to it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0")
# The speech of --speak: the programs open libespeak-ng themselves when it
# is asked for, so dpkg-shlibdeps cannot see it; without it they go on
# silently.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libespeak-ng1, espeak-ng-data")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian-games.cmake)
include(CPack)
