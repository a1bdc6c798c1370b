// The results page: the capture of the GraphArea, the texts with their positions and
// colours, the boxes, drawing over what the entry left, the key that is taken, and the
// return to text mode.
#include "graphics/results_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/reference_drawing.h"
#include "graphics/reference_frame.h"
#include "platform/console.h"
#include "shell/main_loop.h"
#include "support/expected_page.h"
#include "support/screen_text.h"
#include "support/test_pc.h"

namespace curvatel {
namespace {

using test::TestPc;

struct PageText {
  int x, y, colour;
  std::string text;
  friend bool operator==(const PageText&, const PageText&) = default;
  friend std::ostream& operator<<(std::ostream& os, const PageText& t) {
    return os << "(" << t.x << "," << t.y << ") colour " << t.colour << " \"" << t.text << "\"";
  }
};

std::vector<PageText> TextsOf(const pc::GraphicsPage& page) {
  std::vector<PageText> texts;
  for (const pc::DrawnText& t : page.texts) texts.push_back({t.x, t.y, t.colour, t.text});
  return texts;
}

// A graph page as an entry leaves it: the default frame drawn, the default texts.
class ResultsPageTest : public ::testing::Test {
 protected:
  ResultsPageTest() : m("7") {
    m.s().Reference = DefaultReference();
    m.s().FunctionOneText = "sin(x)";
    m.s().FunctionTwoText = "x*x-2";
    m.EnterGraphics();
    DrawReference(m.page(), m.s().Reference);
  }
  // The page as shown while the results page waits for its key.
  const pc::GraphicsPage& Shown() {
    EXPECT_EQ(m.frontend.pagesAtKeyPress.size(), 1u);
    return m.frontend.pagesAtKeyPress.back();
  }
  TestPc m;
};

TEST_F(ResultsPageTest, WritesTheTitleIntervalsAndFunctionTexts) {
  ShowResultsPage(m.s());
  const std::vector<PageText> expected = {
      {70, 1, 15, "Tabella dei calcoli"},
      {310, 234, 15, "Intervallo asse x: [-10.00; 10.00]"},
      {310, 246, 15, "Intervallo asse y: [ -7.00;  7.00]"},
      {310, 290, 10, "Funzione uno y=sin(x)"},
      {310, 302, 10, "Funzione due y=x*x-2"},
      {310, 430, 12, "Batti un tasto per continuare "},
  };
  EXPECT_EQ(TextsOf(Shown()), expected);
}

TEST_F(ResultsPageTest, DrawsItsBoxesOverThePageAsTheEntryLeftIt) {
  // Something an analysis wrote to the left of the GraphArea stays.
  curvatel::PutPixel(m.page(), 100, 200, 13);
  ShowResultsPage(m.s());
  const pc::GraphicsPage& page = Shown();
  struct Box {
    int x1, y1, x2, y2;
    uint8_t colour;
  };
  const Box boxes[] = {{0, 10, 290, 460, 9},
                       {300, 220, 600, 265, 15},
                       {300, 275, 600, 325, 10},
                       {300, 398, 600, 460, 12}};
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.y1);
    for (int x = b.x1; x <= b.x2; ++x) {
      EXPECT_EQ(page.Pixel(x, b.y1), b.colour) << x;
      EXPECT_EQ(page.Pixel(x, b.y2), b.colour) << x;
    }
    for (int y = b.y1; y <= b.y2; ++y) {
      EXPECT_EQ(page.Pixel(b.x1, y), b.colour) << y;
      EXPECT_EQ(page.Pixel(b.x2, y), b.colour) << y;
    }
  }
  EXPECT_EQ(page.Pixel(100, 200), 13);
  // The reference is untouched: the grid and the axes.
  EXPECT_EQ(page.Pixel(435, 50), 7);
  EXPECT_EQ(page.Pixel(450, 50), 14);
}

TEST_F(ResultsPageTest, KeepsTheGraphAreaInTheSavedImage) {
  const pc::GraphicsPage before = m.page();
  ShowResultsPage(m.s());
  const SavedGraphImage& image = m.s().SavedImage;
  ASSERT_EQ(image.Size, ImageSize(300, 10, 600, 210));
  // Put back on a cleared page, the image gives the GraphArea as it was drawn.
  EnterGraphicsMode(m.console(), m.s().Graphics);
  curvatel::PutImage(m.page(), 300, 10, image.Pixels.data());
  for (int y = 0; y < pc::kPageHeight; ++y)
    for (int x = 0; x < pc::kPageWidth; ++x) {
      const bool inArea = x >= 300 && x <= 600 && y >= 10 && y <= 210;
      ASSERT_EQ(m.page().Pixel(x, y), inArea ? before.Pixel(x, y) : 0) << x << "," << y;
    }
}

TEST_F(ResultsPageTest, TheKeyIsTakenAndTheRunReturnsToTextMode) {
  m.frontend.AddKeys("5\n");  // after the fixture's 7, which ends the page
  ShowResultsPage(m.s());
  EXPECT_EQ(m.machine->mode, pc::ScreenMode::Text);
  const WholeNumberRead next = ReadWholeNumber(m.console());
  EXPECT_FALSE(next.inputError);
  EXPECT_EQ(next.value, 5);
}

TEST_F(ResultsPageTest, ShowsOtherIntervalsAndCutsJoinedTextsAt255Characters) {
  ReferenceFrame& f = m.s().Reference;
  f.XMin = 0;
  f.XMax = -0.0;  // a negative zero is written 0.00
  f.YMin = -123456.789;
  f.YMax = 0.125;  // a half rounds away from zero
  const std::string longText(250, 'x');
  m.s().FunctionOneText = Text(longText);
  ShowResultsPage(m.s());
  const std::vector<PageText> texts = TextsOf(Shown());
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[1].text, "Intervallo asse x: [  0.00;  0.00]");
  EXPECT_EQ(texts[2].text, "Intervallo asse y: [-123456.79;  0.13]");
  EXPECT_EQ(texts[3].text, "Funzione uno y=" + std::string(240, 'x'));
}

}  // namespace
}  // namespace curvatel
