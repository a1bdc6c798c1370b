// The headless snapshots: the screen the program waits on, as JSON (and, for a graphics
// page, a PNG beside it).
//   text:     {"mode": "text", "cursor": [column, row], "rows": [25 x 80 characters],
//              "colours": [25 x 160 hex digits, text colour then background per cell],
//              "bells": N}
//   graphics: {"mode": "graphics", "image": "NNNN.png",
//              "texts": [{"x": X, "y": Y, "colour": C, "text": "..."}, ...], "bells": N}
// Every character goes through the code page 437 table; strings are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "pc/machine.h"

namespace curvatel {

std::string TextSnapshotJson(const pc::TextScreen& screen, int bells);
std::string GraphicsSnapshotJson(const pc::GraphicsPage& page, std::string_view imageName,
                                 int bells);
// "0001" for 1: the file name of snapshot `number` without its extension.
std::string SnapshotName(int number);

// Writes snapshot `number` of the screen the machine shows into the folder open as
// `folderFd` (named `dir` in messages): the PNG first, then the JSON, each through a
// file of its own renamed into place (see files/whole_file.h), so that a JSON file that
// exists is complete and so is its image, and nothing planted in the folder is opened.
// False, with a one-line reason in error, when a file cannot be written.
bool WriteSnapshotInto(int folderFd, const std::string& dir, int number, const pc::Machine& machine,
                       int bells, std::string& error);
// The same into the folder `dir`, opened for this one snapshot.
bool WriteSnapshot(const std::string& dir, int number, const pc::Machine& machine, int bells,
                   std::string& error);

}  // namespace curvatel
