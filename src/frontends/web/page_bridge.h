// The bridge between the web front-end and the page around it (page.js): the few
// JavaScript procedures the C++ side calls. The page owns the canvas, the keyboard
// events, the sound and the buttons; the C++ side owns every pixel of the screen.
#pragma once

#include <cstdint>

namespace curvatel::web {

// Key codes that cross the bridge: a Unicode character, or one of these.
inline constexpr int kNoKey = -1;
inline constexpr int kEnterKey = 0x110001;
inline constexpr int kBackspaceKey = 0x110002;
inline constexpr int kEscapeKey = 0x110003;

// Hands the page what its tests and tools read: the 8 x 16 font (256 glyphs of 16
// rows), the Unicode character of each code page 437 byte and the 16 colours as RGBA.
void PageStarted(const uint8_t* font8x16, const uint32_t* cp437Unicode, const uint32_t* rgba);
// Puts a 640 x 480 RGBA frame on the canvas. `waitReason` is the pc::WaitReason of a
// new wait for a key (the page counts the waits, for its tests and figures), or
// kSameWait for a redraw within a wait (the cursor's blink); `cursorShown` whether the
// frame shows the text cursor, `graphicsPage` whether it is a graphics page (which the
// page's "Salva immagine" saves). `screenText` is what the page mirrors for screen
// readers, UTF-8: the 25 rows of the text screen, or the texts of the graphics page,
// one a line.
inline constexpr int kSameWait = -1;
void ShowFrame(const uint8_t* rgba, int waitReason, bool cursorShown, bool graphicsPage,
               const char* screenText);
// The next key typed ahead, or kNoKey; never waits.
int TakeTypedKey();
// Waits for the next key, or at most `timeoutMilliseconds` when that is not negative
// (kNoKey then). The program sleeps meanwhile and the page goes on (Asyncify).
int NextKey(int timeoutMilliseconds);
void Beep(int frequency, int milliseconds);
// A character typed or pasted (a Unicode code point) that the program has no character
// for was not typed: the page says so, naming it and its place in the line (1-based).
void KeyRefused(int code, int position);
// The run is over: the page says so, with the message when there is one.
void RunEnded(int status, const char* message);

}  // namespace curvatel::web
