// Runs korvel in one end-to-end case folder and checks its standard output,
// exit status and produced files against what the folder expects.
//
// Usage: korvel_case_runner <path-to-korvel> <case-dir>
// The folder format is described in tests/cases/README.md.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Only a hang is meant to reach it, on a loaded machine under the sanitizers too.
constexpr int kDefaultTimeoutSeconds = 300;
constexpr int kUsageError = 2;
// The status by which ctest counts a case as skipped (SKIP_RETURN_CODE in CMakeLists.txt).
constexpr int kSkipped = 77;

// What one run of korvel left behind.
struct RunResult {
  std::string stdout_text;
  std::string stderr_text;
  bool timed_out = false;
  bool exited = false;  // true: exit_status is valid; false: killed by term_signal
  int exit_status = 0;
  int term_signal = 0;
  std::string launch_error;  // set when korvel could not be started at all
};

// The signals a case may send to korvel or expect it to end by, by the names `signal` and `status` use.
struct SignalName {
  const char* name;
  int number;
};
constexpr SignalName kSignals[] = {{"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}};

std::optional<int> SignalNumber(const std::string& name) {
  for (const SignalName& signal : kSignals) {
    if (name == signal.name || name == std::string("SIG") + signal.name) return signal.number;
  }
  return std::nullopt;
}

// From the file `signal`: the signal sent to korvel once the count-th line of its standard output that contains
// text has been read, so that the run is stopped at a point of its own output rather than after a time.
struct SignalPlan {
  int number = 0;
  int count = 1;
  std::string text;
};

// Sends the planned signal once its line has come; lines are counted as they arrive.
class SignalSender {
 public:
  SignalSender(const std::optional<SignalPlan>& plan, pid_t pid) : plan_(plan), pid_(pid) {}
  void Look(const std::string& output) {
    if (!plan_ || sent_) return;
    std::string::size_type end;
    while ((end = output.find('\n', scanned_)) != std::string::npos) {
      const std::string line = output.substr(scanned_, end - scanned_);
      scanned_ = end + 1;
      if (line.find(plan_->text) != std::string::npos && ++found_ == plan_->count) {
        kill(pid_, plan_->number);
        sent_ = true;
        return;
      }
    }
  }

 private:
  const std::optional<SignalPlan>& plan_;
  pid_t pid_;
  std::string::size_type scanned_ = 0;
  int found_ = 0;
  bool sent_ = false;
};

// One line of `expected` or `expected_absent`: a whole line, or a fragment after "~ ".
struct LinePattern {
  std::string text;
  bool contains = false;
  int source_line = 0;

  bool Matches(const std::string& line) const { return contains ? line.find(text) != std::string::npos : line == text; }
  std::string Describe() const { return (contains ? "~ " : "") + text; }
};

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Splits at "\n", removing one trailing "\r" per line. A final line without
// "\n" still counts; the empty piece after a final "\n" does not.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// One word of `command` as korvel receives it: \n, \t and \\ stand for a line break, a tab and a backslash, so that
// an argument can hold what the split at whitespace would otherwise take apart.
std::string DecodeArgument(const std::string& word) {
  std::string argument;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\' || i + 1 == word.size()) {
      argument += word[i];
      continue;
    }
    const char next = word[++i];
    if (next == 'n')
      argument += '\n';
    else if (next == 't')
      argument += '\t';
    else if (next == '\\')
      argument += '\\';
    else
      argument += std::string{'\\', next};
  }
  return argument;
}

// Reads a pattern file; blank lines are skipped.
std::vector<LinePattern> ReadPatterns(const fs::path& path) {
  std::vector<LinePattern> patterns;
  std::optional<std::string> text = ReadFile(path);
  if (!text) return patterns;
  std::vector<std::string> lines = SplitLines(*text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    LinePattern pattern;
    pattern.source_line = static_cast<int>(i + 1);
    if (line.rfind("~ ", 0) == 0) {
      pattern.contains = true;
      pattern.text = line.substr(2);
    } else {
      pattern.text = line;
    }
    patterns.push_back(pattern);
  }
  return patterns;
}

