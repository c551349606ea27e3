# The Debian package, made by CPack from the install rules (scripts/package.sh). Its dependencies
# are read from the installed programs by dpkg-shlibdeps, so they follow whatever the programs
# link; only what no binary names is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelksampleconv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZELK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "register sampled sounds for the ZelkSynth mini synthesizer")
# Lines of at most 79 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Drop WAV files into 32 sound slots (at most 50 s in all); the tool writes one
Standard MIDI File in which every sound travels as 24 kHz, 7-bit mu-law codes
inside System Exclusive messages. Played into the synthesizer, that file
registers the sounds there. The package holds the window, zelksampleconv, and
the command-line tool zelksampleconv-cli, which also reads bank files back.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZELK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every text of the window is Japanese: without a Japanese font it shows empty boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipaexfont-gothic | fonts-japanese-gothic")
# Qt's own dialog texts in Japanese, like the rest of the window; completion for the CLI.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
