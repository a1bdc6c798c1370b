// The program in a browser page (the web build's entry point, as main.cpp is the native
// one): main runs it on the web front-end until menu entry 16 (or a failure) ends it,
// then tells the page. While the program sleeps waiting for a key, the page may ask
// for the graphics page shown as a PNG ("Salva immagine", curvatel_page_png), for
// what the study of the two functions in memory needs ("Studio delle funzioni") and for
// what it describes a graphics page by.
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

// The machine and the state of the run, for the page's requests while the program
// sleeps; set in main for the length of the run.
struct RunInView {
  const pc::Machine* machine = nullptr;
  const curvatel::ProgramState* state = nullptr;
};
RunInView run;
std::string lastPng;

}  // namespace

// The graphics page as a PNG file, the same bytes the headless front-end writes, or
// nothing once the run is over; curvatel_page_png_size gives its length. The bytes stay
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* curvatel_page_png() {
  lastPng = run.machine != nullptr ? pc::EncodePagePng(run.machine->page) : std::string();
  return lastPng.data();
}
extern "C" EMSCRIPTEN_KEEPALIVE int curvatel_page_png_size() {
  return static_cast<int>(lastPng.size());
}

// What the study of the functions needs (web_study_main.cpp, loaded by the page on
// demand): function one's or two's text (`which` 1 or 2) as its code page 437 bytes,
// with its length from curvatel_function_text_size, and the x interval of the
// reference frame (curvatel_frame_x: 0 its start, 1 its end).
extern "C" EMSCRIPTEN_KEEPALIVE const char* curvatel_function_text(int which) {
  if (run.state == nullptr) return "";
  return curvatel::FunctionTextInMemory(*run.state, which).data();
}
extern "C" EMSCRIPTEN_KEEPALIVE int curvatel_function_text_size(int which) {
  if (run.state == nullptr) return 0;
  return static_cast<int>(curvatel::FunctionTextInMemory(*run.state, which).size());
}
extern "C" EMSCRIPTEN_KEEPALIVE double curvatel_frame_x(int end) {
  if (run.state == nullptr) return 0;
  return curvatel::FrameXInForce(*run.state, end);
}
// The y interval likewise, and the menu entry last chosen (0 before the first): the
// page describes a graphics page by them, and names its saved image after the
// function it shows.
extern "C" EMSCRIPTEN_KEEPALIVE double curvatel_frame_y(int end) {
  if (run.state == nullptr) return 0;
  return curvatel::FrameYInForce(*run.state, end);
}
extern "C" EMSCRIPTEN_KEEPALIVE int curvatel_menu_choice() {
  return run.state != nullptr ? curvatel::LastMenuChoice(*run.state) : 0;
}

int main() {
  std::array<uint32_t, 256> unicode{};
  for (int i = 0; i < 256; ++i) unicode[i] = pc::Cp437ToUnicode(static_cast<uint8_t>(i));
  curvatel::web::PageStarted(&pc::kFont8x16[0][0], unicode.data(),
                             curvatel::picture::RgbaBytesColours().data());

  pc::Machine machine;
  const curvatel::HeldProgramState state = curvatel::MakeProgramState();
  curvatel::web::WebFrontend frontend(pc::kFont8x16);
  machine.frontend = &frontend;
  run = {&machine, state.get()};
  const curvatel::ProgramEnd end = curvatel::RunProgram(machine, *state);
  run = {};
  curvatel::web::RunEnded(end.status, end.message.c_str());
  return end.status;
}