// Appends what is readable on fd to out; returns false at end of file or error.
bool Drain(int fd, std::string& out) {
  char buffer[65536];
  while (true) {
    ssize_t count = read(fd, buffer, sizeof(buffer));
    if (count > 0) {
      out.append(buffer, static_cast<size_t>(count));
      continue;
    }
    if (count == 0) return false;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
    return false;
  }
}

// Ends korvel together with anything it started, which shares its process group.
void KillKorvel(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

// In the forked child: points its standard streams at the pipes (or standard output at the output file), enters
// the case folder and becomes korvel.
[[noreturn]] void BecomeKorvel(const std::string& korvel, const std::vector<char*>& argv, const std::string& dir,
                               const std::optional<std::string>& output_file,
                               const std::optional<SignalPlan>& signal_plan,
                               const std::optional<unsigned long>& memory_limit_kb, const int (&out_pipe)[2],
                               const int (&err_pipe)[2]) {
  // Own process group, so a timeout can end korvel and its threads together.
  setpgid(0, 0);
  int null_fd = open("/dev/null", O_RDONLY);
  if (null_fd >= 0) dup2(null_fd, STDIN_FILENO);
  int out_fd = output_file ? open(output_file->c_str(), O_WRONLY) : out_pipe[1];
  if (out_fd < 0) {
    dprintf(err_pipe[1], "korvel_case_runner: cannot open %s: %s\n", output_file->c_str(), std::strerror(errno));
    _exit(126);
  }
  dup2(out_fd, STDOUT_FILENO);
  dup2(err_pipe[1], STDERR_FILENO);
  if (out_fd != out_pipe[1]) close(out_fd);
  close(out_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[0]);
  close(err_pipe[1]);
  // A planned signal reaches korvel as it would from a terminal, whatever the runner was started with.
  if (signal_plan) {
    signal(signal_plan->number, SIG_DFL);
    sigset_t planned;
    sigemptyset(&planned);
    sigaddset(&planned, signal_plan->number);
    sigprocmask(SIG_UNBLOCK, &planned, nullptr);
  }
  // As a shell's "ulimit -v" sets it: the most address space korvel may map.
  if (memory_limit_kb) {
    const rlimit limit = {static_cast<rlim_t>(*memory_limit_kb) * 1024, static_cast<rlim_t>(*memory_limit_kb) * 1024};
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
      dprintf(STDERR_FILENO, "korvel_case_runner: cannot limit the memory: %s\n", std::strerror(errno));
      _exit(126);
    }
  }
  if (chdir(dir.c_str()) != 0) {
    dprintf(STDERR_FILENO, "korvel_case_runner: cannot enter %s: %s\n", dir.c_str(), std::strerror(errno));
    _exit(126);
  }
  execv(korvel.c_str(), argv.data());
  dprintf(STDERR_FILENO, "korvel_case_runner: cannot start %s: %s\n", korvel.c_str(), std::strerror(errno));
  _exit(127);
}

// Reads korvel's two streams, which must not block, until both close or the deadline passes, sending the planned
// signal once its line has come; then closes them.
void CollectOutput(pid_t pid, int out_fd, int err_fd, std::chrono::steady_clock::time_point deadline,
                   const std::optional<SignalPlan>& signal_plan, RunResult& result) {
  SignalSender sender(signal_plan, pid);
  bool out_open = true;
  bool err_open = true;
  while (out_open || err_open) {
    auto remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (remaining <= 0) {
      result.timed_out = true;
      KillKorvel(pid);
      break;
    }
    pollfd fds[2];
    nfds_t count = 0;
    if (out_open) fds[count++] = {out_fd, POLLIN, 0};
    if (err_open) fds[count++] = {err_fd, POLLIN, 0};
    int ready = poll(fds, count, static_cast<int>(remaining));
    if (ready < 0) {
      if (errno == EINTR) continue;
      result.launch_error = std::string("poll failed: ") + std::strerror(errno);
      KillKorvel(pid);
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      bool is_out = fds[i].fd == out_fd;
      bool still_open = Drain(fds[i].fd, is_out ? result.stdout_text : result.stderr_text);
      if (!still_open) (is_out ? out_open : err_open) = false;
      if (is_out) sender.Look(result.stdout_text);
    }
  }
  // Whatever was written before a kill is still worth showing.
  if (out_open) Drain(out_fd, result.stdout_text);
  if (err_open) Drain(err_fd, result.stderr_text);
  close(out_fd);
  close(err_fd);
}

