# The browser tests (tests/web/browser_test.mjs) and the core's unit tests under Node.js:
# the web build is made first, as a test of its own that both need (a fixture), in
# build-web/ with the web preset; Chromium then plays the golden scripts on it against
# this build's curvatel, and the web build's own ctest runs its Node.js tests.
# scripts/install-deps installs what they need; the sanitizer build leaves them out
# (CURVATEL_WEB_TESTS OFF), since they test no code of its own.
option(CURVATEL_WEB_TESTS "Build the program for the browser and test it in Chromium" ON)
if(NOT CURVATEL_WEB_TESTS)
  return()
endif()
find_program(CURVATEL_NODE NAMES node nodejs)
find_program(CURVATEL_CHROMIUM NAMES chromium)
set(CURVATEL_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT CURVATEL_NODE OR NOT CURVATEL_CHROMIUM OR NOT EXISTS ${CURVATEL_EMSCRIPTEN_TOOLCHAIN}
   OR NOT EXISTS ${PROJECT_SOURCE_DIR}/node_modules/playwright-core)
  message(FATAL_ERROR "The browser tests need Node.js, Chromium, Emscripten and playwright-core: "
                      "run scripts/install-deps, or configure with -DCURVATEL_WEB_TESTS=OFF")
endif()

add_test(NAME web_build
  COMMAND sh -c "cmake --preset web >/dev/null && cmake --build --preset web"
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(web_build PROPERTIES FIXTURES_SETUP web_build LABELS web)

add_test(NAME web_browser_test
  COMMAND ${CURVATEL_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_test.mjs
          ${PROJECT_SOURCE_DIR}/build-web $<TARGET_FILE:curvatel> ${CMAKE_CURRENT_SOURCE_DIR}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
set_tests_properties(web_browser_test PROPERTIES FIXTURES_REQUIRED web_build LABELS web
  ENVIRONMENT "CHROMIUM=${CURVATEL_CHROMIUM}")

# The core's unit tests built by Emscripten in the same web build, run under Node.js
# (tests/web/node_tests.cmake).
add_test(NAME web_node_tests
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${PROJECT_SOURCE_DIR}/build-web --output-on-failure)
set_tests_properties(web_node_tests PROPERTIES FIXTURES_REQUIRED web_build LABELS web)
