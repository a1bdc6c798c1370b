#!/usr/bin/env python3
"""Checks that every include in src/ points down the layer order of src/README.md.

A file may include its own folder and the folders below it; a front-end includes pc/,
its own folder, frontends/picture/ and shell/run_program.h only. The entry points
(main.cpp, screen_launch.cpp, screen_main.cpp, web_main.cpp, web_study_main.cpp) pick
what they run: any front-end, pc/, expr/ and study/, the other files of src/ itself,
and the program only through shell/run_program.h. Only shell/
includes state/program_state.h: the layers below take the parts they use. Beside the
menu, files/ stands on nothing and the study's engine, report and command each stand on
the ones before them (BESIDE); front-ends may also use files/. Prints each
include that breaks the order and exits with status 1 when there is one."""
import pathlib
import re
import sys

ORDER = ["expr", "pc", "state", "platform", "curves", "graphics", "analysis", "shell"]
FRONTEND_ALLOWED = {"shell/run_program.h"}
ENTRY_POINTS = {"main.cpp", "screen_launch.cpp", "screen_main.cpp", "web_main.cpp",
                "web_study_main.cpp"}
# Beside the menu: the file utility over nothing, the symbolic layer over expr/, and the
# study's three layers over the bottom of the menu's layers (expr/, and pc/'s code page
# table for the report) and the symbolic layer, each over the ones before it.
BESIDE = {
    "files": [],
    "symbolic": ["expr"],
    "study/engine": ["expr", "symbolic"],
    "study/report": ["expr", "pc", "symbolic", "study/engine"],
    "study/command": ["expr", "pc", "symbolic", "study/engine", "study/report", "files"],
}


def folder_of(parts):
    """The layer of a path inside src/: its first folder, the study's by its two."""
    if parts[0] == "study" and len(parts) > 2:
        return "study/" + parts[1]
    return parts[0] if len(parts) > 1 else ""


# The tree checked: src/ of the project, or src/ of the folder given (the test's fixture).
root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
src = root / "src"
problems = []
for path in sorted(src.rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    rel = path.relative_to(src)
    folder = folder_of(rel.parts)
    for number, line in enumerate(path.read_text().splitlines(), 1):
        m = re.match(r'\s*#include "([^"]+)"', line)
        if not m:
            continue
        target = m.group(1)
        tfolder = folder_of(target.split("/"))
        if rel.name in ENTRY_POINTS and folder == "":
            ok = (target.split("/")[0] in ("frontends", "pc", "expr", "study")
                  or "/" not in target or target in FRONTEND_ALLOWED)
        elif folder == "frontends":
            own = "/".join(rel.parts[:2])
            ok = (target.startswith(own + "/") or tfolder in ("pc", "files")
                  or target in FRONTEND_ALLOWED or target.startswith("frontends/picture/"))
        elif folder in ORDER and tfolder in ORDER:
            ok = ORDER.index(tfolder) <= ORDER.index(folder)
        elif folder in ORDER:
            ok = False
        elif folder in BESIDE:
            ok = tfolder == folder or tfolder in BESIDE[folder]
        else:
            ok = False
        # The program-wide record is the shell's: the layers below take its parts.
        if target == "state/program_state.h" and folder not in ("shell", "state"):
            ok = False
        if not ok:
            problems.append(f"src/{rel}:{number}: includes {target}")
print("\n".join(problems))
sys.exit(1 if problems else 0)
