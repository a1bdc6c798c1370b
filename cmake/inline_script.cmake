# Writes OUTPUT: the page SHELL with the JavaScript file SCRIPT inlined in place of
# @CURVATEL_PAGE_SCRIPT@, and in place of @CURVATEL_STUDY_SCRIPT@ inert script elements
# that the page uses when asked: STUDY_SCRIPT (the study's worker), REPORT_PAGE and
# HELP_PAGE (the pages of the report and of the examples, opened from their text), the
# report page with its interactive graph's script EXPLORER inlined in place of the
# element that loads it on the site (cmake -P). Only "</script" would end a script
# element early: in the scripts it can stand only in strings, where "<\/script" means
# the same; the page turns it back in the two pages' texts.
file(READ ${SHELL} page)
file(READ ${SCRIPT} script)
file(READ ${STUDY_SCRIPT} study)
file(READ ${REPORT_PAGE} report)
file(READ ${HELP_PAGE} help)
file(READ ${EXPLORER} explorer)
string(REPLACE "<script src=\"graph_explorer.js\" defer></script>" "<script>${explorer}</script>"
       report "${report}")
foreach(text script study report help)
  string(REPLACE "</script" "<\\/script" ${text} "${${text}}")
endforeach()
string(REPLACE "@CURVATEL_PAGE_SCRIPT@" "<script>${script}</script>" page "${page}")
string(REPLACE "@CURVATEL_STUDY_SCRIPT@"
       "<script type=\"text/plain\" id=\"study-module\">${study}</script>\n<script type=\"text/plain\" id=\"report-page\">${report}</script>\n<script type=\"text/plain\" id=\"help-page\">${help}</script>"
       page "${page}")
file(WRITE ${OUTPUT} "${page}")
