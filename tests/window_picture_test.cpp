// The window front-end's in-process parts: the logical picture drawn from the models,
// its placement and nearest-neighbour scaling in windows of various sizes, the meaning
// of SDL events, and the beep.
#include "frontends/window/window_picture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "frontends/window/bell_sound.h"
#include "frontends/window/picture_scaling.h"
#include "frontends/window/window_input.h"
#include "pc/machine.h"
#include "pc/palette.h"

namespace curvatel::window {
namespace {

// A font whose every glyph row is a different bit pattern, so that a wrong glyph, row
// or bit order shows.
Font8x16 PatternFont() {
  Font8x16 font{};
  for (int g = 0; g < 256; ++g) {
    // The sum is cut to its low byte. Rows of one glyph all differ because 29 is odd and a glyph
    // has only 16 rows. Glyph 65, row 2: 455 + 58 + 8 = 521, stored as 9.
    for (int r = 0; r < 16; ++r) font[g][r] = static_cast<uint8_t>(g * 7 + r * 29 + (g >> 3));
  }
  return font;
}

// Gives a palette entry in the form the picture stores, 0xRRGGBB, so the tests compare whole
// pixels. The index is not checked and must lie within the palette.
uint32_t Colour(int c) {
  const pc::Rgb& rgb = pc::kPalette[c];
  return (uint32_t{rgb.r} << 16) | (uint32_t{rgb.g} << 8) | rgb.b;
}

TEST(WindowPicture, GraphicsPageIsShownPixelForPixelInThePalette) {
  auto machine = std::make_unique<pc::Machine>();
  machine->mode = pc::ScreenMode::Graphics;
  for (size_t i = 0; i < machine->page.pixels.size(); ++i) {
    // This equals (7x + y) % 16. Without the i / 640 term all rows would be alike, since 640 * 7
    // is a multiple of 16, and a row drawn in the wrong place would go unseen. Pixel (1, 2) gets 7
    // + 2 = 9.
    machine->page.pixels[i] = static_cast<uint8_t>((i * 7 + i / 640) % 16);
  }
  Picture picture;
  // The cursor is asked for on purpose: in graphics mode it must leave no mark, as every pixel has
  // to match the page.
  RenderScreen(*machine, PatternFont(), true, picture);
  // ASSERT ends the test on a wrong size, before the loops index pixels that may not exist.
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(picture.At(x, y), Colour(machine->page.Pixel(x, y))) << x << "," << y;
    }
  }
}

// Fills a text screen so that neighbouring cells differ in character and colours, then compares
// drawn cells with the font pixel by pixel. The mode is left as a new Machine has it, and the
// tests rely on that being text. GoogleTest builds a new fixture for each test, so a change to the
// machine cannot reach the next one.
class TextPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int row = 0; row < pc::kTextRows; ++row) {
      for (int column = 0; column < pc::kTextColumns; ++column) {
        // The character code wraps at 256, so the screen runs through the whole font several
        // times. Text colours cover 0 to 15 and backgrounds 0 to 7. Column 11 of row 19 gets code
        // 1531 - 1280 = 251, colour 14 and background 4.
        machine_->text.cells[row][column] = {static_cast<uint8_t>(row * 80 + column),
                                             static_cast<uint8_t>((row + column) % 16),
                                             static_cast<uint8_t>((row * 3 + column) % 8)};
      }
    }
    // The model counts from 1, while cells and drawing count from 0: this cursor belongs to cell
    // (11, 19).
    machine_->text.cursorColumn = 12;
    machine_->text.cursorRow = 20;
  }

  // Checks every pixel of the cell against the font, with the underline cursor or not.
  void ExpectCell(const Picture& picture, int column, int row, bool cursor) {
    const pc::TextCell& cell = machine_->text.cells[row][column];
    for (int line = 0; line < 16; ++line) {
      for (int x = 0; x < 8; ++x) {
        // The high bit of a font row is its leftmost pixel. The cursor fills the full width of its
        // lines, both end lines included, in the cell's text colour.
        const bool set = (font_[cell.ch][line] & (0x80 >> x)) != 0 ||
                         (cursor && line >= kCursorFirstLine && line <= kCursorLastLine);
        // A failed ASSERT returns from this helper only; the calling test goes on to its next
        // cell.
        ASSERT_EQ(picture.At(column * 8 + x, row * 16 + line),
                  set ? Colour(cell.colour) : Colour(cell.background))
            << "cell " << column << "," << row << " line " << line << " x " << x;
      }
    }
  }

  std::unique_ptr<pc::Machine> machine_ = std::make_unique<pc::Machine>();
  Font8x16 font_ = PatternFont();
};

