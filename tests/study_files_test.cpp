// The study's inputs and outputs, one case for each way they were found to fail: an
// output that is a device, a FIFO or a file with its own mode; a file size limit and the
// signals that end a run while a temporary file exists; a long output name; a list with
// a byte order mark, tabs or many lines; memory that runs out; an interval too close to
// 0 for the program's numbers; backticks in a Markdown heading. And the headless
// snapshots on a full disk: one line, status 2, complete files only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using curvatel::test::HeadlessRun;
using curvatel::test::Process;
using curvatel::test::ProcessOptions;
using curvatel::test::RunCurvatel;
using curvatel::test::detail::ReadFile;
using curvatel::test::detail::TemporaryFolder;
using curvatel::test::detail::WriteFile;

// The executable under one resource limit (a file size, an address space), its standard
// input from `input` when given and its standard error into `errors`; the exit status.
int RunLimited(const std::vector<std::string>& args, int resource, rlim_t limit,
               const fs::path& errors, const fs::path& input = {}) {
  ProcessOptions options{
      .args = {CURVATEL_EXECUTABLE}, .stdinPath = input, .stderrPath = errors, .alarmSeconds = 60};
  options.args.insert(options.args.end(), args.begin(), args.end());
  (resource == RLIMIT_AS ? options.addressSpaceLimit : options.fileSizeLimit) = limit;
  Process process(std::move(options));
  return process.Wait(std::chrono::seconds(90)).value_or(-1);
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string List(int lines, const std::string& text) {
  std::string list;
  for (int i = 0; i < lines; ++i) list += text + "\n";
  return list;
}

// A character device is written, never replaced: a null device stays the device, a full
// one fails as a full disk does, with status 2. Private copies of /dev/null and /dev/full
// (made with mknod, which needs root) or, failing that, the system's own.
TEST(StudyFiles, ADeviceIsWrittenDirectly) {
  TemporaryFolder folder;
  fs::path null = folder.path() / "null";
  fs::path full = folder.path() / "full";
  if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    null = "/dev/null";
    full = "/dev/full";
  }
  const HeadlessRun toNull = RunCurvatel({"--study", "x", "--output", null.string()});
  EXPECT_EQ(toNull.status, 0) << toNull.stderrText;
  struct stat s {};
  ASSERT_EQ(::stat(null.c_str(), &s), 0);
  EXPECT_TRUE(S_ISCHR(s.st_mode));
  const HeadlessRun toFull = RunCurvatel({"--study", "x", "--output", full.string()});
  EXPECT_EQ(toFull.status, 2);
  EXPECT_NE(toFull.stderrText.find("non posso scrivere il file " + full.string()),
            std::string::npos)
      << toFull.stderrText;
  ASSERT_EQ(::stat(full.c_str(), &s), 0);
  EXPECT_TRUE(S_ISCHR(s.st_mode));
}

// A FIFO gets the report through itself, and stays a FIFO. Its reader is there before
// the run starts (the report, a few KB, waits in the pipe until it is read).
TEST(StudyFiles, AFifoIsWrittenDirectly) {
  TemporaryFolder folder;
  const fs::path fifo = folder.path() / "tubo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const HeadlessRun run =
      RunCurvatel({"--study", "x", "--format", "json", "--output", fifo.string()});
  std::string received;
  char buffer[4096];
  for (ssize_t n = 0; (n = ::read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  ::close(reader);
  EXPECT_EQ(run.status, 0) << run.stderrText;
  EXPECT_EQ(nlohmann::json::parse(received)["function"], "x");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

// A FIFO that no process reads is refused at once, naming it, instead of holding the
// run until a reader comes; it stays a FIFO.
TEST(StudyFiles, AFifoNoOneReadsIsRefusedAtOnce) {
  TemporaryFolder folder;
  const fs::path fifo = folder.path() / "tubo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const curvatel::test::ProcessRun run = curvatel::test::RunProcess(
      {.args = {CURVATEL_EXECUTABLE, "--study", "x", "--output", fifo.string()}}, "",
      std::chrono::seconds(20));
  ASSERT_TRUE(run.status.has_value()) << "still waiting for a reader";
  EXPECT_EQ(*run.status, 2);
  EXPECT_EQ(run.err, "curvatel: non posso scrivere il file " + fifo.string() +
                         ": è una FIFO da cui nessuno sta leggendo\n");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

// An output that names a folder, whether or not it exists, says so: not "No such file
// or directory" for a name ending in "/", nor the system's words for a folder.
TEST(StudyFiles, AnOutputThatNamesAFolderSaysSo) {
  TemporaryFolder folder;
  const std::string dir = (folder.path() / "cartella").string();
  fs::create_directory(dir);
  const std::string missing = (folder.path() / "manca").string();
  for (const std::string& output : {dir, dir + "/", dir + "/.", dir + "/..", missing + "/",
                                    std::string("/"), std::string("./")}) {
    const HeadlessRun run = RunCurvatel({"--study", "x", "--output", output});
    EXPECT_EQ(run.status, 2) << output;
    EXPECT_EQ(run.stderrText, "curvatel: non posso scrivere il file " + output +
                                  ": è il nome di una cartella, non di un file\n");
  }
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"cartella"}));
  EXPECT_TRUE(fs::is_empty(dir));
}

