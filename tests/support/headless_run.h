// Test support: run Curvatel headless and look at the screens it waited on.
//
//   HeadlessRun r = RunHeadless("\n16\n");      // the real executable, keys as typed
//   r.status                                     // exit status (3: the keys ran out)
//   r.stderrText                                 // "input ended\n" when they did
//   r.snapshots[0].Row(1)                        // row 1 of the first screen, UTF-8
//   r.snapshots[0].Cp437Row(18)                  // the same row as code page 437 bytes
//   r.snapshots[0].Text(1, 18, 29)               // 29 characters from column 1, row 18
//   r.snapshots[0].TextColour(1, 18)             // and its colours
//   r.snapshots[1].Pixel(x, y)                   // a graphics page's colour at (x, y)
//   r.snapshots[1].texts[0].text                 // texts drawn on the page, in order
//
// Keys are UTF-8, one character a key: "\n" is Enter, "\b" Backspace, "\x1b" Esc.
// RunHeadless starts CURVATEL_EXECUTABLE with --headless --keys --snapshots in a fresh
// temporary folder, reads back every NNNN.json (and decodes NNNN.png with libpng, so the
// writer is checked independently), then removes the folder.
// RunHeadlessInProcess runs the same program inside the test with the same front-end and
// snapshot code, much faster; its stderrText stays empty ("input ended" goes to the
// test's own standard error).
// RunCurvatel runs the executable with any arguments, for command-line tests.
#pragma once

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/snapshot.h"
#include "pc/cp437.h"
#include "pc/graphics_page.h"
#include "pc/text_screen.h"
#include "support/page_pixels.h"
#include "support/process.h"

namespace curvatel::test {

// A PNG decoded without any conversion: for an indexed image, `indices` holds each
// pixel's palette index, row-major.
struct DecodedPng {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colourType = -1;  // PNG_COLOR_TYPE_PALETTE for the page
  std::vector<std::array<uint8_t, 3>> palette;
  std::vector<uint8_t> indices;
};

namespace detail {

struct PngSource {
  std::string_view bytes;
  size_t offset = 0;
};

inline void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (source->bytes.size() - source->offset < length) png_error(png, "truncated");
  std::copy_n(source->bytes.data() + source->offset, length, out);
  source->offset += length;
}

// Everything libpng touches lives outside this function, so its longjmp skips nothing
// that needs destroying.
inline bool DecodePngInto(PngSource& source, DecodedPng& out, std::vector<png_bytep>& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadPngBytes);
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  out.colourType = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int colours = 0;
  if (png_get_PLTE(png, info, &palette, &colours) != 0) {
    out.palette.resize(static_cast<size_t>(colours));
    for (int i = 0; i < colours; ++i) {
      out.palette[i] = {palette[i].red, palette[i].green, palette[i].blue};
    }
  }
  if (out.bitDepth != 8 || out.colourType != PNG_COLOR_TYPE_PALETTE ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;  // the header tells the caller what it is; no pixels
  }
  out.indices.resize(static_cast<size_t>(out.width) * out.height);
  rows.resize(out.height);
  for (uint32_t y = 0; y < out.height; ++y) rows[y] = out.indices.data() + y * out.width;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

inline void WriteFile(const std::filesystem::path& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A fresh folder under $TMPDIR (or /tmp), removed with its contents when it goes.
using test::TemporaryFolder;  // support/process.h

}  // namespace detail

// Throws std::runtime_error when the bytes are not a readable PNG.
inline DecodedPng DecodePng(std::string_view bytes) {
  DecodedPng out;
  detail::PngSource source{bytes};
  std::vector<png_bytep> rows;
  if (!detail::DecodePngInto(source, out, rows)) throw std::runtime_error("not a readable PNG");
  return out;
}

struct ShownText {
  int x = 0;
  int y = 0;
  int colour = 0;
  std::string text;  // UTF-8
};

struct Snapshot {
  nlohmann::json json;  // the whole file as written
  std::string mode;     // "text" or "graphics"
  int bells = 0;

  // Text screens.
  int cursorColumn = 0;
  int cursorRow = 0;
  std::vector<std::string> rows;     // 25 rows of 80 characters, UTF-8
  std::vector<std::string> colours;  // 25 rows of 160 hex digits

  // Graphics pages.
  std::string image;             // "NNNN.png"
  std::vector<ShownText> texts;  // drawn since graphics mode was entered, in order
  std::vector<uint8_t> pixels;   // 640 x 480 colour numbers, row-major

  bool IsText() const { return mode == "text"; }
  bool IsGraphics() const { return mode == "graphics"; }
  uint8_t Pixel(int x, int y) const {
    return pixels.at(static_cast<size_t>(y) * pc::kPageWidth + static_cast<size_t>(x));
  }

