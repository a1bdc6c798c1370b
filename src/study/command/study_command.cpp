// The study's command line: the options, the function texts, and the report written as
// each study is finished. Under --output the report goes to a file written completely or
// not at all (files/whole_file.h). A list is studied on all the cores the process may
// use: the lines are read into a window of slots, sixteen for each worker; each worker
// takes the next function not yet taken as soon as it is free, and the reports are
// written in the list's order as the first slot of the window is done, so that no core
// waits for another and memory stays flat however long the list.
#include "study/command/study_command.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "expr/text.h"
#include "files/whole_file.h"
#include "study/command/function_list.h"
#include "study/command/options.h"
#include "study/engine/run_study.h"
#include "study/report/report_writers.h"

namespace curvatel::study {
namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "curvatel: %s\n", message.c_str());
  return 2;
}

// Where the report goes: standard output, or a file named by --output.
struct Output {
  bool toFile = false;
  std::string path;
  int folderFd = -1;
  files::WholeFile file;
};

std::string CannotWrite(const std::string& path, int error) {
  return "non posso scrivere il file " + path + " (" + std::strerror(error) + ")";
}

// The output names a folder: its name ends in "/" (or is "." or ".."), whatever stands
// there, or a folder stands at it.
std::string NamesAFolder(const std::string& path) {
  return "non posso scrivere il file " + path + ": è il nome di una cartella, non di un file";
}

// Why the output cannot be opened, in words where the system's would mislead: a folder,
// or a FIFO that fails at once because no process reads it.
std::string CannotOpen(const std::string& path, int folderFd, const std::string& name, int error) {
  if (error == EISDIR) return NamesAFolder(path);
  struct stat s {};
  if (error == ENXIO && ::fstatat(folderFd, name.c_str(), &s, 0) == 0 && S_ISFIFO(s.st_mode)) {
    return "non posso scrivere il file " + path + ": è una FIFO da cui nessuno sta leggendo";
  }
  return CannotWrite(path, error);
}

bool OpenOutput(const Options& o, Output& out, std::string& problem) {
  if (!o.outputGiven) return true;
  out.toFile = true;
  out.path = o.output;
  std::string folder;
  std::string name;
  files::SplitPath(o.output, folder, name);
  if (name.empty() || name == "." || name == "..") {
    problem = NamesAFolder(o.output);
    return false;
  }
  out.folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (out.folderFd < 0) {
    problem = CannotWrite(o.output, errno);
    return false;
  }
  if (!files::OpenWhole(out.folderFd, name, files::Existing::kWriteDevices, true, out.file)) {
    problem = CannotOpen(o.output, out.folderFd, name, out.file.error);
    ::close(out.folderFd);
    out.folderFd = -1;
    return false;
  }
  return true;
}

bool Emit(Output& out, std::string_view piece, std::string& problem) {
  if (!out.toFile) {
    if (std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size()) return true;
    problem = "non posso scrivere il resoconto sull'uscita standard";
    return false;
  }
  if (files::WriteSome(out.file, piece)) return true;
  problem = CannotWrite(out.path, out.file.error);
  return false;
}

bool CloseOutput(Output& out, std::string& problem) {
  if (!out.toFile) {
    if (std::fflush(stdout) == 0) return true;
    problem = "non posso scrivere il resoconto sull'uscita standard";
    return false;
  }
  const bool ok = files::Finish(out.file);
  if (!ok) problem = CannotWrite(out.path, out.file.error);
  ::close(out.folderFd);
  out.folderFd = -1;
  return ok;
}

void AbandonOutput(Output& out) {
  if (!out.toFile || out.folderFd < 0) return;
  files::Abandon(out.file);
  ::close(out.folderFd);
  out.folderFd = -1;
}

// One function of the list: its text and reading in, its piece of the report out.
struct Job {
  std::string text;
  Reading reading;
  std::string report;
  bool outOfMemory = false;
  bool done = false;
};

// The cores this process may run on (taskset and cgroups included), at least one.
int Cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// The functions between the last one written and the last one read, function i in
// slot i % size. The reader alone fills slots and writes them out, in order; a worker
// takes the next function read and not yet taken, and studies it in its slot. Indexes
// count from the start of the list.
struct Window {
  std::vector<Job> slots;
  std::mutex lock;
  std::condition_variable read;      // a function was read, or no more will be
  std::condition_variable finished;  // a study was finished
  size_t readCount = 0;
  size_t taken = 0;
  bool closed = false;  // nothing more will be read: workers leave when none is left
};

// Takes the next function, or gives false when the window is closed and none is left.
bool TakeNext(Window& w, size_t& index) {
  std::unique_lock<std::mutex> hold(w.lock);
  while (w.taken == w.readCount && !w.closed) w.read.wait(hold);
  if (w.taken == w.readCount) return false;
  index = w.taken++;
  return true;
}

void StudyJob(Job& job, Real a, Real b, ReportFormat format, size_t index) {
  try {
    const Study st = RunStudy(Text(job.text), a, b, job.reading);
    job.report = ReportPiece(format, st, index, true);
  } catch (const std::bad_alloc&) {
    job.outOfMemory = true;
  }
}

void Work(Window& w, Real a, Real b, ReportFormat format) {
  size_t index = 0;
  while (TakeNext(w, index)) {
    Job& job = w.slots[index % w.slots.size()];
    StudyJob(job, a, b, format, index);
    {
      const std::lock_guard<std::mutex> hold(w.lock);
      job.done = true;
    }
    w.finished.notify_one();
  }
}

