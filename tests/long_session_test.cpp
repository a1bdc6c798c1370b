// One long session: more than 10,000 passes of the main loop in one process, through
// every graph entry with and without drawing over, every analysis, the last graph page,
// the title, changes of both functions and of the reference frame. The program keeps no
// more memory at the end than after its first hundred passes, and the screens of the
// last round are the screens of an early one, byte for byte.
//
// Memory is the process's own resident size (/proc/self/statm). Under AddressSanitizer
// it is not compared: the sanitizer's quarantine of freed memory grows the resident
// size by design, and its leak check at exit covers what is never given back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/page_pixels.h"
#include "support/program_session.h"

#if defined(__SANITIZE_ADDRESS__)
#define CURVATEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CURVATEL_UNDER_ASAN 1
#endif
#endif

namespace curvatel {
namespace {

using test::ProgramSession;

// A round of passes that leaves the program as it found it: after the first graph,
// with the default functions and reference. Each comment is one pass.
const char* const kRound[] = {
    "8\nx*x*x/20-x\n10\n",         // new function one
    "1\ns\n ",                     // its graph, over the last one
    "2\nn\n5\n ",                  // first derivative
    "3\ns\n13\n ",                 // second derivative
    "4\ns\n-1.5\n14\n ",           // integral function
    "9\ns\n ",                     // function two
    "5\n ",                        // maxima and minima
    "6\n ",                        // inflection points
    "7\n ",                        // zeros
    "10\n ",                       // intersections
    "14\n ",                       // the full list
    "12\n ",                       // the last graph page
    "11\nsqrt(abs(x))-1\n9\n",     // new function two
    "9\nn\n ",                     // its graph alone
    "13\n2\n-4\n6\n-3\n3\n1\n",    // a calibrated reference
    "1\ns\n ",                     // a graph over the old reference's
    "14\n ",                       // the full list there
    "13\n2\n-10\n10\n-7\n7\n2\n",  // the default reference again
    "15\n\n",                      // the title
    "5 7\n  ",                     // two passes from one line
};
constexpr int kPassesPerRound = 21;
constexpr int kPasses = 10000;
constexpr int kRounds = (kPasses + kPassesPerRound - 1) / kPassesPerRound;

std::string Keys(int rounds) {
  std::string keys = "\n1\n ";  // the title, then the first graph
  for (int r = 0; r < rounds; ++r) {
    for (const char* pass : kRound) keys += pass;
  }
  return keys;
}

// The snapshot as the executable would write it, with the page's pixels for graphics.
std::string Screen(const pc::Machine& m, int bells) {
  if (m.mode == pc::ScreenMode::Text) return TextSnapshotJson(m.text, bells);
  std::string screen = GraphicsSnapshotJson(m.page, "x.png", bells);
  const auto pixels = test::PixelsOf(m.page);
  screen.append(pixels->begin(), pixels->end());
  return screen;
}

long ResidentBytes() {
  long size = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
  std::fclose(statm);
  return read == 2 ? resident * ::sysconf(_SC_PAGESIZE) : -1;
}

// Snapshots taken by a session of the given number of rounds (the last one is the menu
// left waiting when the keys run out).
int SnapshotsOf(int rounds) {
  ProgramSession session(Keys(rounds));
  EXPECT_EQ(session.Run(/*quiet=*/true), 3);
  return session.SnapshotCount();
}

TEST(LongSession, TenThousandPassesKeepTheirMemoryAndTheirScreens) {
  // The snapshots of one round, and of the start-up before the first round.
  const int perRound = SnapshotsOf(2) - SnapshotsOf(1);
  const int startUp = SnapshotsOf(1) - perRound - 1;
  ASSERT_GT(perRound, kPassesPerRound);

  // Round 2 (round 1 draws over the start-up's graph) is kept; the last is compared.
  const auto roundOf = [&](int number) { return (number - startUp - 1) / perRound + 1; };
  const int measuredAfter = 100 / kPassesPerRound + 1;  // the round that ends pass 100
  std::vector<std::string> early;
  int compared = 0;
  int differing = 0;
  long residentEarly = -1;
  long residentLate = -1;

  ProgramSession session(Keys(kRounds));
  int passes = 0;
  session.onSnapshot = [&](int number, const pc::Machine& m, int bells) {
    if (number <= startUp) return;
    const int round = roundOf(number);
    const int index = (number - startUp - 1) % perRound;
    if (round == 2) early.push_back(Screen(m, bells));
    // Both measured at the same point of a round, before the last round's comparisons.
    if (index == 0 && round == measuredAfter + 1) residentEarly = ResidentBytes();
    if (index == 0 && round == kRounds) residentLate = ResidentBytes();
    if (round == kRounds) {
      ++compared;
      if (Screen(m, bells) != early.at(static_cast<size_t>(index))) {
        if (++differing <= 3) ADD_FAILURE() << "snapshot " << index << " of the last round differs";
      }
    }
    passes = (round - 1) * kPassesPerRound;
  };
  EXPECT_EQ(session.Run(/*quiet=*/true), 3);  // the keys ran out at the menu
  EXPECT_GE(passes + kPassesPerRound, kPasses);
  EXPECT_EQ(compared, perRound);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(session.SnapshotCount(), startUp + kRounds * perRound + 1);

  ASSERT_GT(residentEarly, 0);
  ASSERT_GT(residentLate, 0);
#ifndef CURVATEL_UNDER_ASAN
  // 256 KB over some 9,800 passes: a leak of even 30 bytes a pass would show.
  EXPECT_LE(residentLate - residentEarly, 256 * 1024)
      << "resident " << residentEarly << " bytes after pass 100, " << residentLate << " at the end";
#endif
}

}  // namespace
}  // namespace curvatel
