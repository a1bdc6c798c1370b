// Repairs the transparency of chafa's kitty and iTerm2 images. libchafa 1.12 copies a
// page that needs no scaling with the alpha of one pixel column in every 128 set to
// 243 instead of 255, although every input pixel is opaque; a terminal would blend
// those columns with what lies behind. The page has no transparency, so every alpha
// byte of the image data is set back to 255; colours and layout stay as chafa made
// them.
#pragma once

#include <string>
#include <string_view>

namespace curvatel::terminal {

// Kitty: the 32-bit image data carried in the chunks that follow the image's header,
// in order. Output of any other kind passes unchanged.
std::string MakeKittyImageOpaque(std::string_view chafaOutput);
// iTerm2: the uncompressed RGBA TIFF chafa sends as the file's contents. Anything
// else passes unchanged.
std::string MakeIterm2ImageOpaque(std::string_view chafaOutput);

// Base64 as both protocols carry it (standard alphabet, '=' padding).
std::string EncodeBase64(std::string_view bytes);
// Skips what is not of the alphabet; stops at padding.
std::string DecodeBase64(std::string_view text);

}  // namespace curvatel::terminal