// The workers of a list; they are told to leave and joined however the list ends.
struct Workers {
  Window& window;
  std::vector<std::thread> threads;
  ~Workers() {
    {
      const std::lock_guard<std::mutex> hold(window.lock);
      window.closed = true;
      // Functions read and not taken are left alone.
      window.readCount = window.taken;
    }
    window.read.notify_all();
    for (std::thread& t : threads) t.join();
  }
};

// Checks every line of the list before anything is written, where the list can be read
// twice; gives the problem of the first bad line.
std::string CheckList(FunctionList& list, const std::string& path, Real a, Real b, bool& any) {
  std::string line;
  std::string text;
  Reading reading;
  while (NextFunction(list, line, kMaxTextBytes)) {
    any = true;
    if (const std::string p = CheckText(line, a, b, text, reading); !p.empty()) {
      return path + ", riga " + std::to_string(list.lineNumber) + ": " + p;
    }
  }
  if (list.bad) return "non posso leggere il file " + path;
  return "";
}

// The studies of the list, each report written as soon as those before it are; gives
// the problem, if any. A bad line (in a list read once, from a pipe) ends the list there:
// the reports before it that are not yet written are not written.
std::string StudyList(const Options& o, FunctionList& list, Real a, Real b, Output& out) {
  std::string problem;
  if (!Emit(out, ReportStart(o.format, true), problem)) return problem;
  const int cores = Cores();
  Window w;
  // Sixteen functions a core: a study many times slower than the others (a quotient of
  // quotients, some tens of ms) holds up the writing, not the workers, which go on with
  // the functions after it; the memory is that of the reports the window holds.
  w.slots.resize(16 * static_cast<size_t>(cores));
  Workers workers{w, {}};
  workers.threads.reserve(static_cast<size_t>(cores));
  for (int t = 0; t < cores; ++t) {
    try {
      workers.threads.emplace_back(Work, std::ref(w), a, b, o.format);
    } catch (const std::exception&) {
      // No room for another thread or its state (a small address space): fewer do the
      // work, and with none the reader studies each function itself.
      break;
    }
  }
  const bool alone = workers.threads.empty();
  std::string line;
  size_t written = 0;
  bool more = true;
  while (true) {
    // Fills the free slots.
    while (more && w.readCount < written + w.slots.size()) {
      more = NextFunction(list, line, kMaxTextBytes);
      if (!more) break;
      Job& job = w.slots[w.readCount % w.slots.size()];
      job = Job{};
      if (const std::string p = CheckText(line, a, b, job.text, job.reading); !p.empty()) {
        return o.file + ", riga " + std::to_string(list.lineNumber) + ": " + p;
      }
      {
        const std::lock_guard<std::mutex> hold(w.lock);
        ++w.readCount;
      }
      w.read.notify_one();
    }
    if (list.bad) return "non posso leggere il file " + o.file;
    if (written == w.readCount) break;
    Job& first = w.slots[written % w.slots.size()];
    if (alone) {
      StudyJob(first, a, b, o.format, written);
      first.done = true;
      ++w.taken;
    } else {
      std::unique_lock<std::mutex> hold(w.lock);
      while (!first.done) w.finished.wait(hold);
    }
    if (first.outOfMemory) throw std::bad_alloc();
    if (!Emit(out, first.report, problem)) return problem;
    std::string().swap(first.report);
    ++written;
  }
  if (written == 0) return "il file " + o.file + " non contiene alcuna funzione";
  return Emit(out, ReportEnd(o.format, true), problem) ? "" : problem;
}

int Run(const Options& o, Real a, Real b, Output& out) {
  std::string problem;
  if (o.textGiven) {
    Job job;
    if (const std::string p = CheckText(o.text, a, b, job.text, job.reading); !p.empty()) {
      return Fail(p);
    }
    if (!OpenOutput(o, out, problem)) return Fail(problem);
    const Study st = RunStudy(Text(job.text), a, b, job.reading);
    const std::string report = ReportStart(o.format, false) + ReportPiece(o.format, st, 0, false) +
                               ReportEnd(o.format, false);
    if (!Emit(out, report, problem) || !CloseOutput(out, problem)) {
      AbandonOutput(out);
      return Fail(problem);
    }
    return 0;
  }
  FunctionList list;
  if (!OpenFunctionList(o.file, list)) return Fail("non posso leggere il file " + o.file);
  // A list that can be read twice is checked whole before anything is written; another
  // (a pipe) is checked as it is read, and a bad line stops the run there.
  if (CanReadTwice(list)) {
    bool any = false;
    std::string bad = CheckList(list, o.file, a, b, any);
    if (bad.empty() && !any) bad = "il file " + o.file + " non contiene alcuna funzione";
    if (bad.empty() && !Rewind(list)) bad = "non posso leggere il file " + o.file;
    if (!bad.empty()) {
      CloseFunctionList(list);
      return Fail(bad);
    }
  }
  if (!OpenOutput(o, out, problem)) {
    CloseFunctionList(list);
    return Fail(problem);
  }
  problem = StudyList(o, list, a, b, out);
  CloseFunctionList(list);
  if (problem.empty() && CloseOutput(out, problem)) return 0;
  AbandonOutput(out);
  return Fail(problem);
}

}  // namespace

bool IsStudyCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--study" || arg == "--study-file") return true;
  }
  return false;
}

int RunStudyCommand(int argc, char** argv) {
  Options o;
  if (const std::string problem = ParseOptions(argc, argv, o); !problem.empty())
    return Fail(problem);
  Real a = 0;
  Real b = 0;
  if (const std::string p = ReadInterval(o, a, b); !p.empty()) return Fail(p);
  files::RemoveTemporaryOnSignals();
  Output out;
  try {
    return Run(o, a, b, out);
  } catch (const std::bad_alloc&) {
    AbandonOutput(out);
    return Fail("memoria insufficiente per lo studio");
  }
}

}  // namespace curvatel::study
