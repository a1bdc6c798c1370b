// The JavaScript side of page_bridge.h. Each procedure hands over to the page's object
// Module.curvatelPage (page.js), which is there before the program starts.
#include "frontends/web/page_bridge.h"

#include <emscripten.h>

namespace curvatel::web {
namespace {

// clang-format off
EM_JS(void, JsPageStarted, (const uint8_t* font, const uint32_t* unicode, const uint32_t* rgba), {
  Module.curvatelPage.started(HEAPU8.slice(font, font + 4096),
                              Array.from(HEAPU32.subarray(unicode >> 2, (unicode >> 2) + 256)),
                              Array.from(HEAPU32.subarray(rgba >> 2, (rgba >> 2) + 16)));
});
// The pixel array is a view of 640 * 480 * 4 = 1,228,800 bytes of program memory, not a copy, so
// it shows later redraws of the same buffer; the text becomes a JavaScript string of its own.
EM_JS(void, JsShowFrame, (const uint8_t* rgba, int reason, int cursorShown, int graphics,
                         const char* text), {
  Module.curvatelPage.show(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4), reason,
                           cursorShown != 0, graphics != 0, UTF8ToString(text));
});
EM_JS(int, JsTakeTypedKey, (), {
  return Module.curvatelPage.takeKey();
});
// Awaiting the promise suspends the C++ stack while browser events go on, so exported functions
// such as curvatel_page_png can run before this returns.
EM_ASYNC_JS(int, JsNextKey, (int timeout), {
  return await Module.curvatelPage.nextKey(timeout);
});
// Not awaited, so the program does not sleep while a beep sounds.
EM_JS(void, JsBeep, (int frequency, int milliseconds), {
  Module.curvatelPage.beep(frequency, milliseconds);
});
EM_JS(void, JsKeyRefused, (int code, int position), {
  Module.curvatelPage.keyRefused(code, position);
});
EM_JS(void, JsRunEnded, (int status, const char* message), {
  Module.curvatelPage.ended(status, UTF8ToString(message));
});
// clang-format on

}  // namespace

void PageStarted(const uint8_t* font8x16, const uint32_t* cp437Unicode, const uint32_t* rgba) {
  // The tables are copied during this call, so the caller's arrays may go afterwards. Shifting an
  // address right by 2 gives its HEAPU32 index (4096 becomes 1024), which needs 4-byte alignment.
  JsPageStarted(font8x16, cp437Unicode, rgba);
}
void ShowFrame(const uint8_t* rgba, int waitReason, bool cursorShown, bool graphicsPage,
               const char* screenText) {
  JsShowFrame(rgba, waitReason, cursorShown ? 1 : 0, graphicsPage ? 1 : 0, screenText);
}
int TakeTypedKey() {
  return JsTakeTypedKey();
}
int NextKey(int timeoutMilliseconds) {
  return JsNextKey(timeoutMilliseconds);
}
void Beep(int frequency, int milliseconds) {
  JsBeep(frequency, milliseconds);
}
void KeyRefused(int code, int position) {
  JsKeyRefused(code, position);
}
void RunEnded(int status, const char* message) {
  // The message is decoded before this returns, so its buffer need not outlive the call.
  JsRunEnded(status, message);
}

}  // namespace curvatel::web
