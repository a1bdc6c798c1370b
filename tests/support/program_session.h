// Test support: the whole program in the test process on the headless front-end, with
// its ProgramState open to the test, and the check that a snapshot is well formed.
// Beside the general harness of test_pc.h, whose scripted front-end records screens,
// pages and mode changes, this one runs the headless front-end itself, so that its
// snapshots are exactly those the executable writes.
//
//   ProgramSession session("\n5\n \n16\n");
//   session.onSnapshot = [&](int n, const pc::Machine& m, int bells) { ... };
//   int status = session.Run();          // 0 after entry 16, 3 when the keys ran out
//   session.s().Reference.OriginX       // the state the run left
//
// The keys are a key script, decoded as `--keys` files are (UTF-8, one character a key).
// "input ended" goes to the test's standard error when the keys run out; Run(true)
// keeps it off.
//
// ExpectWellFormedSnapshot builds the snapshot of the screen the machine shows, exactly
// as the executable would write it, and checks its shape: the JSON keys, 25 rows of 80
// characters and of 160 hex digits, the cursor on the screen; for a graphics page the
// texts and, when asked, the PNG (decoded independently with libpng: 640 x 480,
// 8-bit indexed, 16 colours, the page's pixels).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "frontends/headless/headless_frontend.h"
#include "frontends/headless/key_script.h"
#include "frontends/headless/snapshot.h"
#include "pc/cp437.h"
#include "pc/machine.h"
#include "pc/page_png.h"
#include "shell/run_program.h"
#include "state/program_state.h"
#include "support/headless_run.h"
#include "support/page_pixels.h"

namespace curvatel::test {

class ProgramSession {
 public:
  explicit ProgramSession(std::string_view keyScript)
      : frontend_(DecodeKeyScript(keyScript),
                  [this](int number, const pc::Machine& machine, int bells) {
                    snapshots_ = number;
                    if (onSnapshot) onSnapshot(number, machine, bells);
                  }),
        machine_(std::make_unique<pc::Machine>()),
        state_(std::make_unique<ProgramState>()) {
    machine_->frontend = &frontend_;
  }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // The exit status of the run.
  int Run(bool quiet = false) {
    const ProgramEnd end = RunProgram(*machine_, *state_);
    if (!quiet && !end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
    return end.status;
  }

  ProgramState& s() { return *state_; }
  // The snapshots the front-end has taken (the screens the program waited on).
  int SnapshotCount() const { return snapshots_; }
  const pc::Machine& machine() const { return *machine_; }

  // Called for every snapshot the front-end takes (the screen the program waits on).
  SnapshotSink onSnapshot;

 private:
  int snapshots_ = 0;
  HeadlessFrontend frontend_;
  std::unique_ptr<pc::Machine> machine_;
  std::unique_ptr<ProgramState> state_;
};

namespace detail {

inline size_t CodePoints(std::string_view utf8) {
  size_t n = 0;
  for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

inline std::set<std::string> Keys(const nlohmann::json& object) {
  std::set<std::string> keys;
  for (const auto& item : object.items()) keys.insert(item.key());
  return keys;
}

inline bool IsHexDigits(std::string_view digits) {
  for (const char c : digits) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace detail

// Returns the parsed JSON; `context` names the snapshot in failure messages.
inline nlohmann::json ExpectWellFormedSnapshot(int number, const pc::Machine& machine, int bells,
                                               bool checkPng, const std::string& context) {
  const bool graphics = machine.mode == pc::ScreenMode::Graphics;
  const std::string image = SnapshotName(number) + ".png";
  const std::string text = graphics ? GraphicsSnapshotJson(machine.page, image, bells)
                                    : TextSnapshotJson(machine.text, bells);
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);  // also refuses ill-formed UTF-8
  } catch (const nlohmann::json::exception& e) {
    ADD_FAILURE() << context << ": not JSON: " << e.what();
    return json;
  }
  EXPECT_TRUE(json.at("bells").is_number_integer()) << context;
  EXPECT_EQ(json.at("bells").get<int>(), bells) << context;
  EXPECT_GE(bells, 0) << context;
  if (!graphics) {
    EXPECT_EQ(detail::Keys(json),
              (std::set<std::string>{"mode", "cursor", "rows", "colours", "bells"}))
        << context;
    EXPECT_EQ(json.at("mode"), "text") << context;
    const auto& cursor = json.at("cursor");
    EXPECT_EQ(cursor.size(), 2u) << context;
    EXPECT_GE(cursor.at(0).get<int>(), 1) << context;
    EXPECT_LE(cursor.at(0).get<int>(), pc::kTextColumns) << context;
    EXPECT_GE(cursor.at(1).get<int>(), 1) << context;
    EXPECT_LE(cursor.at(1).get<int>(), pc::kTextRows) << context;
    const auto& rows = json.at("rows");
    const auto& colours = json.at("colours");
    EXPECT_EQ(rows.size(), static_cast<size_t>(pc::kTextRows)) << context;
    EXPECT_EQ(colours.size(), static_cast<size_t>(pc::kTextRows)) << context;
    for (size_t r = 0; r < rows.size() && r < colours.size(); ++r) {
      const auto row = rows[r].get<std::string>();
      const auto digits = colours[r].get<std::string>();
      EXPECT_EQ(detail::CodePoints(row), static_cast<size_t>(pc::kTextColumns))
          << context << " row " << r + 1;
      EXPECT_EQ(digits.size(), static_cast<size_t>(2 * pc::kTextColumns))
          << context << " row " << r + 1;
      EXPECT_TRUE(detail::IsHexDigits(digits)) << context << " row " << r + 1;
      for (size_t i = 1; i < digits.size(); i += 2) {
        EXPECT_LE(digits[i], '7') << context << " row " << r + 1 << ": background above 7";
      }
    }
    return json;
  }

  EXPECT_EQ(detail::Keys(json), (std::set<std::string>{"mode", "image", "texts", "bells"}))
      << context;
  EXPECT_EQ(json.at("mode"), "graphics") << context;
  EXPECT_EQ(json.at("image"), image) << context;
  for (const auto& t : json.at("texts")) {
    EXPECT_EQ(detail::Keys(t), (std::set<std::string>{"x", "y", "colour", "text"})) << context;
    EXPECT_GE(t.at("colour").get<int>(), 0) << context;
    EXPECT_LE(t.at("colour").get<int>(), 15) << context;
    EXPECT_TRUE(t.at("x").is_number_integer() && t.at("y").is_number_integer()) << context;
    EXPECT_TRUE(t.at("text").is_string()) << context;
  }
  if (checkPng) {
    DecodedPng png;
    try {
      png = DecodePng(pc::EncodePagePng(machine.page));
    } catch (const std::exception& e) {
      ADD_FAILURE() << context << ": " << e.what();
      return json;
    }
    EXPECT_EQ(png.width, static_cast<uint32_t>(pc::kPageWidth)) << context;
    EXPECT_EQ(png.height, static_cast<uint32_t>(pc::kPageHeight)) << context;
    EXPECT_EQ(png.bitDepth, 8) << context;
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE) << context;
    EXPECT_EQ(png.palette.size(), 16u) << context;
    const auto pixels = PixelsOf(machine.page);
    EXPECT_TRUE(std::equal(png.indices.begin(), png.indices.end(), pixels->begin(), pixels->end()))
        << context << ": the PNG is not the page";
  }
  return json;
}

}  // namespace curvatel::test
