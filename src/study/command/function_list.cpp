// Reading the list of functions.
#include "study/command/function_list.h"

#include <sys/stat.h>

#include <string_view>

namespace curvatel::study {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Reads and drops the rest of the line, up to its end or the end of the input.
void DiscardRest(FunctionList& list) {
  int c = 0;
  while ((c = std::getc(list.in)) != EOF && c != '\n') {
  }
}

// Reads one line into line (its end taken, not kept); false at the end of the input. A
// UTF-8 byte order mark at the start of the list is dropped. A line longer than cap
// bytes is kept only as far as cap + 1 bytes: a comment (or blanks and then a comment)
// is read to its end and its rest dropped, so that the next line is the file's next
// line; a line of blanks is read to its end; a line that holds a function is given
// there, without reading on (the caller refuses it, and a list such as /dev/zero has no
// line end at all).
bool ReadLine(FunctionList& list, std::string& line, size_t cap) {
  line.clear();
  int c = 0;
  size_t read = 0;
  while ((c = std::getc(list.in)) != EOF) {
    ++read;
    if (c == '\n') return true;
    if (line.size() > cap) {
      if (IsBlank(c)) continue;  // blanks so far: the line may still be blank
      if (c == '#') DiscardRest(list);
      line += static_cast<char>(c);
      return true;
    }
    line += static_cast<char>(c);
    if (list.lineNumber == 0 && read == kByteOrderMark.size() && line == kByteOrderMark) {
      line.clear();
    }
    if (line.size() > cap) {
      const size_t first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos) continue;
      if (line[first] == '#') DiscardRest(list);
      return true;
    }
  }
  list.bad = std::ferror(list.in) != 0;
  return read > 0;
}

}  // namespace

bool OpenFunctionList(const std::string& path, FunctionList& list) {
  list = FunctionList{};
  list.in = std::fopen(path.c_str(), "rb");
  return list.in != nullptr;
}

void CloseFunctionList(FunctionList& list) {
  if (list.in != nullptr) std::fclose(list.in);
  list.in = nullptr;
}

bool CanReadTwice(const FunctionList& list) {
  struct stat s {};
  return ::fstat(fileno(list.in), &s) == 0 && S_ISREG(s.st_mode);
}

bool Rewind(FunctionList& list) {
  if (std::fseek(list.in, 0, SEEK_SET) != 0) return false;
  list.lineNumber = 0;
  list.bad = false;
  return true;
}

bool NextFunction(FunctionList& list, std::string& line, size_t cap) {
  while (ReadLine(list, line, cap)) {
    ++list.lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line) c = c == '\t' ? ' ' : c;
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos || line[first] == '#') continue;
    return true;
  }
  return false;
}

}  // namespace curvatel::study