// Waits for korvel to end and records how it ended. korvel may close its streams and still run: the deadline holds
// for the wait too.
void AwaitEnding(pid_t pid, std::chrono::steady_clock::time_point deadline, RunResult& result) {
  int status = 0;
  while (true) {
    pid_t waited = waitpid(pid, &status, result.timed_out ? 0 : WNOHANG);
    if (waited == pid) break;
    if (waited < 0 && errno != EINTR) break;
    if (waited == 0 && std::chrono::steady_clock::now() >= deadline) {
      result.timed_out = true;
      KillKorvel(pid);
      continue;
    }
    if (waited == 0) usleep(10000);
  }
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.term_signal = WTERMSIG(status);
  }
}

// Starts korvel in case_dir with stdin from /dev/null, collects both output
// streams until it ends, and kills its process group after the timeout. With an output file, korvel's standard
// output goes there instead (a device such as /dev/full that refuses what is written) and nothing of it is collected.
RunResult RunKorvel(const std::string& korvel, const std::vector<std::string>& arguments, const fs::path& case_dir,
                    int timeout_seconds, const std::optional<std::string>& output_file,
                    const std::optional<SignalPlan>& signal_plan, const std::optional<unsigned long>& memory_limit_kb) {
  RunResult result;
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    result.launch_error = std::string("pipe failed: ") + std::strerror(errno);
    return result;
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(korvel.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string dir = case_dir.string();

  pid_t pid = fork();
  if (pid < 0) {
    result.launch_error = std::string("fork failed: ") + std::strerror(errno);
    return result;
  }
  if (pid == 0) BecomeKorvel(korvel, argv, dir, output_file, signal_plan, memory_limit_kb, out_pipe, err_pipe);
  setpgid(pid, pid);  // also from the parent, so the group exists before any kill
  close(out_pipe[1]);
  close(err_pipe[1]);
  fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
  fcntl(err_pipe[0], F_SETFL, O_NONBLOCK);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  CollectOutput(pid, out_pipe[0], err_pipe[0], deadline, signal_plan, result);
  AwaitEnding(pid, deadline, result);
  return result;
}

// The files under files/, as paths relative to it.
std::vector<fs::path> ExpectedFiles(const fs::path& case_dir) {
  std::vector<fs::path> files;
  fs::path root = case_dir / "files";
  std::error_code error;
  if (!fs::is_directory(root, error)) return files;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), root, error));
  }
  return files;
}

// The files listed in absent_files, which the run must not leave in the case folder.
std::vector<fs::path> AbsentFiles(const fs::path& case_dir) {
  std::vector<fs::path> files;
  if (std::optional<std::string> listed = ReadFile(case_dir / "absent_files")) {
    for (const std::string& name : SplitWords(*listed)) files.push_back(name);
  }
  return files;
}

// The names listed in named_pipes, made as named pipes (FIFOs) in the case folder for the run: git keeps no such file.
std::vector<fs::path> NamedPipes(const fs::path& case_dir) {
  std::vector<fs::path> pipes;
  if (std::optional<std::string> listed = ReadFile(case_dir / "named_pipes")) {
    for (const std::string& name : SplitWords(*listed)) pipes.push_back(name);
  }
  return pipes;
}

bool MakeNamedPipes(const fs::path& case_dir, const std::vector<fs::path>& pipes) {
  for (const fs::path& pipe : pipes) {
    if (mkfifo((case_dir / pipe).c_str(), 0600) != 0) {
      std::cerr << "korvel_case_runner: cannot make the named pipe " << (case_dir / pipe) << ": "
                << std::strerror(errno) << "\n";
      return false;
    }
  }
  return true;
}

