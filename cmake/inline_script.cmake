# Writes OUTPUT: the page SHELL with the JavaScript file SCRIPT inlined in place of
# @CURVATEL_PAGE_SCRIPT@ (cmake -P). A "</" in the script would end the script element
# early, so it is written "<\/", which means the same in JavaScript's strings and
# regular expressions, the only places it can occur in the program's script.
file(READ ${SHELL} page)
file(READ ${SCRIPT} script)
string(REPLACE "</" "<\\/" script "${script}")
string(REPLACE "@CURVATEL_PAGE_SCRIPT@" "<script>${script}</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