// A replaced file keeps its mode; a new one gets 0666 less the umask.
TEST(StudyFiles, AReplacedFileKeepsItsMode) {
  TemporaryFolder folder;
  const fs::path out = folder.path() / "resoconto.txt";
  WriteFile(out, "old");
  ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
  const HeadlessRun run = RunCurvatel({"--study", "x", "--output", out.string()});
  EXPECT_EQ(run.status, 0) << run.stderrText;
  EXPECT_NE(ReadFile(out), "old");
  struct stat s {};
  ASSERT_EQ(::stat(out.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"resoconto.txt"});
}

// An output name of 250 characters: the temporary name beside it is short.
TEST(StudyFiles, ALongOutputNameIsWritten) {
  TemporaryFolder folder;
  const fs::path out = folder.path() / (std::string(246, 'r') + ".txt");
  const HeadlessRun run = RunCurvatel({"--study", "x", "--output", out.string()});
  EXPECT_EQ(run.status, 0) << run.stderrText;
  EXPECT_TRUE(fs::is_regular_file(out));
}

// A file size limit (ulimit -f) fails the write: status 2, the old file as it was, no
// temporary file left.
TEST(StudyFiles, AFileSizeLimitFailsTheWriteAndLeavesNothing) {
  TemporaryFolder folder;
  const fs::path out = folder.path() / "resoconto.html";
  WriteFile(out, "old");
  const fs::path errors = folder.path() / "errors";
  const int status = RunLimited({"--study", "sin(x)", "--format", "html", "--output", out.string()},
                                RLIMIT_FSIZE, 4096, errors);
  EXPECT_EQ(status, 2);
  EXPECT_NE(ReadFile(errors).find("non posso scrivere il file"), std::string::npos);
  EXPECT_EQ(ReadFile(out), "old");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"errors", "resoconto.html"}));
}

// SIGTERM and SIGINT while the temporary file is being written remove it; the run ends
// by the signal and the old file stays.
TEST(StudyFiles, EndingSignalsRemoveTheTemporaryFile) {
  for (const int signal : {SIGTERM, SIGINT}) {
    TemporaryFolder folder;
    const fs::path list = folder.path() / "lista.txt";
    WriteFile(list, List(20000, "sin(x)/x"));
    const fs::path out = folder.path() / "resoconto.txt";
    WriteFile(out, "old");
    Process run(
        {.args = {CURVATEL_EXECUTABLE, "--study-file", list.string(), "--output", out.string()},
         .alarmSeconds = 60});
    // Waits for the temporary file to appear.
    bool seen = false;
    for (int i = 0; i < 2000 && !seen; ++i) {
      for (const std::string& name : Names(folder.path())) seen = seen || name[0] == '.';
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(seen);
    ::kill(run.pid(), signal);
    EXPECT_EQ(run.Wait(std::chrono::seconds(60)), 128 + signal);
    EXPECT_EQ(ReadFile(out), "old");
    EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"lista.txt", "resoconto.txt"}));
  }
}

// A list saved with a byte order mark, with tabs for indentation and Windows line ends.
TEST(StudyFiles, AListWithAByteOrderMarkAndTabsIsRead) {
  TemporaryFolder folder;
  const fs::path list = folder.path() / "lista.txt";
  WriteFile(list, "\xEF\xBB\xBFsin(x)\r\n\tx*x\t+\t1\r\n\t# commento\r\n");
  const HeadlessRun run = RunCurvatel({"--study-file", list.string(), "--format", "json"});
  EXPECT_EQ(run.status, 0) << run.stderrText;
  const nlohmann::json got = nlohmann::json::parse(run.stdoutText);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["function"], "sin(x)");
  EXPECT_EQ(got[1]["function"], " x*x + 1");
}