void RemoveProducedFiles(const fs::path& case_dir, const std::vector<fs::path>& files) {
  for (const fs::path& file : files) {
    std::error_code error;
    fs::remove(case_dir / file, error);
  }
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Shows the first line where two texts differ.
std::string DescribeDifference(const std::string& expected, const std::string& actual) {
  std::vector<std::string> expected_lines = SplitLines(expected);
  std::vector<std::string> actual_lines = SplitLines(actual);
  size_t common = std::min(expected_lines.size(), actual_lines.size());
  for (size_t i = 0; i < common; ++i) {
    if (expected_lines[i] != actual_lines[i]) {
      return "first difference at line " + std::to_string(i + 1) + ":\n      expected: " + Quote(expected_lines[i]) +
             "\n      actual:   " + Quote(actual_lines[i]);
    }
  }
  if (expected_lines.size() != actual_lines.size()) {
    return "expected " + std::to_string(expected_lines.size()) + " lines, found " +
           std::to_string(actual_lines.size()) + " (first " + std::to_string(common) + " agree)";
  }
  return "line endings or trailing characters differ (" + std::to_string(expected.size()) + " bytes expected, " +
         std::to_string(actual.size()) + " found)";
}

void PrintNumbered(const std::string& title, const std::string& text) {
  std::vector<std::string> lines = SplitLines(text);
  std::cout << "---- " << title << " (" << lines.size() << " lines) ----\n";
  for (size_t i = 0; i < lines.size(); ++i) {
    std::cout.width(5);
    std::cout << (i + 1) << " | " << lines[i] << "\n";
  }
  std::cout << "---- end of " << title << " ----\n";
}

// How korvel is to end: with an exit status, or killed by a signal.
struct Ending {
  bool by_signal = false;
  int value = 0;
  std::string Describe() const {
    return by_signal ? "the signal " + std::string(strsignal(value)) : "exit status " + std::to_string(value);
  }
};

// A whole number, or the name of a signal (TERM or SIGTERM) that is to end korvel.
std::optional<Ending> ParseStatus(const std::string& text) {
  std::vector<std::string> words = SplitWords(text);
  if (words.size() != 1) return std::nullopt;
  if (std::optional<int> signal_number = SignalNumber(words[0])) return Ending{true, *signal_number};
  char* end = nullptr;
  long value = std::strtol(words[0].c_str(), &end, 10);
  if (end == words[0].c_str() || *end != '\0') return std::nullopt;
  return Ending{false, static_cast<int>(value & 0xff)};  // -1 as written in code is 255 as seen by the shell
}

// "<signal> <count> <text>": the text is the rest of the line after the count, blanks inside it kept.
std::optional<SignalPlan> ParseSignalPlan(const std::string& text) {
  std::istringstream line(SplitLines(text).empty() ? std::string() : SplitLines(text)[0]);
  std::string name;
  SignalPlan plan;
  if (!(line >> name >> plan.count) || plan.count < 1) return std::nullopt;
  std::optional<int> number = SignalNumber(name);
  if (!number) return std::nullopt;
  plan.number = *number;
  std::getline(line >> std::ws, plan.text);
  if (plan.text.empty()) return std::nullopt;
  return plan;
}

// Expected lines must appear in the text in order; the earliest match is taken each time. A line not found is
// described as a line of the pattern file named.
void CheckLinesInOrder(const std::vector<LinePattern>& expected, const std::string& text, const std::string& file_name,
                       std::vector<std::string>& problems) {
  const std::vector<std::string> output = SplitLines(text);
  size_t position = 0;
  int last_matched_output_line = 0;  // 1-based, 0 = none yet
  const LinePattern* last_matched_pattern = nullptr;
  for (const LinePattern& pattern : expected) {
    size_t found = position;
    while (found < output.size() && !pattern.Matches(output[found])) ++found;
    if (found == output.size()) {
      std::string report = file_name + " line " + std::to_string(pattern.source_line) +
                           " not found: " + Quote(pattern.Describe()) + "\n    searched ";
      if (last_matched_pattern) {
        report += "after output line " + std::to_string(last_matched_output_line) + " " +
                  Quote(output[last_matched_output_line - 1]) + ", matched by " + file_name + " line " +
                  std::to_string(last_matched_pattern->source_line);
      } else {
        report += "from the start of the output";
      }
      // An earlier occurrence usually means the expected order is wrong.
      for (size_t i = 0; i < position; ++i) {
        if (pattern.Matches(output[i])) {
          report += "\n    (it does occur earlier, at output line " + std::to_string(i + 1) + ")";
          break;
        }
      }
      problems.push_back(report);
      return;
    }
    position = found + 1;
    last_matched_output_line = static_cast<int>(found + 1);
    last_matched_pattern = &pattern;
  }
}

// A whole number of seconds from 1 to the default timeout.
std::optional<int> ParseSeconds(const std::string& text) {
  std::vector<std::string> words = SplitWords(text);
  if (words.size() != 1) return std::nullopt;
  char* end = nullptr;
  long value = std::strtol(words[0].c_str(), &end, 10);
  if (end == words[0].c_str() || *end != '\0' || value < 1 || value > kDefaultTimeoutSeconds) return std::nullopt;
  return static_cast<int>(value);
}

// The text as one word for /bin/sh, whatever characters it holds.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs awk on the check program, after the library programs it shares with other cases, with the text as its
// input; true when awk exits 0. What awk printed goes to verdict either way.
bool RunCheck(const std::vector<fs::path>& libraries, const fs::path& program, const std::string& text,
              std::string& verdict) {
  char input_path[] = "/tmp/korvel_case_check_XXXXXX";
  int input_fd = mkstemp(input_path);
  if (input_fd < 0) {
    verdict = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return false;
  }
  bool written = write(input_fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(input_fd);
  bool passed = false;
  if (!written) {
    verdict = "cannot write the temporary file";
  } else {
    std::string command = "awk";
    for (const fs::path& library : libraries) command += " -f " + ShellQuote(library.string());
    command += " -f " + ShellQuote(program.string()) + " " + ShellQuote(input_path) + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      std::size_t count;
      while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0) verdict.append(buffer, count);
      int status = pclose(pipe);
      passed = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
      verdict = "cannot start awk";
    }
  }
  unlink(input_path);
  while (!verdict.empty() && verdict.back() == '\n') verdict.pop_back();
  return passed;
}

