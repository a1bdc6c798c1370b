// Repacks the image data chafa makes for kitty and iTerm2 terminals.
//
// libchafa 1.12 copies a page that needs no scaling with the alpha of one pixel
// column in every 128 set to 243 instead of 255, although every input pixel is
// opaque; a terminal would blend those columns with what lies behind. The page has no
// transparency, so every alpha byte is set back to 255; colours and layout stay as
// chafa made them.
//
// chafa also sends kitty images as raw RGBA: 1.6 MB of base64 for a 640 x 480 page,
// 6.5 MB at twice the size, slow over a network. The kitty protocol takes the data
// zlib-compressed (o=z), which makes a page a few kilobytes.
#pragma once

#include <string>
#include <string_view>

namespace curvatel::terminal {

// Kitty: chafa's header "a=T,f=32,..." without payload, the 32-bit image data in the
// chunks that follow it, and the closing chunk. The data comes back opaque,
// compressed and announced as such (o=z), in chunks of at most 4096 base64 bytes.
// Output of any other form passes unchanged.
std::string RepackKittyImage(std::string_view chafaOutput);
// iTerm2: the uncompressed RGBA TIFF chafa sends as the file's contents. Anything
// else passes unchanged.
std::string RepackIterm2Image(std::string_view chafaOutput);

// Base64 as both protocols carry it (standard alphabet, '=' padding).
std::string EncodeBase64(std::string_view bytes);
// Skips what is not of the alphabet; stops at padding.
std::string DecodeBase64(std::string_view text);
void AppendDecodedBase64(std::string_view text, std::string& out);

}  // namespace curvatel::terminal
