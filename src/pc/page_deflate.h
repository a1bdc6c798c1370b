// The compressed image data of the page's PNG: the zlib stream (RFC 1950, deflate of
// RFC 1951) of its 480 scanlines, each a filter byte 0 (none) followed by the 640
// pixels. A page is long runs of one colour and many rows equal to the row above, so it
// is written as runs and row repeats with deflate's fixed codes, in one pass over the
// pixels: several times faster than a general deflate, for files of similar size.
#pragma once

#include <string>

#include "pc/graphics_page.h"

namespace pc {

// Appends the whole stream (header, one deflate block, Adler-32) to out.
void AppendPageZlibStream(std::string& out, const GraphicsPage& page);

}  // namespace pc
