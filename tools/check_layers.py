#!/usr/bin/env python3
"""Checks that every include in src/ points down the layer order of src/README.md.

A file may include its own folder and the folders below it; a front-end includes pc/,
its own folder and shell/run_program.h only. Prints each include that points up and
exits with status 1 when there is one."""
import pathlib
import re
import sys

ORDER = ["expr", "pc", "state", "platform", "curves", "graphics", "analysis", "shell"]
FRONTEND_ALLOWED = {"shell/run_program.h"}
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
    return parts[0]


src = pathlib.Path(__file__).resolve().parent.parent / "src"
problems = []
for path in sorted(src.rglob("*")):
    # The entry points (main.cpp; web_main.cpp and web_study_main.cpp, the browser's
    # program and study modules) pick what they run and may use any layer.
    if path.suffix not in (".h", ".cpp") or path.name in ("main.cpp", "web_main.cpp",
                                                          "web_study_main.cpp"):
        continue
    rel = path.relative_to(src)
    folder = folder_of(rel.parts)
    for number, line in enumerate(path.read_text().splitlines(), 1):
        m = re.match(r'\s*#include "([^"]+)"', line)
        if not m:
            continue
        target = m.group(1)
        tfolder = folder_of(target.split("/"))
        if folder == "frontends":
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
        if not ok:
            problems.append(f"src/{rel}:{number}: includes {target}")
print("\n".join(problems))
sys.exit(1 if problems else 0)