// What a case folder asks of its run: korvel's arguments, how korvel is to end and what it must leave behind.
struct Case {
  std::vector<std::string> arguments;
  // The arguments as `command` writes them, escapes and all, for the verdict.
  std::string command_line;
  Ending expected_ending;
  std::optional<SignalPlan> signal_plan;
  int timeout_seconds = kDefaultTimeoutSeconds;
  std::vector<LinePattern> expected;
  std::vector<LinePattern> absent;
  std::vector<LinePattern> expected_error;
  std::vector<fs::path> files;
  std::vector<fs::path> absent_files;
  std::vector<fs::path> named_pipes;
  std::optional<std::string> output_file;
  // The output file is a file of the case folder, read back as korvel's standard output.
  bool output_file_read_back = false;
  // In KiB, as "ulimit -v" takes it.
  std::optional<unsigned long> memory_limit_kb;
};

// A file of the case that korvel must leave as it is, with what it held before the run.
struct KeptFile {
  std::string name;
  std::string before;
};

// Says which file of the case cannot be used and why; the case then ends as a usage error.
bool Refuse(const fs::path& file, const std::string& complaint) {
  std::cerr << "korvel_case_runner: " << file << complaint << "\n";
  return false;
}

bool ReadExpectedEnding(const fs::path& case_dir, Ending& ending) {
  std::optional<std::string> status_text = ReadFile(case_dir / "status");
  if (!status_text) return true;
  std::optional<Ending> parsed = ParseStatus(*status_text);
  if (!parsed) return Refuse(case_dir / "status", " must hold one integer or a signal's name");
  ending = *parsed;
  return true;
}

