// What a character typed or pasted as Unicode gives the program: the front-ends that
// take Unicode (the browser, the terminal, the window) turn look-alike characters into
// the function language's own before they reach the program, so that a text pasted from
// a worksheet ("x² − 4x", "3×x", "√x", "π") reads as meant or as the guidance can advise,
// never with characters silently left out. Everything else goes through code page 437.
#pragma once

#include <optional>
#include <string>

namespace pc {

// The code page 437 bytes that the character `c` types: its look-alike's spelling in
// the function language (U+2212 "-", "×" "*", "÷" and ":" "/", "²" "^2", "√" "sqrt(",
// "π" "3.14159265", full-width forms their ASCII, non-breaking spaces a blank), its own
// code page 437 byte, or nothing for an invisible character (a soft hyphen, a zero-width
// space). `before` is the character typed just before it (0 when none): a superscript
// digit after another one continues its exponent ("x¹⁰" gives "x^10"). nullopt when the
// program has no character for `c`, control characters included.
std::optional<std::string> TypedAs(char32_t c, char32_t before = 0);

// Whether `c` is a control character: never typed, and not worth a message either.
bool IsControlCharacter(char32_t c);

}  // namespace pc
