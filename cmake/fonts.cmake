# The fonts of the simulated PC, generated at build time from Debian's console fonts
# (packages console-setup-linux and psf-unifont) by the project's own generator.
set(CURVATEL_FONT_DIR "/usr/share/consolefonts" CACHE PATH "Folder of the Linux console fonts")
set(CURVATEL_FONT_8X8 "${CURVATEL_FONT_DIR}/Uni2-VGA8.psf.gz")
set(CURVATEL_FONT_8X16 "${CURVATEL_FONT_DIR}/Uni2-VGA16.psf.gz")
set(CURVATEL_FONT_UNIFONT "${CURVATEL_FONT_DIR}/Unifont-APL8x16.psf.gz")
foreach(font ${CURVATEL_FONT_8X8} ${CURVATEL_FONT_8X16} ${CURVATEL_FONT_UNIFONT})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Missing console font ${font}: install the Debian packages "
                        "console-setup-linux and psf-unifont (scripts/install-deps)")
  endif()
endforeach()

# A host tool: plain flags, none of the sanitizer or fuzzer instrumentation. In the
# browser build the target compiler makes WebAssembly, so the generator is compiled
# by the host's own C++ compiler instead.
set(CURVATEL_FONTGEN_SOURCES
  ${PROJECT_SOURCE_DIR}/tools/fontgen/fontgen.cpp
  ${PROJECT_SOURCE_DIR}/tools/fontgen/psf_font.cpp
  ${PROJECT_SOURCE_DIR}/src/pc/cp437.cpp)
if(EMSCRIPTEN)
  find_program(CURVATEL_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(CURVATEL_FONTGEN ${PROJECT_BINARY_DIR}/host/curvatel_fontgen)
  add_custom_command(
    OUTPUT ${CURVATEL_FONTGEN}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/host
    COMMAND ${CURVATEL_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -Wpedantic
            -I${PROJECT_SOURCE_DIR} -I${PROJECT_SOURCE_DIR}/src ${CURVATEL_FONTGEN_SOURCES}
            -lz -o ${CURVATEL_FONTGEN}
    DEPENDS ${CURVATEL_FONTGEN_SOURCES} ${PROJECT_SOURCE_DIR}/tools/fontgen/psf_font.h
            ${PROJECT_SOURCE_DIR}/src/pc/cp437.h
    COMMENT "Building the font generator with the host compiler"
    VERBATIM)
else()
  add_executable(curvatel_fontgen ${CURVATEL_FONTGEN_SOURCES})
  target_compile_features(curvatel_fontgen PRIVATE cxx_std_20)
  target_compile_options(curvatel_fontgen PRIVATE -Wall -Wextra -Wpedantic)
  if(CURVATEL_WERROR)
    target_compile_options(curvatel_fontgen PRIVATE -Werror)
  endif()
  target_include_directories(curvatel_fontgen PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(curvatel_fontgen PRIVATE ZLIB::ZLIB)
  set(CURVATEL_FONTGEN curvatel_fontgen)
endif()

set(CURVATEL_FONTS_CPP ${PROJECT_BINARY_DIR}/generated/pc/fonts.cpp)
add_custom_command(
  OUTPUT ${CURVATEL_FONTS_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/pc
  COMMAND ${CURVATEL_FONTGEN} ${CURVATEL_FONT_8X8} ${CURVATEL_FONT_8X16} ${CURVATEL_FONT_UNIFONT}
          ${CURVATEL_FONTS_CPP}
  DEPENDS ${CURVATEL_FONTGEN} ${CURVATEL_FONT_8X8} ${CURVATEL_FONT_8X16} ${CURVATEL_FONT_UNIFONT}
  COMMENT "Generating the code page 437 fonts"
  VERBATIM)

