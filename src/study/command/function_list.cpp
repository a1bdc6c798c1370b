// Reading the list of functions.
#include "study/command/function_list.h"

#include <sys/stat.h>

namespace curvatel::study {
namespace {

// Reads one line into line (its end taken, not kept); false at the end of the input.
bool ReadLine(FunctionList& list, std::string& line, size_t cap) {
  // Clearing comes first, so a read that finds nothing leaves an empty line, not the previous one.
  line.clear();
  int c = 0;
  bool any = false;
  while ((c = std::getc(list.in)) != EOF) {
    any = true;
    if (c == '\n') return true;
    line += static_cast<char>(c);
    // The test follows the append, so a line of cap bytes still passes and a longer one stops at
    // cap + 1. Its rest stays unread, and another call would take it up as a new line.
    if (line.size() > cap) return true;
  }
  // getc gives EOF both at the end and on an error, and only ferror tells them apart. A last line
  // without "\n" still counts, through any.
  list.bad = std::ferror(list.in) != 0;
  return any;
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
    // compare is nonzero for a line shorter than the mark, so erase runs only on a full match.
    if (list.lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line) c = c == '\t' ? ' ' : c;
    const size_t first = line.find_first_not_of(' ');
    // The npos test must come first, as it guards the index into line.
    if (first == std::string::npos || line[first] == '#') continue;
    return true;
  }
  return false;
}

}  // namespace curvatel::study
