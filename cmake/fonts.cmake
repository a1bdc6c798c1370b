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

# A host tool: plain flags, none of the sanitizer or fuzzer instrumentation.
add_executable(curvatel_fontgen
  ${PROJECT_SOURCE_DIR}/tools/fontgen/fontgen.cpp
  ${PROJECT_SOURCE_DIR}/tools/fontgen/psf_font.cpp
  ${PROJECT_SOURCE_DIR}/src/pc/cp437.cpp)
target_compile_features(curvatel_fontgen PRIVATE cxx_std_20)
target_compile_options(curvatel_fontgen PRIVATE -Wall -Wextra -Wpedantic)
if(CURVATEL_WERROR)
  target_compile_options(curvatel_fontgen PRIVATE -Werror)
endif()
target_include_directories(curvatel_fontgen PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(curvatel_fontgen PRIVATE ZLIB::ZLIB)

set(CURVATEL_FONTS_CPP ${PROJECT_BINARY_DIR}/generated/pc/fonts.cpp)
add_custom_command(
  OUTPUT ${CURVATEL_FONTS_CPP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated/pc
  COMMAND curvatel_fontgen ${CURVATEL_FONT_8X8} ${CURVATEL_FONT_8X16} ${CURVATEL_FONT_UNIFONT}
          ${CURVATEL_FONTS_CPP}
  DEPENDS curvatel_fontgen ${CURVATEL_FONT_8X8} ${CURVATEL_FONT_8X16} ${CURVATEL_FONT_UNIFONT}
  COMMENT "Generating the code page 437 fonts"
  VERBATIM)

