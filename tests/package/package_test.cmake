# The Debian package built, installed, run and removed (install_test.sh). It installs on
# the host, so it runs only when asked: `ctest --preset package` (label "package", which
# the other test presets leave out). It needs root and skips itself otherwise; the
# sanitizer builds make no package. The script also skips itself unless the preset set
# CURVATEL_PACKAGE_TEST=1, so that a plain `ctest` installs nothing.
if(NOT CURVATEL_SANITIZE)
  add_test(NAME package_install
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(package_install PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS package)
endif()