bool ReadSignalPlan(const fs::path& case_dir, std::optional<SignalPlan>& signal_plan) {
  std::optional<std::string> signal_text = ReadFile(case_dir / "signal");
  if (!signal_text) return true;
  signal_plan = ParseSignalPlan(*signal_text);
  if (!signal_plan)
    return Refuse(case_dir / "signal", " must hold a signal (TERM, INT or HUP), a count from 1 and the text of a line");
  return true;
}

// A case whose korvel must end quickly, such as one that would otherwise read without end, says how quickly.
bool ReadTimeout(const fs::path& case_dir, int& timeout_seconds) {
  std::optional<std::string> timeout_text = ReadFile(case_dir / "timeout");
  if (!timeout_text) return true;
  std::optional<int> parsed = ParseSeconds(*timeout_text);
  if (!parsed)
    return Refuse(case_dir / "timeout",
                  " must hold one number of seconds from 1 to " + std::to_string(kDefaultTimeoutSeconds));
  timeout_seconds = *parsed;
  return true;
}

// A case of a run that is to run out of memory says how much address space korvel may have.
bool ReadMemoryLimit(const fs::path& case_dir, std::optional<unsigned long>& memory_limit_kb) {
  std::optional<std::string> limit_text = ReadFile(case_dir / "memory_limit");
  if (!limit_text) return true;
  std::vector<std::string> words = SplitWords(*limit_text);
  char* end = nullptr;
  const unsigned long value = words.size() == 1 ? std::strtoul(words[0].c_str(), &end, 10) : 0;
  if (words.size() != 1 || end == words[0].c_str() || *end != '\0' || value == 0 || words[0][0] == '-')
    return Refuse(case_dir / "memory_limit", " must hold one whole number of KiB above 0");
  memory_limit_kb = value;
  return true;
}

bool ReadOutputFile(const fs::path& case_dir, std::optional<std::string>& output_file, bool& read_back) {
  std::optional<std::string> output_text = ReadFile(case_dir / "standard_output");
  if (!output_text) return true;
  std::vector<std::string> words = SplitWords(*output_text);
  if (words.size() != 1) return Refuse(case_dir / "standard_output", " must hold one file name");
  // A relative name is a file of the case folder, whose text is then checked as standard output.
  read_back = fs::path(words[0]).is_relative();
  output_file = read_back ? (case_dir / words[0]).string() : words[0];
  return true;
}

// Reads the case's files; nothing when one of them cannot be used, after saying why.
std::optional<Case> ReadCase(const fs::path& case_dir) {
  Case run_case;
  std::optional<std::string> command_text = ReadFile(case_dir / "command");
  if (!command_text) {
    std::cerr << "korvel_case_runner: no readable file " << (case_dir / "command") << "\n";
    return std::nullopt;
  }
  std::vector<std::string> command_lines = SplitLines(*command_text);
  run_case.command_line = command_lines.empty() ? std::string() : command_lines[0];
  for (const std::string& word : SplitWords(run_case.command_line)) run_case.arguments.push_back(DecodeArgument(word));
  if (!ReadExpectedEnding(case_dir, run_case.expected_ending) || !ReadSignalPlan(case_dir, run_case.signal_plan) ||
      !ReadTimeout(case_dir, run_case.timeout_seconds))
    return std::nullopt;
  run_case.expected = ReadPatterns(case_dir / "expected");
  run_case.absent = ReadPatterns(case_dir / "expected_absent");
  run_case.expected_error = ReadPatterns(case_dir / "expected_error");
  run_case.files = ExpectedFiles(case_dir);
  run_case.absent_files = AbsentFiles(case_dir);
  run_case.named_pipes = NamedPipes(case_dir);
  if (!ReadOutputFile(case_dir, run_case.output_file, run_case.output_file_read_back) ||
      !ReadMemoryLimit(case_dir, run_case.memory_limit_kb))
    return std::nullopt;
  return run_case;
}

