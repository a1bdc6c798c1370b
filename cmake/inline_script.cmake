# Writes OUTPUT: the page SHELL with the JavaScript file SCRIPT inlined in place of
# @CURVATEL_PAGE_SCRIPT@, and in place of @CURVATEL_STUDY_SCRIPT@ inert script elements
# that the page uses when asked: STUDY_SCRIPT (the study's worker), REPORT_PAGE and
# HELP_PAGE (the pages of the report and of the examples, opened from their text), the
# report's page with its scripts REPORT_SCRIPT and EXPLORER (the interactive graph)
# inside it (cmake -P). Inside the single file a page's own script can only be inline:
# the report page's policy allows inline script there instead of scripts of its site
# (its other rules stay). Only "</script" would end a script element early: in the
# scripts it can stand only in strings, where "<\/script" means the same; the page turns
# it back in the two pages' texts.
file(READ ${SHELL} page)
file(READ ${SCRIPT} script)
file(READ ${STUDY_SCRIPT} study)
file(READ ${REPORT_PAGE} report)
file(READ ${HELP_PAGE} help)
file(READ ${REPORT_SCRIPT} report_script)
file(READ ${EXPLORER} explorer)
string(REPLACE "<script src=\"studio.js\"></script>" "<script>${report_script}</script>" report "${report}")
string(REPLACE "<script src=\"graph_explorer.js\" defer></script>" "<script>${explorer}</script>"
       report "${report}")
string(REPLACE "script-src 'self'" "script-src 'unsafe-inline'" report "${report}")
foreach(text script study report help)
  string(REPLACE "</script" "<\\/script" ${text} "${${text}}")
endforeach()
string(REPLACE "@CURVATEL_PAGE_SCRIPT@" "<script>${script}</script>" page "${page}")
string(REPLACE "@CURVATEL_STUDY_SCRIPT@"
       "<script type=\"text/plain\" id=\"study-module\">${study}</script>\n<script type=\"text/plain\" id=\"report-page\">${report}</script>\n<script type=\"text/plain\" id=\"help-page\">${help}</script>"
       page "${page}")
file(WRITE ${OUTPUT} "${page}")