TEST_F(TextPicture, EveryCellIsItsGlyphInItsColours) {
  Picture picture;
  // With the cursor off, the cell at the model's cursor must also be a plain glyph.
  RenderScreen(*machine_, font_, false, picture);
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column)
      ExpectCell(picture, column, row, false);
  }
}

TEST_F(TextPicture, CursorIsAnUnderlineAtTheModelsCursorOnly) {
  Picture picture;
  RenderScreen(*machine_, font_, true, picture);
  // The cells to the left, to the right and above are checked too, to catch an offset of one. All
  // four have a text colour unlike their background, so a stray underline would show.
  ExpectCell(picture, 11, 19, true);
  ExpectCell(picture, 10, 19, false);
  ExpectCell(picture, 12, 19, false);
  ExpectCell(picture, 11, 18, false);
  // A blink redraws that cell alone, back to the plain glyph.
  RenderTextCell(machine_->text, font_, 11, 19, false, picture);
  ExpectCell(picture, 11, 19, false);
}

TEST(WindowLayout, PictureKeepsFourThirdsAtWholeScalesWhereItFits) {
  struct Case {
    int w, h;
    Rect expected;
  };
  // The scale is the smaller of the two whole quotients: 1920 / 640 = 3 and 1080 / 480 = 2 give 2,
  // and the spare space is halved into bars of 320 and 60. Below 640x480 the tighter side decides,
  // rounded down: 639x479 is a little wider than 4:3, so the width becomes 479 * 4 / 3 = 638.
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},     // the size the window opens at
      {1300, 1000, {10, 20, 1280, 960}},  // a little more: bars, no fractional scale
      {1000, 700, {180, 110, 640, 480}},
      {1920, 1080, {320, 60, 1280, 960}},  // full HD: the height decides
      {3840, 2160, {640, 120, 2560, 1920}},
      {640, 480, {0, 0, 640, 480}},
      {400, 400, {0, 50, 400, 300}},  // smaller than the page: the largest 4:3 fit
      {639, 479, {0, 0, 638, 479}},
      {1, 1, {}},
      {0, 500, {}},
  };
  for (const Case& c : cases) {
    // A window too small for any picture gives the default Rect: at 1x1, three quarters of one
    // pixel rounds down to no height.
    EXPECT_EQ(FitPicture(c.w, c.h), c.expected) << c.w << "x" << c.h;
  }
}

Picture NumberedPicture(int width, int height) {
  Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  // Each pixel holds its own index, so an output value tells where it came from: the row is the
  // value / width, the column the remainder.
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint32_t>(i);
  return picture;
}

TEST(WindowScaling, WholeScaleRepeatsEachPixelAsASquareBlock) {
  const Picture picture = NumberedPicture(640, 480);
  const int pitch = 1300;
  // The filler is larger than any index in the picture (at most 307199), so an untouched pixel
  // cannot pass for a drawn one.
  std::vector<uint32_t> out(static_cast<size_t>(pitch) * 1000, 0xDEADBEEF);
  const Rect target{10, 20, 1280, 960};
  // The region covers the whole window, yet the bars must keep the filler: scaling writes only
  // where region and target overlap.
  ScalePicture(picture, target, {0, 0, pitch, 1000}, out.data(), pitch);
  for (int y = 0; y < 1000; ++y) {
    for (int x = 0; x < pitch; ++x) {
      const bool inside = x >= 10 && x < 1290 && y >= 20 && y < 980;
      // Taking off the target's corner comes before halving. Output (13, 25) shows picture (1, 2),
      // which holds 2 * 640 + 1 = 1281.
      const uint32_t expected = inside ? picture.At((x - 10) / 2, (y - 20) / 2) : 0xDEADBEEF;
      ASSERT_EQ(out[static_cast<size_t>(y) * pitch + x], expected) << x << "," << y;
    }
  }
}