// Lines longer than the longest text are counted as the file has them: a comment or a
// blank line is passed over whole, its rest never read as the next line; a function
// line is refused with its own number. From a file (checked first) and from a pipe.
TEST(StudyFiles, LongLinesAreCountedAsTheFileHasThem) {
  struct Case {
    std::string list;
    std::vector<std::string> functions;  // studied, in order
    std::string problem;                 // or the message after "FILE, "
  };
  const std::string tooLong = "il testo della funzione supera i 255 caratteri";
  const std::vector<Case> cases = {
      {"#" + std::string(765, ' ') + "x*x-4\nsin(x)\n", {"sin(x)"}, ""},
      {"#" + std::string(909, 'c') + "\nsin(x)\n" + std::string(800, 'x') + "\n",
       {},
       "riga 3: " + tooLong},
      {"\xEF\xBB\xBF#" + std::string(2000, ' ') + "x\r\nx*x\r\n", {"x*x"}, ""},
      {std::string(3000, ' ') + "\n\t" + std::string(900, '\t') + "# 1/\nx\n", {"x"}, ""},
      {std::string(1000, ' ') + "\r\nx\n" + std::string(1000, ' ') + "x\nsin(x)\n",
       {},
       "riga 3: " + tooLong},
      {"x\n#" + std::string(100000, '#') + "\n\n1/x", {"x", "1/x"}, ""},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    const fs::path list = folder.path() / "lista.txt";
    WriteFile(list, c.list);
    for (const bool pipe : {false, true}) {
      const HeadlessRun run =
          pipe ? RunCurvatel({"--study-file", "/dev/stdin", "--format", "json"}, c.list)
               : RunCurvatel({"--study-file", list.string(), "--format", "json"});
      const std::string where = (pipe ? "pipe: " : "file: ") + c.list.substr(0, 40);
      if (!c.problem.empty()) {
        EXPECT_EQ(run.status, 2) << where;
        const std::string name = pipe ? "/dev/stdin" : list.string();
        EXPECT_NE(run.stderrText.find(name + ", " + c.problem), std::string::npos)
            << where << ": " << run.stderrText;
        continue;
      }
      ASSERT_EQ(run.status, 0) << where << ": " << run.stderrText;
      const nlohmann::json got = nlohmann::json::parse(run.stdoutText);
      std::vector<std::string> functions;
      for (const auto& report : got) functions.push_back(report["function"]);
      EXPECT_EQ(functions, c.functions) << where;
    }
  }
}

// A list read from a pipe, which cannot be read twice, is studied as it comes.
TEST(StudyFiles, AListFromAPipeIsStudied) {
  const HeadlessRun run =
      RunCurvatel({"--study-file", "/dev/stdin", "--format", "json"}, "x\n(x)^2\n1/x\n");
  EXPECT_EQ(run.status, 0) << run.stderrText;
  const nlohmann::json got = nlohmann::json::parse(run.stdoutText);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2]["function"], "1/x");
}

// The reports come in the list's order however long each study takes: a list longer
// than the workers' window, slow functions (quotients of quotients) among quick ones.
TEST(StudyFiles, ReportsComeInTheListsOrder) {
  const std::vector<std::string> functions = {"sin(x)",
                                              "(abs(-3*x+2)/(6*x*x+1))/((-(x)-4)/sqrt(-3*x*x+5*x))",
                                              "x",
                                              "(x)^2-4",
                                              "(x*x-4)/(x-1)",
                                              "1/x"};
  TemporaryFolder folder;
  const fs::path list = folder.path() / "lista.txt";
  std::string lines;
  for (int i = 0; i < 600; ++i)
    lines += functions[static_cast<size_t>(i) % functions.size()] + "\n";
  WriteFile(list, lines);
  const HeadlessRun run = RunCurvatel({"--study-file", list.string(), "--format", "json"});
  EXPECT_EQ(run.status, 0) << run.stderrText;
  const nlohmann::json got = nlohmann::json::parse(run.stdoutText);
  ASSERT_EQ(got.size(), 600u);
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i]["function"], functions[i % functions.size()]) << i;
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// Under an address space too small for the study: one line and status 2, never an
// abort, at every limit from the smallest one the executable starts in at all (too
// small for a list of studies: some reports may be written, then the message) up to
// those where the threads of a list take their share (48 to 96 MB). Below that smallest
// limit the process cannot even be set up (about 3.3 MB linked statically, 5.5 MB
// dynamically), which is the kernel's and the loader's, not the program's. (The
// sanitizers reserve more address space than any such limit allows.)
TEST(StudyFiles, MemoryThatRunsOutIsAMessage) {
  TemporaryFolder folder;
  const fs::path errors = folder.path() / "errors";
  const fs::path list = folder.path() / "lista.txt";
  WriteFile(list, List(50, "x*sin(x)"));
  int messages = 0;
  const auto run = [&](rlim_t limit) {
    const int status =
        RunLimited({"--study-file", list.string(), "--format", "html"}, RLIMIT_AS, limit, errors);
    EXPECT_TRUE(status == 0 || status == 2) << status << " at " << (limit >> 10) << " kB";
    if (status == 2) {
      EXPECT_EQ(ReadFile(errors), "curvatel: memoria insufficiente per lo studio\n");
      ++messages;
    }
    return status;
  };
  rlim_t smallest = 1024;
  while (smallest < 16384 && RunLimited({"--version"}, RLIMIT_AS, smallest << 10, errors) != 0) {
    smallest += 256;
  }
  // From there up to the first limit the whole list fits in, then the larger ones.
  for (rlim_t kb = smallest; kb <= 16384 && run(kb << 10) != 0; kb += 256) {
  }
  for (const rlim_t mb : {48, 64, 96}) run(mb << 20);
  EXPECT_GT(messages, 0);
}

