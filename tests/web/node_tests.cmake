# The core's unit tests compiled by Emscripten and run under Node.js, in the web build
# (preset web): the same tests as natively, on the C++ library and the compatibility
# header (src/compat/) that the browser's program uses. GoogleTest is built from
# Debian's sources (package googletest). Each test runs through the cross-compiling
# emulator, plain node. The tests that read files, start the executable or use libpng,
# zlib, nlohmann-json or a front-end other than the screen picture stay native only.
set(CURVATEL_NODE_TESTS
  evaluator evaluate_at text pc reference screen_picture curves analysis console
  graphics_screen menu plot reference_dialog reference_drawing results_page)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

enable_testing()
foreach(name ${CURVATEL_NODE_TESTS})
  # The test PC of tests/support types its keys through the headless key scripts.
  add_executable(node_${name}_test ${PROJECT_SOURCE_DIR}/tests/${name}_test.cpp
                 ${PROJECT_SOURCE_DIR}/src/frontends/headless/key_script.cpp)
  target_link_libraries(node_${name}_test PRIVATE curvatel_program curvatel_picture gtest gtest_main)
  target_include_directories(node_${name}_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # One file with the WebAssembly inside: Emscripten 3.1.6 would fetch a .wasm beside
  # it with Node's fetch, which takes no file paths.
  # Compiled and linked with little optimisation: the link's optimiser would take most
  # of the web build's time for sixteen test programs.
  target_compile_options(node_${name}_test PRIVATE -O1)
  target_link_options(node_${name}_test PRIVATE -O0 -sENVIRONMENT=node -sSINGLE_FILE
                      -sALLOW_MEMORY_GROWTH -sTOTAL_STACK=4MB)
  set_target_properties(node_${name}_test PROPERTIES SUFFIX ".js")
  add_test(NAME node_${name}_test COMMAND node_${name}_test)
endforeach()
