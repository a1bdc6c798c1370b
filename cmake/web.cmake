# The program in the browser (preset web): the web front-end over the core layers, made
# twice from the same objects. site/ is a folder for any static web server (index.html,
# index.js, index.wasm, the icon, the web manifest, the pages of the study's report and
# of the examples, and the service worker sw.js that keeps them all for offline use);
# curvatel.html is one self-contained page, the WebAssembly inside it, that works
# opened from a disk. The study of the functions is a second module beside each
# (study.js), loaded on demand into a Web Worker.
set(CURVATEL_WEB_DIR ${PROJECT_SOURCE_DIR}/src/frontends/web)
# The entry point src/web_main.cpp (like src/main.cpp natively) and the front-end.
file(GLOB CURVATEL_WEB_SOURCES CONFIGURE_DEPENDS ${CURVATEL_WEB_DIR}/*.cpp)
add_library(curvatel_web OBJECT ${PROJECT_SOURCE_DIR}/src/web_main.cpp ${CURVATEL_WEB_SOURCES})
target_include_directories(curvatel_web PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(curvatel_web PUBLIC curvatel_program curvatel_picture)

# Asyncify lets the program wait for a key while the browser goes on; its saved call
# stack must hold the deepest wait (a prompt inside a dialog inside the main loop).
set(CURVATEL_WEB_LINK_OPTIONS
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH
  -sEXPORTED_FUNCTIONS=_main,_curvatel_page_png,_curvatel_page_png_size,_curvatel_function_text,_curvatel_function_text_size,_curvatel_frame_x,_curvatel_frame_y,_curvatel_menu_choice
  --pre-js ${CURVATEL_WEB_DIR}/page.js)

# The page (shell.html.in) with its links and its script. Emscripten writes the
# program's JavaScript; the pages are put together here rather than by Emscripten, whose
# HTML minifier does not run in Debian's 3.1.6. The site has its icon and manifest
# beside it; the single file carries its icon and its script in itself, no manifest.
# The policy keeps every request of the page inside its own site (or, for the single
# file, inside itself).
set(CURVATEL_PAGE_LINKS
  "<link rel=\"icon\" href=\"icon.svg\" type=\"image/svg+xml\">\n<link rel=\"manifest\" href=\"manifest.webmanifest\">")
set(CURVATEL_PAGE_POLICY
  "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; object-src 'none'; base-uri 'none'; form-action 'none'\">")
set(CURVATEL_HELP_HREF "aiuto.html")
set(CURVATEL_PAGE_SCRIPT "<script src=\"index.js\"></script>")
set(CURVATEL_STUDY_SCRIPT "")
configure_file(${CURVATEL_WEB_DIR}/shell.html.in ${PROJECT_BINARY_DIR}/site/index.html @ONLY)

file(READ ${CURVATEL_WEB_DIR}/icon.svg CURVATEL_ICON_SVG)
string(STRIP "${CURVATEL_ICON_SVG}" CURVATEL_ICON_SVG)
string(REPLACE "#" "%23" CURVATEL_ICON_SVG "${CURVATEL_ICON_SVG}")
string(REPLACE "\"" "'" CURVATEL_ICON_SVG "${CURVATEL_ICON_SVG}")
set(CURVATEL_PAGE_LINKS
  "<link rel=\"icon\" href=\"data:image/svg+xml,${CURVATEL_ICON_SVG}\" type=\"image/svg+xml\">")
set(CURVATEL_PAGE_POLICY
  "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval' blob:; worker-src blob:; connect-src data:; style-src 'unsafe-inline'; img-src data: blob:; base-uri 'none'; form-action 'none'\">")
set(CURVATEL_PAGE_SCRIPT "@CURVATEL_PAGE_SCRIPT@")  # both filled in after the link
set(CURVATEL_STUDY_SCRIPT "@CURVATEL_STUDY_SCRIPT@")
configure_file(${CURVATEL_WEB_DIR}/shell.html.in ${PROJECT_BINARY_DIR}/single-shell.html @ONLY)

function(curvatel_web_program target folder name)
  add_executable(${target} $<TARGET_OBJECTS:curvatel_web>)
  target_link_libraries(${target} PRIVATE curvatel_web)
  target_link_options(${target} PRIVATE ${CURVATEL_WEB_LINK_OPTIONS} ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${name} SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${folder}
    LINK_DEPENDS ${CURVATEL_WEB_DIR}/page.js)
endfunction()

curvatel_web_program(curvatel_site ${PROJECT_BINARY_DIR}/site index)

# The study of the functions (src/study/, over src/symbolic/) as a module of its own,
# study.js, that the page loads when it is asked for; without Asyncify, which only the
# program needs: the engine and the report. The JSON form and the command
# (study/command/), which the page does not use, stay out (they need nlohmann-json and
# the file system).
file(GLOB CURVATEL_WEB_STUDY_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/study/engine/*.cpp
     ${PROJECT_SOURCE_DIR}/src/study/report/*.cpp)
list(FILTER CURVATEL_WEB_STUDY_SOURCES EXCLUDE REGEX "/(write_json|report_pieces)\\.cpp$")
add_library(curvatel_web_study OBJECT ${PROJECT_SOURCE_DIR}/src/web_study_main.cpp
                                      ${CURVATEL_WEB_STUDY_SOURCES})
target_include_directories(curvatel_web_study PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(curvatel_web_study PUBLIC curvatel_expr curvatel_symbolic curvatel_pc)
# Built for size, as the symbolic layer is, and optimised across files at the link
# (-flto): a study takes a fraction of a second either way, and the module is downloaded
# when it is first asked for.
target_compile_options(curvatel_web_study PRIVATE -Oz -flto)
set(CURVATEL_WEB_STUDY_LINK_OPTIONS
  -Oz -flto -sMODULARIZE -sEXPORT_NAME=CurvatelStudy -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH
  -sEXPORTED_FUNCTIONS=_curvatel_study_html,_curvatel_study_problem,_curvatel_reading
  -sEXPORTED_RUNTIME_METHODS=ccall --extern-post-js ${CURVATEL_WEB_DIR}/study_worker.js)
function(curvatel_web_study target folder)
  add_executable(${target} $<TARGET_OBJECTS:curvatel_web_study>)
  target_link_libraries(${target} PRIVATE curvatel_web_study)
  target_link_options(${target} PRIVATE ${CURVATEL_WEB_STUDY_LINK_OPTIONS} ${ARGN})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME study SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${folder}
    LINK_DEPENDS ${CURVATEL_WEB_DIR}/study_worker.js)
endfunction()
curvatel_web_study(curvatel_site_study ${PROJECT_BINARY_DIR}/site)
curvatel_web_study(curvatel_single_study ${PROJECT_BINARY_DIR}/single -sSINGLE_FILE)

# The site's own pages and files beside the program, then its service worker, named
# after the contents of every file it keeps (cmake/service_worker.cmake); made on every
# build, written only when it changes.
set(CURVATEL_SITE_STATIC icon.svg manifest.webmanifest studio.html studio.js aiuto.html
    graph_explorer.js)
list(TRANSFORM CURVATEL_SITE_STATIC PREPEND ${CURVATEL_WEB_DIR}/ OUTPUT_VARIABLE CURVATEL_SITE_STATIC_PATHS)
list(JOIN CURVATEL_SITE_STATIC "," CURVATEL_SITE_STATIC_NAMES)
add_custom_target(curvatel_site_worker ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CURVATEL_SITE_STATIC_PATHS} ${PROJECT_BINARY_DIR}/site/
  COMMAND ${CMAKE_COMMAND} -DSITE=${PROJECT_BINARY_DIR}/site -DTEMPLATE=${CURVATEL_WEB_DIR}/sw.js.in
          -DFILES=index.html,index.js,index.wasm,study.js,study.wasm,${CURVATEL_SITE_STATIC_NAMES}
          -P ${PROJECT_SOURCE_DIR}/cmake/service_worker.cmake
  VERBATIM)
add_dependencies(curvatel_site_worker curvatel_site curvatel_site_study)

curvatel_web_program(curvatel_single ${PROJECT_BINARY_DIR}/single curvatel -sSINGLE_FILE)
# The single page is made again whenever either script or the page changes: a change of
# the study alone relinks only study.js.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/curvatel.html
  COMMAND ${CMAKE_COMMAND} -DSHELL=${PROJECT_BINARY_DIR}/single-shell.html
          -DSCRIPT=${PROJECT_BINARY_DIR}/single/curvatel.js
          -DSTUDY_SCRIPT=${PROJECT_BINARY_DIR}/single/study.js
          -DREPORT_PAGE=${CURVATEL_WEB_DIR}/studio.html -DREPORT_SCRIPT=${CURVATEL_WEB_DIR}/studio.js
          -DEXPLORER=${CURVATEL_WEB_DIR}/graph_explorer.js -DHELP_PAGE=${CURVATEL_WEB_DIR}/aiuto.html
          -DOUTPUT=${PROJECT_BINARY_DIR}/curvatel.html -P ${PROJECT_SOURCE_DIR}/cmake/inline_script.cmake
  DEPENDS curvatel_single curvatel_single_study ${PROJECT_BINARY_DIR}/single-shell.html
          ${CURVATEL_WEB_DIR}/studio.html ${CURVATEL_WEB_DIR}/studio.js ${CURVATEL_WEB_DIR}/aiuto.html
          ${CURVATEL_WEB_DIR}/graph_explorer.js ${PROJECT_SOURCE_DIR}/cmake/inline_script.cmake
  VERBATIM)
add_custom_target(curvatel_single_page ALL DEPENDS ${PROJECT_BINARY_DIR}/curvatel.html)
