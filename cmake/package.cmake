# The Debian package, made from the same build by CPack:
#
#     cmake -B build/deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
#     cmake --build build/deb --target package
#
# It holds what cmake/install.cmake installs, under the build's own install prefix: the window
# looks for its help page at the path fixed at build time, so the package must put it there.
# dpkg-shlibdeps finds the libraries the programs link to; what they load at run time is
# declared here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrum)
set(CPACK_PACKAGE_VENDOR "Veltrum developers")
set(CPACK_PACKAGE_CONTACT "Veltrum developers <veltrum@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cryptarithm (覆面算) solver for addition puzzles")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Veltrum solves addition cryptarithms written in Latin letters, kana or kanji and lists "
    "every solution, in a Qt window (veltrum) or on the command line (veltrum-cli), which "
    "also generates puzzles with exactly one solution from word lists.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY veltrum)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "The Debian package installs under ${CMAKE_INSTALL_PREFIX}; "
                   "configure with -DCMAKE_INSTALL_PREFIX=/usr for /usr")
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # veltrum_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws its text in IPA Gothic; Qt's dialogs speak Japanese with the Qt translations;
# the generator's built-in word lists come from wamerican and skkdic.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wamerican, skkdic")

include(CPack)