// The files listed in unchanged, as they are before the run.
bool ReadKeptFiles(const fs::path& case_dir, std::vector<KeptFile>& kept) {
  std::optional<std::string> listed = ReadFile(case_dir / "unchanged");
  if (!listed) return true;
  for (const std::string& name : SplitWords(*listed)) {
    std::optional<std::string> content = ReadFile(case_dir / name);
    if (!content) return Refuse(case_dir / name, ", listed in unchanged, cannot be read");
    kept.push_back({name, *content});
  }
  return true;
}

// Whether korvel ran to its end, and ended as the case expects.
void CheckEnding(const RunResult& run, const Case& run_case, std::vector<std::string>& problems) {
  if (!run.launch_error.empty()) problems.push_back("korvel could not be run: " + run.launch_error);
  if (run.timed_out) problems.push_back("korvel was killed after " + std::to_string(run_case.timeout_seconds) + " s");
  if (run.timed_out || !run.launch_error.empty()) return;
  const Ending ending{!run.exited, run.exited ? run.exit_status : run.term_signal};
  const Ending& expected = run_case.expected_ending;
  if (ending.by_signal != expected.by_signal || ending.value != expected.value)
    problems.push_back("korvel ended with " + ending.Describe() + "; expected " + expected.Describe());
}

// Each pattern of expected_absent is reported at its first output line.
void CheckAbsentLines(const std::vector<LinePattern>& absent, const std::string& text,
                      std::vector<std::string>& problems) {
  const std::vector<std::string> output = SplitLines(text);
  for (const LinePattern& pattern : absent) {
    for (size_t i = 0; i < output.size(); ++i) {
      if (pattern.Matches(output[i])) {
        problems.push_back("line that must be absent (expected_absent line " + std::to_string(pattern.source_line) +
                           ") " + Quote(pattern.Describe()) + " found at output line " + std::to_string(i + 1) + ": " +
                           Quote(output[i]));
        break;
      }
    }
  }
}

void CheckProducedFiles(const fs::path& case_dir, const std::vector<fs::path>& files,
                        std::vector<std::string>& problems) {
  for (const fs::path& file : files) {
    std::optional<std::string> wanted = ReadFile(case_dir / "files" / file);
    std::optional<std::string> produced = ReadFile(case_dir / file);
    if (!produced) {
      problems.push_back("file " + Quote(file.string()) + " was not produced");
    } else if (!wanted) {
      problems.push_back("cannot read expected file " + Quote(("files" / file).string()));
    } else if (*wanted != *produced) {
      problems.push_back("file " + Quote(file.string()) + " differs from files/" + file.string() + ": " +
                         DescribeDifference(*wanted, *produced));
    }
  }
}

// Each file that must be absent and is there is reported, and removed so that the case runs again as written.
void CheckAbsentFiles(const fs::path& case_dir, const std::vector<fs::path>& files,
                      std::vector<std::string>& problems) {
  for (const fs::path& file : files) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(case_dir / file, error))) continue;
    problems.push_back("file " + Quote(file.string()) + ", listed in absent_files, was left by the run");
  }
  RemoveProducedFiles(case_dir, files);
}

void CheckKeptFiles(const fs::path& case_dir, const std::vector<KeptFile>& kept, std::vector<std::string>& problems) {
  for (const auto& [name, before] : kept) {
    std::optional<std::string> after = ReadFile(case_dir / name);
    if (after && *after == before) continue;
    problems.push_back("file " + Quote(name) + " was changed by the run: " +
                       (after ? DescribeDifference(before, *after) : std::string("it cannot be read any more")));
    // Put back, so that the case runs again as it is written.
    std::ofstream(case_dir / name, std::ios::binary | std::ios::trunc) << before;
  }
}

// A statistical check that fixed lines cannot express: an awk program reads standard output and passes or fails.
// Its awk_library file names, one a line and relative to the case, programs of functions and rules that it
// shares with other cases; awk reads them first.
void CheckWithAwk(const fs::path& case_dir, const std::string& text, std::vector<std::string>& problems) {
  if (!fs::exists(case_dir / "check.awk")) return;
  std::vector<fs::path> libraries;
  if (std::optional<std::string> listed = ReadFile(case_dir / "awk_library")) {
    for (const std::string& name : SplitWords(*listed)) libraries.push_back(case_dir / name);
  }
  std::string verdict;
  if (!RunCheck(libraries, case_dir / "check.awk", text, verdict)) problems.push_back("check.awk failed: " + verdict);
}

