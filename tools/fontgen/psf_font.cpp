// PSF1: 4-byte header (0x36 0x04, mode, glyph height); 256 or 512 glyphs of 8 x height;
// with a Unicode table (mode bit 1, or bit 2) one list of 16-bit little-endian code
// points a glyph, ended by 0xFFFF, 0xFFFE starting the multi-character sequences.
// PSF2: 32-byte header; the table lists UTF-8 strings, ended by 0xFF, 0xFE starting
// the sequences. Sequences are of no use here and are skipped.
#include "tools/fontgen/psf_font.h"

#include <zlib.h>

#include <stdexcept>

namespace fontgen {
namespace {

// Returns the whole file as bytes. gzread passes a file that is not gzip-compressed through
// unchanged, so both kinds take this one path.
std::string ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  std::string data;
  char buffer[64 * 1024];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<size_t>(n));
  // gzread gives 0 at the end and a negative count on an error; the result is kept so that the
  // file is closed before the throw.
  const bool failed = n < 0;
  gzclose(file);
  if (failed) throw std::runtime_error("cannot read " + path);
  return data;
}

// The caller makes sure that four bytes exist at `at`. Going through uint8_t first keeps a byte of
// 0x80 or more from sign-extending over the higher ones.
uint32_t Le32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
}

// One UTF-8 character of a PSF2 table; 0 when malformed.
char32_t NextUtf8(const std::string& d, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(d[i]); };
  const uint8_t lead = byte(at);
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // A stray continuation byte or a character cut off by the end of the data moves on by one byte,
  // so the caller's loop still advances.
  if (length == 0 || at + length > d.size()) {
    ++at;
    return 0;
  }
  // The shift leaves the lead byte's payload bits: for C3 A9 the length is 2 and the mask 0x1F,
  // giving 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (byte(at + i) & 0x3F);
  at += length;
  return c;
}

void AddMapping(PsfFont& font, char32_t c, size_t glyph) {
  // emplace leaves an existing entry alone, so the lowest glyph index keeps a character listed
  // twice.
  font.glyphOf.emplace(c, glyph);
}

}  // namespace

// One byte is the full row here, because ReadPsfFont refuses any width but 8.
std::optional<std::vector<uint8_t>> PsfFont::Rows(char32_t c) const {
  const auto it = glyphOf.find(c);
  if (it == glyphOf.end()) return std::nullopt;
  std::vector<uint8_t> rows(static_cast<size_t>(height));
  for (int r = 0; r < height; ++r)
    rows[r] = glyphs[it->second][static_cast<size_t>(r * bytesPerRow)];
  return rows;
}

PsfFont ReadPsfFont(const std::string& path) {
  const std::string d = ReadGzip(path);
  const auto bad = [&](const char* why) { return std::runtime_error(path + ": " + why); };
  PsfFont font;
  size_t count = 0;
  size_t offset = 0;
  bool hasTable = false;
  bool psf2 = false;
  if (d.size() >= 4 && static_cast<uint8_t>(d[0]) == 0x36 && static_cast<uint8_t>(d[1]) == 0x04) {
    const uint8_t mode = static_cast<uint8_t>(d[2]);
    font.width = 8;
    font.height = static_cast<uint8_t>(d[3]);
    font.bytesPerRow = 1;
    count = (mode & 1) ? 512 : 256;
    hasTable = (mode & 6) != 0;
    offset = 4;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572u) {
    psf2 = true;
    offset = Le32(d, 8);
    hasTable = (Le32(d, 12) & 1) != 0;
    count = Le32(d, 16);
    const uint32_t bytesPerGlyph = Le32(d, 20);
    font.height = static_cast<int>(Le32(d, 24));
    font.width = static_cast<int>(Le32(d, 28));
    font.bytesPerRow = (font.width + 7) / 8;
    // The header states the glyph size as well as its dimensions, and the two must agree: 8 x 16
    // gives 1 byte a row and 16 a glyph.
    if (bytesPerGlyph != static_cast<uint32_t>(font.bytesPerRow * font.height)) {
      throw bad("inconsistent glyph size");
    }
  } else {
    throw bad("not a PSF font");
  }
  if (font.height <= 0 || font.width != 8) throw bad("not an 8-pixel-wide font");
  const size_t glyphBytes = static_cast<size_t>(font.bytesPerRow * font.height);
  if (offset + count * glyphBytes > d.size()) throw bad("truncated glyphs");
  for (size_t g = 0; g < count; ++g) {
    const auto* start = reinterpret_cast<const uint8_t*>(d.data() + offset + g * glyphBytes);
    font.glyphs.emplace_back(start, start + glyphBytes);
  }
  // Without a table glyphOf would stay empty and Rows would find no character.
  if (!hasTable) throw bad("no Unicode table");

  // The table starts right after the last glyph, and its lists carry no index: their order alone
  // ties them to glyphs. If the data ends early, the remaining glyphs get no mapping.
  size_t at = offset + count * glyphBytes;
  for (size_t g = 0; g < count && at < d.size(); ++g) {
    bool inSequence = false;
    if (psf2) {
      // Neither 0xFF nor 0xFE occurs in UTF-8, so both can be tested before decoding.
      while (at < d.size() && static_cast<uint8_t>(d[at]) != 0xFF) {
        if (static_cast<uint8_t>(d[at]) == 0xFE) {
          inSequence = true;
          ++at;
          continue;
        }
        const char32_t c = NextUtf8(d, at);
        if (!inSequence && c != 0) AddMapping(font, c, g);
      }
      // Steps over the 0xFF, so that the next glyph's list starts at its first character.
      ++at;
    } else {
      while (at + 1 < d.size()) {
        const char32_t c = static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8;
        at += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) {
          // Stays set until this glyph's terminator, so everything after the first sequence mark
          // is passed over.
          inSequence = true;
        } else if (!inSequence) {
          AddMapping(font, c, g);
        }
      }
    }
  }
  return font;
}

}  // namespace fontgen
