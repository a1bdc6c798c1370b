# The browser tests (tests/web/browser_test.mjs) and the core's unit tests under Node.js:
# the web build is made first, as a test of its own that both need (a fixture), in
# web/ of this build tree with the web preset's settings; Chromium then plays the golden
# scripts on it against this build's curvatel, and the web build's own ctest runs its
# Node.js tests. Included only when their tools are there or asked for
# (cmake/optional_parts.cmake, CURVATEL_WEB_TESTS); the sanitizer build leaves them out,
# since they test no code of its own.
set(CURVATEL_WEB_BUILD_DIR ${PROJECT_BINARY_DIR}/web)

add_test(NAME web_build
  COMMAND sh -c "cmake --preset web -B \"$1\" >/dev/null && cmake --build \"$1\"" sh
          ${CURVATEL_WEB_BUILD_DIR}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(web_build PROPERTIES FIXTURES_SETUP web_build LABELS web
  ENVIRONMENT "NODE_PATH=/usr/share/nodejs")

add_test(NAME web_browser_test
  COMMAND ${CURVATEL_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_test.mjs
          ${CURVATEL_WEB_BUILD_DIR} $<TARGET_FILE:curvatel> ${CMAKE_CURRENT_SOURCE_DIR}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(web_browser_test PROPERTIES FIXTURES_REQUIRED web_build LABELS web
  ENVIRONMENT "CHROMIUM=${CURVATEL_CHROMIUM}")

# The core's unit tests built by Emscripten in the same web build, run under Node.js
# (tests/web/node_tests.cmake).
add_test(NAME web_node_tests
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CURVATEL_WEB_BUILD_DIR} --output-on-failure)
set_tests_properties(web_node_tests PROPERTIES FIXTURES_REQUIRED web_build LABELS web)

# The interactive graph of the report page on the report of this build's curvatel,
# served with a Content-Security-Policy; it needs no web build.
add_test(NAME web_graph_explorer_test
  COMMAND ${CURVATEL_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/graph_explorer_test.mjs
          $<TARGET_FILE:curvatel> ${PROJECT_SOURCE_DIR}/src/frontends/web
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(web_graph_explorer_test PROPERTIES LABELS web
  ENVIRONMENT "CHROMIUM=${CURVATEL_CHROMIUM}")

# The HTML report checked by html-validate (an npm package of package-lock.json).
add_test(NAME report_html_valid_test
  COMMAND ${CURVATEL_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/report_html_test.mjs
          $<TARGET_FILE:curvatel>
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(report_html_valid_test PROPERTIES LABELS web)
