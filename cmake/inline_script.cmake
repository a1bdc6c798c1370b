# Writes OUTPUT: the page SHELL with the JavaScript file SCRIPT inlined in place of
# @CURVATEL_PAGE_SCRIPT@ (cmake -P). Only "</script" would end the script element
# early; it can stand only in the script's strings, where "<\/script" means the same.
file(READ ${SHELL} page)
file(READ ${SCRIPT} script)
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "@CURVATEL_PAGE_SCRIPT@" "<script>${script}</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