// Memory stays flat with the length of the list: ten times the functions, written to a
// file, take about the same memory (all the reports held at once would take 40 MB more).
TEST(StudyFiles, AListIsWrittenAsItIsStudied) {
  TemporaryFolder folder;
  const auto peak = [&](int lines) {
    const fs::path list = folder.path() / "lista.txt";
    WriteFile(list, List(lines, "(x)^2-4"));
    Process run({.args = {CURVATEL_EXECUTABLE, "--study-file", list.string(), "--format", "html",
                          "--output", (folder.path() / "r.html").string()},
                 .alarmSeconds = 120});
    EXPECT_EQ(run.Wait(std::chrono::seconds(150)), 0);
    return run.PeakKilobytes();
  };
  const long few = peak(100);
  const long many = peak(1000);
  EXPECT_LT(many, few + 15 * 1024) << few << " kB for 100, " << many << " kB for 1000";
}
#endif

// Bounds closer to 0 than the smallest Real are said to be so, not read as 0.
TEST(StudyFiles, AnIntervalTooCloseToZeroIsRefused) {
  for (const std::vector<std::string>& bounds :
       {std::vector<std::string>{"--from", "1e-300", "--to", "1"},
        std::vector<std::string>{"--from", "0", "--to", "1e-300"}}) {
    std::vector<std::string> args{"--study", "x"};
    args.insert(args.end(), bounds.begin(), bounds.end());
    const HeadlessRun run = RunCurvatel(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.stderrText.find("più vicino a 0 del più piccolo numero"), std::string::npos)
        << run.stderrText;
  }
  const HeadlessRun same =
      RunCurvatel({"--study", "x", "--from", "1", "--to", "1.00000000000000001"});
  EXPECT_EQ(same.status, 2);
  EXPECT_NE(same.stderrText.find("non si distinguono"), std::string::npos) << same.stderrText;
}

// Backticks in the text (here past the 255 characters the program reads, so the text is
// studied) cannot end the heading's code span: it is fenced with a longer run.
TEST(StudyFiles, BackticksInTheTextStayInsideTheMarkdownHeading) {
  const std::string text = "x" + std::string(15, ' ') + "+x+x+x+x+x+x+x+x+x+x+x+x+x+x`` *b*";
  const HeadlessRun run = RunCurvatel({"--study", text, "--format", "markdown"});
  EXPECT_EQ(run.status, 0) << run.stderrText;
  const std::string heading = run.stdoutText.substr(0, run.stdoutText.find('\n'));
  EXPECT_EQ(heading, "# Studio di funzione: y = ``` " + text + " ```");
}

// The headless snapshots on a full disk (here a file size limit that the first graph
// page's PNG passes): one line on standard error, status 2, and every file in the folder
// complete.
TEST(HeadlessFiles, AFullDiskStopsTheRunWithCompleteFilesOnly) {
  TemporaryFolder folder;
  const fs::path dir = folder.path() / "shots";
  const fs::path keys = folder.path() / "keys";
  WriteFile(keys, "\n1\n 9\n 16\n");
  const fs::path errors = folder.path() / "errors";
  const int status =
      RunLimited({"--headless", "--snapshots", dir.string()}, RLIMIT_FSIZE, 8000, errors, keys);
  EXPECT_EQ(status, 2);
  const std::string error = ReadFile(errors);
  EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  size_t files = 0;
  for (const std::string& name : Names(dir)) {
    if (name == ".lock") continue;
    EXPECT_NE(name[0], '.') << name;  // no temporary file left
    const std::string content = ReadFile(dir / name);
    if (name.ends_with(".json")) {
      EXPECT_TRUE(nlohmann::json::accept(content)) << name;
    } else {
      EXPECT_NO_THROW(curvatel::test::DecodePng(content)) << name;
    }
    ++files;
  }
  EXPECT_GE(files, 1u);
}

}  // namespace