TEST(WindowScaling, TextRowsStretchToTheFourThirdsShapeWithoutGapsOrReordering) {
  const Picture picture = NumberedPicture(640, 400);
  for (const int scale : {1, 2, 3}) {
    const Rect target{0, 0, 640 * scale, 480 * scale};
    std::vector<uint32_t> out(static_cast<size_t>(target.w) * target.h);
    ScalePicture(picture, target, target, out.data(), target.w);
    std::vector<int> rowsShown(400, 0);
    // Starting at -1 also forces the first output row to show picture row 0 and not a later one.
    int previous = -1;
    for (int y = 0; y < target.h; ++y) {
      const int row = static_cast<int>(out[static_cast<size_t>(y) * target.w] / 640);
      // Rows may repeat or move on by one, never skip or go back. The check comes before the count
      // below, which uses the row as an index.
      ASSERT_TRUE(row == previous || row == previous + 1) << "scale " << scale << " y " << y;
      ++rowsShown[row];
      previous = row;
      for (int x = 0; x < target.w; ++x) {
        // Across, the scale is whole, so each column is simply repeated; only the height is
        // stretched unevenly.
        ASSERT_EQ(out[static_cast<size_t>(y) * target.w + x], picture.At(x / scale, row));
      }
    }
    // Every picture row gets 1.2 times the scale in output rows, rounded one way or
    // the other.
    for (int row = 0; row < 400; ++row) {
      // Multiplying by 5 keeps 1.2 in whole numbers. The two bounds allow 1 or 2 output rows at
      // scale 1, 2 or 3 at scale 2, and 3 or 4 at scale 3, so no picture row may vanish.
      ASSERT_GE(rowsShown[row] * 5, 6 * scale - 5) << row;
      ASSERT_LE(rowsShown[row] * 5, 6 * scale + 5) << row;
    }
  }
}

TEST(WindowScaling, OnlyTheRegionAskedForIsWritten) {
  const Picture picture = NumberedPicture(640, 480);
  // 7 is also a picture value, but the region's smallest is 25 * 640 + 50 = 16050, so the two
  // cannot be confused here.
  std::vector<uint32_t> out(1280 * 960, 7);
  const Rect target{0, 0, 1280, 960};
  // The output pointer stands for the window's corner, not the region's: pixel (100, 50) is
  // written at 50 * 1280 + 100.
  ScalePicture(picture, target, {100, 50, 20, 10}, out.data(), 1280);
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const bool inside = x >= 100 && x < 120 && y >= 50 && y < 60;
      ASSERT_EQ(out[static_cast<size_t>(y) * 1280 + x], inside ? picture.At(x / 2, y / 2) : 7u);
    }
  }
}

TEST(WindowScaling, SmallWindowShowsADownscaledPicture) {
  const Picture picture = NumberedPicture(640, 480);
  // 320x240 is exactly 4:3, so the target fills the window and the buffer has no bars.
  const Rect target = FitPicture(320, 240);
  std::vector<uint32_t> out(320 * 240);
  ScalePicture(picture, target, target, out.data(), 320);
  EXPECT_EQ(out[0], picture.At(0, 0));
  // At half size each output pixel takes the top left of a 2x2 block, with no blending: 319 * 2 =
  // 638, so column 639 is never shown.
  EXPECT_EQ(out[319], picture.At(638, 0));
  EXPECT_EQ(out[239 * 320 + 319], picture.At(638, 478));
}

