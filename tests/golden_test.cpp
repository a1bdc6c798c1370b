// Whole pages against committed goldens: a handful of key scripts run through the real
// executable headless, and every snapshot (the JSON of each screen and the PNG of each
// graphics page) must match the files in tests/golden/pages/<script>/.
//
// On a difference the actual files, and for each page that differs a diff image (the
// differing pixels light red over the actual page dimmed to dark grey), are written to
// tests/golden/actual/pages/<script>/, which git ignores. Look at them; when the new
// pages are right, CURVATEL_UPDATE_GOLDENS=1 rewrites the goldens from a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pc/graphics_page.h"
#include "pc/page_png.h"
#include "support/goldens.h"
#include "support/headless_run.h"
#include "support/page_pixels.h"

namespace curvatel {
namespace {

namespace fs = std::filesystem;
using test::DecodedPng;
using test::DecodePng;
using test::RunCurvatel;
using test::detail::ReadFile;
using test::detail::TemporaryFolder;
using test::detail::WriteFile;

// The key scripts are the files tests/golden/keys/<name>.keys ('\n' is Enter; 'k' ends
// each results page), which the browser tests play too.
struct GoldenScript {
  const char* name;
};

// Together they run every menu entry at least once.
const GoldenScript kScripts[] = {
    // 1, overlays at 9, 3 and 4 (no overlay at 2), colours, the constant, 12 after a graph.
    {"graphs"},
    // 12 before any graph, then every analysis and the full list on the reference alone.
    {"analyses"},
    // New functions at 8 and 11, a graph, the full list over it, the title screen at 15.
    {"functions"},
    // A change of reference drawn over the old image, then calibrated and hidden styles.
    {"reference"},
    // Menu errors, dialog errors, a refused and a reversed interval with no reference
    // drawn, a pole, a function text the evaluator cannot read.
    {"unusual"},
};

void PrintTo(const GoldenScript& script, std::ostream* os) {
  *os << script.name;
}

std::vector<std::string> SnapshotFiles(const fs::path& dir) {
  std::vector<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".json" || ext == ".png") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// What differs between two snapshot JSON files, empty when they agree.
std::string JsonDifference(const std::string& expectedText, const std::string& actualText) {
  const nlohmann::json expected = nlohmann::json::parse(expectedText);
  const nlohmann::json actual = nlohmann::json::parse(actualText);
  if (expected == actual) return "";
  for (const char* key : {"rows", "colours", "texts"}) {
    if (!expected.contains(key) || !actual.contains(key) || expected[key] == actual[key]) continue;
    const auto& e = expected[key];
    const auto& a = actual[key];
    for (size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
      const std::string want = i < e.size() ? e[i].dump() : "(none)";
      const std::string got = i < a.size() ? a[i].dump() : "(none)";
      if (want != got) {
        const std::string where = std::string(key) == "texts"
                                      ? "text " + std::to_string(i + 1)
                                      : std::string(key) + " of row " + std::to_string(i + 1);
        return where + ":\n    want " + want + "\n    got  " + got;
      }
    }
  }
  const nlohmann::json patch = nlohmann::json::diff(expected, actual);
  return patch.dump();
}

// The number of pixels that differ; the diff image marks them.
int PixelDifferences(const DecodedPng& expected, const DecodedPng& actual, pc::GraphicsPage& diff) {
  if (expected.indices.size() != actual.indices.size()) return -1;
  int differing = 0;
  for (size_t i = 0; i < actual.indices.size() && i < pc::PagePixels().size(); ++i) {
    const bool same = expected.indices[i] == actual.indices[i];
    differing += same ? 0 : 1;
    test::SetPixelAt(diff, i, same ? (actual.indices[i] != 0 ? 8 : 0) : 12);
  }
  return differing;
}

class GoldenPages : public ::testing::TestWithParam<GoldenScript> {};

TEST_P(GoldenPages, MatchTheCommittedSnapshots) {
  const GoldenScript& script = GetParam();
  TemporaryFolder folder;
  const fs::path keys =
      fs::path(CURVATEL_TEST_DIR) / "golden" / "keys" / (std::string(script.name) + ".keys");
  const fs::path run = folder.path() / "snapshots";
  const test::HeadlessRun result =
      RunCurvatel({"--headless", "--keys", keys.string(), "--snapshots", run.string()});
  ASSERT_EQ(result.status, 0) << result.stderrText;
  const std::vector<std::string> actualFiles = SnapshotFiles(run);
  ASSERT_FALSE(actualFiles.empty());

  const fs::path golden = fs::path(CURVATEL_TEST_DIR) / "golden" / "pages" / script.name;
  if (test::UpdatingGoldens()) {
    fs::remove_all(golden);
    fs::create_directories(golden);
    for (const std::string& name : actualFiles) fs::copy_file(run / name, golden / name);
    GTEST_SKIP() << "rewrote " << golden;
  }

  const fs::path actualDir =
      fs::path(CURVATEL_TEST_DIR) / "golden" / "actual" / "pages" / script.name;
  std::vector<std::string> problems;
  std::vector<std::pair<std::string, std::unique_ptr<pc::GraphicsPage>>> diffs;
  const std::vector<std::string> expectedFiles = SnapshotFiles(golden);
  if (expectedFiles.empty()) {
    problems.push_back("no golden files yet");
  } else if (expectedFiles != actualFiles) {
    problems.push_back("the run wrote " + std::to_string(actualFiles.size()) +
                       " files, the golden has " + std::to_string(expectedFiles.size()));
  }
  for (const std::string& name : actualFiles) {
    if (!fs::exists(golden / name)) continue;
    const std::string expected = ReadFile(golden / name);
    const std::string actual = ReadFile(run / name);
    if (name.ends_with(".json")) {
      const std::string difference = JsonDifference(expected, actual);
      if (!difference.empty()) problems.push_back(name + ": " + difference);
    } else {
      auto diff = std::make_unique<pc::GraphicsPage>();
      const int differing = PixelDifferences(DecodePng(expected), DecodePng(actual), *diff);
      if (differing != 0) {
        problems.push_back(name + ": " + std::to_string(differing) + " pixels differ");
        diffs.emplace_back(name.substr(0, name.size() - 4) + ".diff.png", std::move(diff));
      }
    }
  }
  if (problems.empty()) return;

  fs::remove_all(actualDir);
  fs::create_directories(actualDir);
  for (const std::string& name : actualFiles) fs::copy_file(run / name, actualDir / name);
  for (const auto& [name, page] : diffs) WriteFile(actualDir / name, pc::EncodePagePng(*page));
  std::string report;
  for (const std::string& p : problems) report += "  " + p + "\n";
  ADD_FAILURE() << "script \"" << script.name << "\" differs from " << golden << ":\n"
                << report << "The actual files and diff images are in " << actualDir
                << ".\nCheck them by eye; if they are right, rewrite the goldens with\n"
                << "  CURVATEL_UPDATE_GOLDENS=1 ctest --preset ci -R golden_test";
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenPages, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<GoldenScript>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace curvatel
