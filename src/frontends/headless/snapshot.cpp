// Building and writing the headless snapshots. The JSON is written by hand: its shape
// is fixed, and this keeps a snapshot cheap.
#include "frontends/headless/snapshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/whole_file.h"
#include "pc/cp437.h"
#include "pc/page_png.h"

namespace curvatel {
namespace {

// Turns the machine's current screen into JSON text and, for a graphics page, a PNG, stored in a
// folder under a numbered name. WriteSnapshot opens the folder for one call and passes its
// descriptor to WriteSnapshotInto, which picks the JSON builder by screen mode. The builders only
// make strings; WriteFileReported stores them and turns a failed write into a message. No state is
// kept from one snapshot to the next.
constexpr char kHexDigits[] = "0123456789abcdef";

// Appends a JSON string of already UTF-8 text.
void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  for (char ch : utf8) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the test below 0x20
    // and be escaped; as unsigned it is copied unchanged.
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 15];
    } else {
      out += ch;
    }
  }
  out += '"';
}

bool WriteFileReported(int folderFd, const std::string& dir, const std::string& name,
                       std::string_view data, std::string& error) {
  int reason = 0;
  if (files::WriteFileWhole(folderFd, name, files::Existing::kReplace, data, reason)) return true;
  error = "cannot write " + dir + "/" + name + ": " + std::strerror(reason);
  return false;
}

}  // namespace

std::string SnapshotName(int number) {
  char name[16];
  // Four digits are a minimum: 7 gives 0007, while 12345 keeps all five.
  std::snprintf(name, sizeof name, "%04d", number);
  return name;
}

std::string TextSnapshotJson(const pc::TextScreen& screen, int bells) {
  std::string out;
  out.reserve(12 * 1024);
  out += "{\"mode\": \"text\", \"cursor\": [";
  out += std::to_string(screen.cursorColumn);
  out += ", ";
  out += std::to_string(screen.cursorRow);
  out += "],\n \"rows\": [";
  std::string row;
  for (int r = 0; r < pc::kTextRows; ++r) {
    row.clear();
    for (const pc::TextCell& cell : screen.cells[r])
      pc::AppendUtf8(row, pc::Cp437ToUnicode(cell.ch));
    out += r == 0 ? "\n  " : ",\n  ";
    AppendJsonString(out, row);
  }
  out += "],\n \"colours\": [";
  for (int r = 0; r < pc::kTextRows; ++r) {
    out += r == 0 ? "\n  \"" : ",\n  \"";
    for (const pc::TextCell& cell : screen.cells[r]) {
      // Two digits a cell: text colour 14 on background 1 adds e1.
      out += kHexDigits[cell.colour & 15];
      out += kHexDigits[cell.background & 15];
    }
    out += '"';
  }
  out += "],\n \"bells\": ";
  out += std::to_string(bells);
  out += "}\n";
  return out;
}

std::string GraphicsSnapshotJson(const pc::GraphicsPage& page, std::string_view imageName,
                                 int bells) {
  std::string out;
  out.reserve(256 + 64 * page.texts.size());
  out += "{\"mode\": \"graphics\", \"image\": ";
  AppendJsonString(out, imageName);
  out += ",\n \"texts\": [";
  bool first = true;
  for (const pc::DrawnText& text : page.texts) {
    out += first ? "\n  {\"x\": " : ",\n  {\"x\": ";
    first = false;
    out += std::to_string(text.x);
    out += ", \"y\": ";
    out += std::to_string(text.y);
    out += ", \"colour\": ";
    out += std::to_string(text.colour);
    out += ", \"text\": ";
    // Converted first, because AppendJsonString copies bytes from 0x80 up as they are and would
    // pass code page 437 bytes on as broken UTF-8.
    AppendJsonString(out, pc::Cp437ToUtf8(text.text));
    out += '}';
  }
  out += "],\n \"bells\": ";
  out += std::to_string(bells);
  out += "}\n";
  return out;
}

bool WriteSnapshotInto(int folderFd, const std::string& dir, int number, const pc::Machine& machine,
                       int bells, std::string& error) {
  const std::string name = SnapshotName(number);
  if (machine.mode == pc::ScreenMode::Graphics) {
    const std::string image = name + ".png";
    // The && stops at a failed image, so this call then writes no JSON naming it, and error keeps
    // the image's reason.
    return WriteFileReported(folderFd, dir, image, pc::EncodePagePng(machine.page), error) &&
           WriteFileReported(folderFd, dir, name + ".json",
                             GraphicsSnapshotJson(machine.page, image, bells), error);
  }
  return WriteFileReported(folderFd, dir, name + ".json", TextSnapshotJson(machine.text, bells),
                           error);
}

bool WriteSnapshot(const std::string& dir, int number, const pc::Machine& machine, int bells,
                   std::string& error) {
  const int folderFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    error = "cannot write " + dir + "/" + SnapshotName(number) + ".json: " + std::strerror(errno);
    return false;
  }
  const bool written = WriteSnapshotInto(folderFd, dir, number, machine, bells, error);
  ::close(folderFd);
  return written;
}

}  // namespace curvatel
