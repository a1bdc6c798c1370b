// The list of functions of --study-file, one a line, read a line at a time so that a
// list of any length takes no more memory than its longest line.
#pragma once

#include <cstdio>
#include <string>

namespace curvatel::study {

struct FunctionList {
  std::FILE* in = nullptr;
  int lineNumber = 0;  // of the line last read
  bool bad = false;    // a read failed
};

// Opens the list; false when it cannot be read.
bool OpenFunctionList(const std::string& path, FunctionList& list);
void CloseFunctionList(FunctionList& list);
// Whether the list can be read a second time from its start (a regular file), and
// going back to its start.
bool CanReadTwice(const FunctionList& list);
bool Rewind(FunctionList& list);

// The next line that holds a function (blank lines and lines starting with "#" are
// passed over), its end taken off (a "\r" before it too) and its tabs turned into
// blanks; a UTF-8 byte order mark at the start of the list is passed over. False at the
// end of the list. Lines are counted as the file has them, however long: a comment or
// blank line longer than cap bytes is read to its end and passed over; a function line
// longer than cap bytes is given cut after cap + 1 bytes, without reading on: the caller
// refuses it, and a list such as /dev/zero has no line end at all.
bool NextFunction(FunctionList& list, std::string& line, size_t cap);

}  // namespace curvatel::study
