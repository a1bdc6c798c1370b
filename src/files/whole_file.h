// Files written completely or not at all, for every file the program writes (the
// headless front-end's snapshots, the study's --output).
//
// A regular file, or a name where nothing stands, is written to a new temporary file of
// the same folder, created with O_CREAT | O_EXCL | O_NOFOLLOW under a short name no
// other process can guess, and renamed over the name only once it is complete: the name
// shows either what stood there before or the whole new file, never a part. The new file
// keeps the mode (and, where the process may, the owner) of the file it replaces, and a
// new name gets 0666 less the umask; a mode is never widened. A symbolic link at the name
// is replaced itself, never written through. What else stands at the name depends on
// who writes (Existing): a file the user names (the study's --output) that is a
// character device or a FIFO (/dev/null, /dev/full, a pipe made with mkfifo) is written
// directly, since renaming over it would replace the device, and its failing write is
// reported like any other; it is opened without waiting, so a FIFO that no process
// reads fails at once with ENXIO. Anything else there (a folder, a socket, a block
// device) is refused. In a folder of the program's own (the headless snapshots, a folder it locks)
// whatever was planted at a name is replaced, never opened.
//
// While a temporary file exists, the signals that end a run (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) remove it before the run ends (see RemoveTemporaryOnSignals), and SIGXFSZ is
// ignored, so that a file size limit (ulimit -f) fails the write rather than killing the
// process with the temporary file left behind.
#pragma once

#include <string>
#include <string_view>

namespace curvatel::files {

// A file being written. Plain data: the procedures below are the only ones that touch it.
struct WholeFile {
  int folderFd = -1;      // the folder of the name (not owned)
  int fd = -1;            // open for writing while the file is being written
  std::string name;       // the name in the folder
  std::string temporary;  // the temporary file's name; empty when written directly
  bool durable = false;   // flushed to the disk before the rename
  int error = 0;          // the errno value of the first failure
};

// Creates a new empty file ".curvatel." + 16 random hex digits + ".tmp" in the folder
// (`stem` in the place of "curvatel" when given) and returns its descriptor, open for
// writing (close-on-exec), with its name in `name`; -1, with errno set, when none can be
// created.
int CreateUniqueFile(int folderFd, std::string_view stem, std::string& name);

// What is done with a file that stands at the name and is neither regular nor a link.
enum class Existing {
  kWriteDevices,  // a character device or FIFO is written directly, the rest refused
  kReplace,       // whatever it is, it is replaced by the rename
};

// Starts writing `name` in the folder as described above; false, with file.error, when
// it cannot be. With durable, the data are flushed to the disk before the rename.
bool OpenWhole(int folderFd, const std::string& name, Existing existing, bool durable,
               WholeFile& file);
// Appends data; false, with file.error, when a write fails (the file is then to be
// abandoned).
bool WriteSome(WholeFile& file, std::string_view data);
// Completes the file: closes it and renames the temporary file over the name. False,
// with file.error, when that fails; the temporary file is then removed.
bool Finish(WholeFile& file);
// Gives the file up: the temporary file is removed and the name keeps what it had.
void Abandon(WholeFile& file);

// The whole of data written to name in the folder: OpenWhole, WriteSome, Finish.
bool WriteFileWhole(int folderFd, const std::string& name, Existing existing, std::string_view data,
                    int& error);

// Splits a path into the folder to open ("." for a bare name) and the name in it.
void SplitPath(const std::string& path, std::string& folder, std::string& name);

// Ignores SIGXFSZ, and installs for SIGINT, SIGTERM, SIGHUP and SIGQUIT a handler that
// removes the temporary file being written, if any, and then ends the process as the
// signal would have. Once per process, before the first OpenWhole.
void RemoveTemporaryOnSignals();

}  // namespace curvatel::files