SDL_Event TextEvent(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // One byte is held back and the event starts zeroed, so the text stays terminated even when a
  // long one is cut.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

SDL_Event KeyEvent(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  // SDL's key symbol follows the keyboard layout, unlike a scancode, which names a position.
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  return event;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  // All window events share one type; the kind of change is in this inner field.
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

// (kind, code) of each key, comparable as a whole.
std::vector<std::pair<pc::KeyKind, int>> Keys(const WindowInput& input) {
  std::vector<std::pair<pc::KeyKind, int>> keys;
  for (const pc::Key& key : input.keys) keys.emplace_back(key.kind, key.code);
  return keys;
}

TEST(WindowInputEvents, TypedTextAndEditingKeysBecomePcKeys) {
  WindowInput input;
  TranslateEvent(TextEvent("x=2"), input);
  TranslateEvent(KeyEvent(SDLK_BACKSPACE), input);
  TranslateEvent(KeyEvent(SDLK_BACKSPACE, KMOD_NONE, 1), input);  // held down: repeats
  TranslateEvent(KeyEvent(SDLK_ESCAPE), input);
  TranslateEvent(KeyEvent(SDLK_RETURN), input);
  TranslateEvent(KeyEvent(SDLK_KP_ENTER, KMOD_NUM), input);
  // Keys that type nothing here: letters arrive as text input, arrows do nothing.
  TranslateEvent(KeyEvent(SDLK_a), input);
  TranslateEvent(KeyEvent(SDLK_LEFT), input);
  TranslateEvent(KeyEvent(SDLK_F1), input);
  using K = pc::KeyKind;
  // Eight keys from ten events: the text event gives three, and the letter, arrow and function
  // keys give none.
  const std::vector<std::pair<pc::KeyKind, int>> expected = {
      {K::Character, 'x'}, {K::Character, '='}, {K::Character, '2'}, {K::Backspace, 0},
      {K::Backspace, 0},   {K::Escape, 0},      {K::Enter, 0},       {K::Enter, 0}};
  EXPECT_EQ(Keys(input), expected);
  EXPECT_FALSE(input.closeRequested);
  EXPECT_FALSE(input.toggleFullScreen);
}

TEST(WindowInputEvents, TypedTextIsTakenInCodePage437AndTheRestDropped) {
  struct Case {
    const char* utf8;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"può", {'p', 'u', 149}},
      {"é°½", {130, 248, 171}},
      {"♪◙", {13, 10}},                  // the symbols of codes 13 and 10, not Enter
      {"€x", {'x'}},                     // no code page 437 code: dropped
      {"a\x01\x7f\u0085b", {'a', 'b'}},  // control characters never get through
      {"\xff\xfe"
       "7",
       {'7'}},  // malformed UTF-8
  };
  for (const Case& c : cases) {
    // Keys pile up in a WindowInput, so each text needs its own.
    WindowInput input;
    TranslateEvent(TextEvent(c.utf8), input);
    std::vector<int> codes;
    for (const pc::Key& key : input.keys) {
      EXPECT_EQ(key.kind, pc::KeyKind::Character) << c.utf8;
      codes.push_back(key.code);
    }
    EXPECT_EQ(codes, c.codes) << c.utf8;
  }
}

TEST(WindowInputEvents, AltEnterTogglesFullScreenAndTypesNothing) {
  WindowInput input;
  TranslateEvent(KeyEvent(SDLK_RETURN, KMOD_LALT), input);
  EXPECT_TRUE(input.toggleFullScreen);
  TranslateEvent(KeyEvent(SDLK_RETURN, KMOD_LALT, 1), input);  // auto-repeat: no flicker
  // Had the repeat counted as a press, the flag would have flipped back to false here.
  EXPECT_TRUE(input.toggleFullScreen);
  TranslateEvent(KeyEvent(SDLK_KP_ENTER, KMOD_RALT), input);
  EXPECT_FALSE(input.toggleFullScreen);
  // Neither Enter may also reach the program as a key, or switching the screen would confirm
  // whatever is being typed.
  EXPECT_TRUE(input.keys.empty());
}

TEST(WindowInputEvents, ClosingAndRedrawRequests) {
  WindowInput input;
  TranslateEvent(WindowEvent(SDL_WINDOWEVENT_MOVED), input);
  TranslateEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), input);
  // Moving or focusing a window does not ask for a new drawing.
  EXPECT_FALSE(input.redrawNeeded);
  for (Uint8 what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESIZED,
                     SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN}) {
    WindowInput redraw;
    TranslateEvent(WindowEvent(what), redraw);
    EXPECT_TRUE(redraw.redrawNeeded) << int{what};
  }
  // None of the window events sent to this input so far may count as a wish to close.
  EXPECT_FALSE(input.closeRequested);
  TranslateEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE), input);
  EXPECT_TRUE(input.closeRequested);
  WindowInput quit;
  SDL_Event event{};
  event.type = SDL_QUIT;
  TranslateEvent(event, quit);
  EXPECT_TRUE(quit.closeRequested);
}

TEST(BellBeep, IsAShortSquareWaveAtThePcSpeakersTone) {
  const int rate = 48000;
  const std::vector<int16_t> beep = MakeBeep(rate);
  // The length is in samples, one per tick of the rate, so this is a single channel.
  ASSERT_EQ(beep.size(), static_cast<size_t>(rate * kBeepMilliseconds / 1000));
  const std::set<int16_t> levels(beep.begin(), beep.end());
  EXPECT_EQ(levels.size(), 2u);
  EXPECT_EQ(*levels.begin(), -*levels.rbegin());
  int rises = 0;
  for (size_t i = 1; i < beep.size(); ++i) rises += beep[i] > beep[i - 1];
  // One rise a period: the frequency, within one period over the whole beep.
  const int periods = kBeepFrequency * kBeepMilliseconds / 1000;
  // A wave that begins on its high level has no rise for its first period, which the tolerance of
  // one allows.
  EXPECT_NEAR(rises, periods, 1);
}

}  // namespace
}  // namespace curvatel::window
