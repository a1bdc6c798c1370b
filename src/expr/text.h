// Text: the one string type of the program, at most 255 characters of code page 437.
//
// Every join or insertion that would make a Text longer than 255 characters keeps the
// first 255 and drops the rest, without report. Positions are 0-based in this type;
// the evaluator speaks of 1-based positions and converts at its edge.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace curvatel {

class Text {
 public:
  static constexpr int kCapacity = 255;

  constexpr Text() = default;
  // Takes code page 437 bytes; keeps the first 255.
  Text(std::string_view bytes) { Append(bytes); }             // NOLINT(google-explicit-constructor)
  Text(const char* bytes) : Text(std::string_view(bytes)) {}  // NOLINT

  int Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  // The byte at 0-based index i; i must be below Length().
  uint8_t At(int i) const { return static_cast<uint8_t>(chars_[i]); }
  std::string_view View() const { return std::string_view(chars_, length_); }
  std::string ToString() const { return std::string(View()); }

  void Append(std::string_view bytes) { Insert(length_, bytes); }
  void Append(const Text& other) { Append(other.View()); }
  void Append(const char* bytes) { Append(std::string_view(bytes)); }
  void Append(char c) { Insert(length_, std::string_view(&c, 1)); }

  // Inserts bytes before 0-based index pos (0..Length()); the result keeps its first
  // 255 characters.
  void Insert(int pos, std::string_view bytes) {
    pos = std::clamp(pos, 0, static_cast<int>(length_));
    const int room = kCapacity - pos;
    const int n = std::min(static_cast<int>(bytes.size()), room);
    if (n <= 0) return;
    const int tailKept = std::min(static_cast<int>(length_) - pos, room - n);
    std::memmove(chars_ + pos + n, chars_ + pos, tailKept);
    std::memcpy(chars_ + pos, bytes.data(), n);
    length_ = static_cast<uint8_t>(pos + n + tailKept);
  }

  // Deletes count characters from 0-based index pos; out-of-range parts are ignored.
  void Delete(int pos, int count) {
    if (pos < 0 || pos >= length_ || count <= 0) return;
    count = std::min(count, length_ - pos);
    std::memmove(chars_ + pos, chars_ + pos + count, length_ - pos - count);
    length_ = static_cast<uint8_t>(length_ - count);
  }

  friend bool operator==(const Text& a, const Text& b) { return a.View() == b.View(); }

 private:
  uint8_t length_ = 0;
  char chars_[kCapacity] = {};
};

// Joins two texts into one, kept to 255 characters.
inline Text operator+(Text a, std::string_view b) {
  a.Append(b);
  return a;
}
inline Text operator+(Text a, const char* b) {
  a.Append(b);
  return a;
}
inline Text operator+(Text a, const Text& b) {
  a.Append(b);
  return a;
}

}  // namespace curvatel
