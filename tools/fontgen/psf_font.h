// Reading a Linux console font (PSF1 or PSF2, gzip-compressed or not) with its Unicode
// table, for the font generator.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fontgen {

struct PsfFont {
  int width = 0;   // pixels; 8 for every font used here
  int height = 0;  // rows a glyph
  int bytesPerRow = 0;
  std::vector<std::vector<uint8_t>> glyphs;  // height * bytesPerRow bytes each
  std::map<char32_t, size_t> glyphOf;        // Unicode -> glyph index (first one wins)

  // The rows of the glyph for c (first byte of each row), if the font has one.
  std::optional<std::vector<uint8_t>> Rows(char32_t c) const;
};

// Throws std::runtime_error naming the file when it cannot be read or is not a font.
PsfFont ReadPsfFont(const std::string& path);

}  // namespace fontgen
