# Install rules and the Debian package.
#
# `cmake --install build` puts the program in bin/, its companion for the terminal and
# the window in libexec/curvatel/, its manual page in
# share/man/man1/curvatel.1.gz, the README and licence in share/doc/curvatel/, and the
# desktop entry that starts Curvatel in its own window with its icon.
# `cpack -G DEB` (in the build folder) makes curvatel_VERSION_ARCH.deb for /usr; its
# dependencies are worked out by dpkg-shlibdeps from the libraries the program links,
# plus SDL and libchafa, which the window and terminal front-ends open at run time.
include(GNUInstallDirs)

install(TARGETS curvatel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where curvatel looks for it (CURVATEL_INSTALLED_COMPANION and
# CURVATEL_PACKAGE_COMPANION, CMakeLists.txt).
install(TARGETS curvatel_screen RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/curvatel)

# The manual page carries the version; Debian keeps manual pages compressed.
configure_file(${PROJECT_SOURCE_DIR}/docs/curvatel.1 ${PROJECT_BINARY_DIR}/curvatel.1 @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/curvatel.1.gz
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/curvatel.1 > ${PROJECT_BINARY_DIR}/curvatel.1.gz
  DEPENDS ${PROJECT_BINARY_DIR}/curvatel.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(curvatel_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/curvatel.1.gz)
install(FILES ${PROJECT_BINARY_DIR}/curvatel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's place for the licence of every package.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME copyright)

install(FILES ${PROJECT_SOURCE_DIR}/data/curvatel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/curvatel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME curvatel)
set(CPACK_PACKAGE_VENDOR "The Curvatel developers")
set(CPACK_PACKAGE_CONTACT "The Curvatel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "study of a function of one variable")
set(CPACK_PACKAGE_DESCRIPTION
    "A teaching program for the study of a real function of one variable, as taught in\n"
    "Italian secondary schools: it draws up to two functions in a reference frame of the\n"
    "student's choice, with the first and second derivative and the integral function,\n"
    "and lists maxima, minima, inflection points, zeros and the intersections of the two\n"
    "curves. It runs in any terminal (with kitty, iTerm2 or sixel images where the\n"
    "terminal takes them), in a window of its own, or headless for scripts.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CURVATEL_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened by the window front-end when a window is asked for (SDL_GetTicks64 is 2.0.18)
# and by the terminal front-end when it starts (its terminal database).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.18), libchafa0 (>= 1.12)")
include(CPack)
