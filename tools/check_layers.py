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
src = pathlib.Path(__file__).resolve().parent.parent / "src"
problems = []
for path in sorted(src.rglob("*")):
    # The entry points (main.cpp; web_main.cpp and web_study_main.cpp, the browser's
    # program and study modules) pick what they run and may use any layer.
    if path.suffix not in (".h", ".cpp") or path.name in ("main.cpp", "web_main.cpp",
                                                          "web_study_main.cpp"):
        continue
    rel = path.relative_to(src)
    folder = rel.parts[0]
    for number, line in enumerate(path.read_text().splitlines(), 1):
        m = re.match(r'\s*#include "([^"]+)"', line)
        if not m:
            continue
        target = m.group(1)
        tfolder = target.split("/")[0]
        if folder == "frontends":
            own = "/".join(rel.parts[:2])
            ok = (target.startswith(own + "/") or tfolder == "pc" or target in FRONTEND_ALLOWED
                  or target.startswith("frontends/picture/"))
        elif folder in ORDER and tfolder in ORDER:
            ok = ORDER.index(tfolder) <= ORDER.index(folder)
        elif folder in ORDER:
            ok = False
        else:  # a computation beside the menu (e.g. study/) over the layers below the shell
            ok = tfolder == folder or tfolder in ORDER[: ORDER.index("state")]
        if not ok:
            problems.append(f"src/{rel}:{number}: includes {target}")
print("\n".join(problems))
sys.exit(1 if problems else 0)
