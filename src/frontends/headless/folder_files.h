// Files written into a folder that others may write to as well (a shared /tmp folder,
// for one). Every file is created new, with O_CREAT | O_EXCL | O_NOFOLLOW, under a name
// no other process can guess, so that nothing planted in the folder (a symbolic link, a
// FIFO, someone else's file) is ever opened; a finished file is then renamed into place,
// and the rename replaces whatever stood at its name (a planted link itself, never what
// it points to). The folder is named by an open descriptor, so that the files go into
// the folder that was opened even if its path changes meanwhile.
#pragma once

#include <string>
#include <string_view>

namespace curvatel {

// Creates a new empty file "." + stem + "." + 16 random hex digits + ".tmp" in the
// folder and returns its descriptor, open for writing (close-on-exec), with its name in
// `name`; -1, with errno set, when none can be created.
int CreateUniqueFile(int folderFd, std::string_view stem, std::string& name);

// Writes `data` to `name` in the folder through a unique temporary file renamed into
// place, so that the name shows either what stood there before or the whole new file.
// False, with the reason in `error` (an errno value), when it cannot be written; the
// temporary file is then removed again.
bool WriteFileWhole(int folderFd, const std::string& name, std::string_view data, int& error);

}  // namespace curvatel