// Prints the case's verdict; on failure with everything korvel wrote. Returns the runner's exit status.
int Report(const std::string& korvel, const fs::path& case_dir, const Case& run_case, const RunResult& run,
           const std::vector<std::string>& problems) {
  std::string command_shown = "korvel";
  for (const std::string& word : SplitWords(run_case.command_line)) command_shown += " " + word;
  if (problems.empty()) {
    std::cout << "PASS " << case_dir.string() << ": " << command_shown << " (" << run_case.expected.size()
              << " expected lines, " << run_case.absent.size() << " absent lines, " << run_case.files.size()
              << " files)\n";
    return 0;
  }

  std::cout << "FAIL " << case_dir.string() << "\n";
  std::cout << "command: " << command_shown << " (in the case folder, stdin from /dev/null)\n";
  std::cout << "korvel: " << korvel << "\n";
  for (const std::string& problem : problems) std::cout << "  * " << problem << "\n";
  if (run.exited)
    std::cout << "exit status: " << run.exit_status << "\n";
  else if (run.term_signal != 0)
    std::cout << "terminated by signal: " << run.term_signal << "\n";
  PrintNumbered("standard output", run.stdout_text);
  PrintNumbered("standard error", run.stderr_text);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <path-to-korvel> <case-dir>\n";
    return kUsageError;
  }
  std::error_code error;
  const std::string korvel = fs::absolute(argv[1], error).string();
  const fs::path case_dir = fs::absolute(argv[2], error);
  const std::optional<Case> run_case = ReadCase(case_dir);
  if (!run_case) return kUsageError;
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer maps terabytes of shadow memory for itself: a sanitized korvel cannot start under a limit
  // of its address space, and the runner is built with the korvel it runs.
  if (run_case->memory_limit_kb) {
    std::cout << "SKIP " << case_dir.string() << ": a sanitized korvel cannot run under a memory_limit\n";
    return kSkipped;
  }
#endif

  RemoveProducedFiles(case_dir, run_case->files);
  RemoveProducedFiles(case_dir, run_case->absent_files);
  RemoveProducedFiles(case_dir, run_case->named_pipes);
  std::vector<KeptFile> kept;
  if (!ReadKeptFiles(case_dir, kept) || !MakeNamedPipes(case_dir, run_case->named_pipes)) return kUsageError;

  // Made afresh, so that korvel writes into an empty file, as a shell's ">" leaves it.
  if (run_case->output_file_read_back) std::ofstream(*run_case->output_file, std::ios::binary | std::ios::trunc);
  RunResult run = RunKorvel(korvel, run_case->arguments, case_dir, run_case->timeout_seconds, run_case->output_file,
                            run_case->signal_plan, run_case->memory_limit_kb);
  if (run_case->output_file_read_back) {
    run.stdout_text = ReadFile(*run_case->output_file).value_or("");
    fs::remove(*run_case->output_file, error);
  }

  std::vector<std::string> problems;
  CheckEnding(run, *run_case, problems);
  CheckLinesInOrder(run_case->expected, run.stdout_text, "expected", problems);
  CheckLinesInOrder(run_case->expected_error, run.stderr_text, "expected_error", problems);
  CheckAbsentLines(run_case->absent, run.stdout_text, problems);
  CheckProducedFiles(case_dir, run_case->files, problems);
  RemoveProducedFiles(case_dir, run_case->files);
  CheckAbsentFiles(case_dir, run_case->absent_files, problems);
  RemoveProducedFiles(case_dir, run_case->named_pipes);
  CheckKeptFiles(case_dir, kept, problems);
  CheckWithAwk(case_dir, run.stdout_text, problems);
  return Report(korvel, case_dir, *run_case, run, problems);
}
