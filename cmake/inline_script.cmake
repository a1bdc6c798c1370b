# Writes OUTPUT: the page SHELL with the JavaScript file SCRIPT inlined in place of
# @CURVATEL_PAGE_SCRIPT@, and STUDY_SCRIPT in place of @CURVATEL_STUDY_SCRIPT@ as an
# inert script element that the page runs when the study is asked for (cmake -P). Only
# "</script" would end a script element early; it can stand only in the scripts'
# strings, where "<\/script" means the same.
file(READ ${SHELL} page)
file(READ ${SCRIPT} script)
file(READ ${STUDY_SCRIPT} study)
string(REPLACE "</script" "<\\/script" script "${script}")
string(REPLACE "</script" "<\\/script" study "${study}")
string(REPLACE "@CURVATEL_PAGE_SCRIPT@" "<script>${script}</script>" page "${page}")
string(REPLACE "@CURVATEL_STUDY_SCRIPT@"
       "<script type=\"text/plain\" id=\"study-module\">${study}</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