  // Rows and columns from 1, as the console counts them.
  const std::string& Row(int row) const { return rows.at(static_cast<size_t>(row - 1)); }
  std::string Cp437Row(int row) const {
    std::string out;
    std::string_view utf8 = Row(row);
    while (!utf8.empty())
      out += static_cast<char>(pc::UnicodeToCp437(pc::DecodeUtf8(utf8)).value_or('?'));
    return out;
  }
  // `length` characters from (column, row), UTF-8.
  std::string Text(int column, int row, int length) const {
    std::string_view utf8 = Row(row);
    std::string out;
    for (int c = 1; !utf8.empty() && c < column + length; ++c) {
      const char32_t ch = pc::DecodeUtf8(utf8);
      if (c >= column) pc::AppendUtf8(out, ch);
    }
    return out;
  }
  int TextColour(int column, int row) const { return ColourDigit(column, row, 0); }
  int Background(int column, int row) const { return ColourDigit(column, row, 1); }

 private:
  int ColourDigit(int column, int row, int which) const {
    const char digit =
        colours.at(static_cast<size_t>(row - 1)).at(static_cast<size_t>(2 * (column - 1) + which));
    return digit <= '9' ? digit - '0' : digit - 'a' + 10;
  }
};

struct HeadlessRun {
  int status = -1;  // exit status; 128 + signal number when the program was killed
  std::string stdoutText;
  std::string stderrText;
  std::vector<Snapshot> snapshots;
};

// The snapshot from its JSON; pixels are filled in by the caller for graphics pages.
inline Snapshot ParseSnapshot(std::string_view jsonText) {
  Snapshot s;
  s.json = nlohmann::json::parse(jsonText);
  s.mode = s.json.at("mode").get<std::string>();
  s.bells = s.json.at("bells").get<int>();
  if (s.IsText()) {
    s.cursorColumn = s.json.at("cursor").at(0).get<int>();
    s.cursorRow = s.json.at("cursor").at(1).get<int>();
    s.rows = s.json.at("rows").get<std::vector<std::string>>();
    s.colours = s.json.at("colours").get<std::vector<std::string>>();
  } else {
    s.image = s.json.at("image").get<std::string>();
    for (const auto& t : s.json.at("texts")) {
      s.texts.push_back({t.at("x").get<int>(), t.at("y").get<int>(), t.at("colour").get<int>(),
                         t.at("text").get<std::string>()});
    }
  }
  return s;
}

// Runs the executable with these arguments and, when given, this standard input (a
// run that takes more than a minute is killed: status -1).
inline HeadlessRun RunCurvatel(const std::vector<std::string>& args,
                               std::string_view standardInput = {}) {
  std::vector<std::string> argv{CURVATEL_EXECUTABLE};
  argv.insert(argv.end(), args.begin(), args.end());
  const ProcessRun done = RunProcess({.args = argv}, standardInput);
  HeadlessRun run;
  run.status = done.status.value_or(-1);
  run.stdoutText = done.out;
  run.stderrText = done.err;
  return run;
}

// Reads snapshots 0001, 0002, ... of a folder until the next one is missing.
inline std::vector<Snapshot> ReadSnapshots(const std::filesystem::path& dir) {
  std::vector<Snapshot> snapshots;
  for (int n = 1;; ++n) {
    const auto json = dir / (SnapshotName(n) + ".json");
    if (!std::filesystem::exists(json)) break;
    Snapshot s = ParseSnapshot(detail::ReadFile(json));
    if (s.IsGraphics()) s.pixels = DecodePng(detail::ReadFile(dir / s.image)).indices;
    snapshots.push_back(std::move(s));
  }
  return snapshots;
}

// The real executable on these keys, every snapshot read back.
inline HeadlessRun RunHeadless(std::string_view keys) {
  detail::TemporaryFolder folder;
  const auto keyFile = folder.path() / "keys";
  const auto dir = folder.path() / "snapshots";
  detail::WriteFile(keyFile, keys);
  HeadlessRun run =
      RunCurvatel({"--headless", "--keys", keyFile.string(), "--snapshots", dir.string()});
  run.snapshots = ReadSnapshots(dir);
  return run;
}

// The program inside the test process on these keys, with the same snapshot format.
inline HeadlessRun RunHeadlessInProcess(std::string_view keys) {
  HeadlessRun run;
  run.status = RunHeadlessSession(keys, [&run](int, const pc::Machine& machine, int bells) {
    if (machine.mode == pc::ScreenMode::Graphics) {
      Snapshot s = ParseSnapshot(GraphicsSnapshotJson(
          machine.page, SnapshotName(static_cast<int>(run.snapshots.size()) + 1) + ".png", bells));
      const auto pixels = PixelsOf(machine.page);
      s.pixels.assign(pixels->begin(), pixels->end());
      run.snapshots.push_back(std::move(s));
    } else {
      run.snapshots.push_back(ParseSnapshot(TextSnapshotJson(machine.text, bells)));
    }
  });
  return run;
}

}  // namespace curvatel::test
