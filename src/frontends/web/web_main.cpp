// The program in a browser page: main runs it on the web front-end until menu entry 16
// (or a failure) ends it, then tells the page. The page's "Salva immagine", offered
// while a graphics page is shown, asks for that page as a PNG through
// curvatel_page_png, which it may call while the program sleeps waiting for a key.
#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "frontends/picture/screen_picture.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/web_frontend.h"
#include "pc/cp437.h"
#include "pc/fonts.h"
#include "pc/machine.h"
#include "pc/page_png.h"
#include "shell/run_program.h"

namespace {

// The machine of the run, for the page's requests while the program sleeps. Set once
// in main for the length of the run.
const pc::Machine* shownMachine = nullptr;
std::string lastPng;

}  // namespace

// The current graphics page as a PNG file, the same bytes the headless front-end
// writes, or nothing once the run is over; curvatel_page_png_size gives its length.
// The bytes stay valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* curvatel_page_png() {
  lastPng = shownMachine != nullptr ? pc::EncodePagePng(shownMachine->page) : std::string();
  return lastPng.data();
}
extern "C" EMSCRIPTEN_KEEPALIVE int curvatel_page_png_size() {
  return static_cast<int>(lastPng.size());
}

int main() {
  std::array<uint32_t, 256> unicode{};
  for (int i = 0; i < 256; ++i) unicode[i] = pc::Cp437ToUnicode(static_cast<uint8_t>(i));
  curvatel::web::PageStarted(&pc::kFont8x16[0][0], unicode.data(),
                             curvatel::picture::RgbaBytesColours().data());

  pc::Machine machine;
  curvatel::web::WebFrontend frontend(pc::kFont8x16);
  machine.frontend = &frontend;
  shownMachine = &machine;
  const curvatel::ProgramEnd end = curvatel::RunProgram(machine);
  shownMachine = nullptr;
  curvatel::web::RunEnded(end.status, end.message.c_str());
  return end.status;
}
