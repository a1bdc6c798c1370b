# Writes SITE/sw.js from TEMPLATE (cmake -P): the list of the site's files (FILES, names
# in SITE separated by commas, with "./" for the site's address) and a build name made from their contents,
# so that any change to any of them gives the browsers a new service worker. The file
# is written only when it changes.
set(files_list "'./'")
set(contents "")
string(REPLACE "," ";" FILES "${FILES}")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
  string(APPEND files_list ", '${name}'")
endforeach()
string(SHA256 build "${contents}")
string(SUBSTRING ${build} 0 16 CURVATEL_BUILD)
set(CURVATEL_SITE_FILES "${files_list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
