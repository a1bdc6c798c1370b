# Which of the parts beside the program are built: the tests, the benchmarks and the
# browser tests, each by its setting (AUTO, ON or OFF; CMakeLists.txt) and by the tools
# found here. The program itself needs only the compiler, CMake and its libraries. Sets
# CURVATEL_BUILD_TESTS, CURVATEL_BUILD_BENCH and CURVATEL_BUILD_WEB_TESTS, and says in
# the configure output what is built and what is missing.

# Whether the part's setting asks for it at all (AUTO and every true value do).
function(curvatel_part_wanted setting result)
  if(${setting} STREQUAL "AUTO" OR ${setting})
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Decides one part from its setting and the list of its missing tools: built when none
# is missing; otherwise a notice under AUTO and an error when it was asked for.
function(curvatel_decide_part setting result label missing)
  curvatel_part_wanted(${setting} wanted)
  string(REPLACE ";" ", " missing_text "${missing}")
  if(NOT wanted)
    message(STATUS "${label}: not built (${setting} is ${${setting}})")
    set(${result} FALSE PARENT_SCOPE)
  elseif(missing STREQUAL "")
    message(STATUS "${label}: built")
    set(${result} TRUE PARENT_SCOPE)
  elseif(${setting} STREQUAL "AUTO")
    message(STATUS "${label}: not built, missing ${missing_text} (scripts/install-deps "
                   "installs them; -D${setting}=ON requires them)")
    set(${result} FALSE PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${label} need ${missing_text}: run scripts/install-deps, or "
                        "configure with -D${setting}=OFF")
  endif()
endfunction()

# The tests: GoogleTest, libpng (to read snapshots back), libvterm (a terminal emulator
# for the terminal front-end's tests) and Python (the layer check).
set(missing "")
curvatel_part_wanted(CURVATEL_TESTS wanted)
if(wanted)
  find_package(GTest QUIET)
  find_package(PNG QUIET)
  find_package(Python3 QUIET COMPONENTS Interpreter)
  pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
  if(NOT GTest_FOUND)
    list(APPEND missing "GoogleTest (libgtest-dev)")
  endif()
  if(NOT PNG_FOUND)
    list(APPEND missing "libpng (libpng-dev)")
  endif()
  if(NOT VTERM_FOUND)
    list(APPEND missing "libvterm (libvterm-dev)")
  endif()
  if(NOT Python3_FOUND)
    list(APPEND missing "Python 3")
  endif()
endif()
curvatel_decide_part(CURVATEL_TESTS CURVATEL_BUILD_TESTS "Tests" "${missing}")

# The benchmarks: Google Benchmark, and Debian's muparser for the evaluator's
# comparison.
set(missing "")
curvatel_part_wanted(CURVATEL_BENCH wanted)
if(wanted)
  find_package(benchmark QUIET)
  pkg_check_modules(MUPARSER QUIET IMPORTED_TARGET muparser)
  if(NOT benchmark_FOUND)
    list(APPEND missing "Google Benchmark (libbenchmark-dev)")
  endif()
  if(NOT MUPARSER_FOUND)
    list(APPEND missing "muparser (libmuparser-dev)")
  endif()
endif()
curvatel_decide_part(CURVATEL_BENCH CURVATEL_BUILD_BENCH "Benchmarks" "${missing}")

# The browser tests (tests/web/web_tests.cmake), with the tests only: Node.js, Chromium,
# Debian's Emscripten and the npm packages playwright-core and html-validate (npm ci).
set(missing "")
set(CURVATEL_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
curvatel_part_wanted(CURVATEL_WEB_TESTS wanted)
if(wanted AND CURVATEL_BUILD_TESTS)
  find_program(CURVATEL_NODE NAMES node nodejs)
  find_program(CURVATEL_CHROMIUM NAMES chromium)
  if(NOT CURVATEL_NODE)
    list(APPEND missing "Node.js (nodejs)")
  endif()
  if(NOT CURVATEL_CHROMIUM)
    list(APPEND missing "Chromium (chromium)")
  endif()
  if(NOT EXISTS ${CURVATEL_EMSCRIPTEN_TOOLCHAIN})
    list(APPEND missing "Emscripten (emscripten)")
  endif()
  foreach(module playwright-core html-validate)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/node_modules/${module})
      list(APPEND missing "${module} (npm ci)")
    endif()
  endforeach()
endif()
if(wanted AND NOT CURVATEL_BUILD_TESTS)
  # They run as tests of this build: without the tests there is nothing to run them.
  if(CURVATEL_WEB_TESTS STREQUAL "AUTO")
    message(STATUS "Browser tests: not built (they run with the tests)")
  else()
    message(FATAL_ERROR "Browser tests need the tests: configure with -DCURVATEL_TESTS=ON")
  endif()
  set(CURVATEL_BUILD_WEB_TESTS FALSE)
else()
  curvatel_decide_part(CURVATEL_WEB_TESTS CURVATEL_BUILD_WEB_TESTS "Browser tests" "${missing}")
endif()
