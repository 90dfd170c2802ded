/*
 * Shared measuring helpers for the benchmarks: timing loops that keep a median or the shortest
 * time of each work, and a fork-and-pipe runner that sends a child's doubles back to the parent.
 * It also provides a processor chooser that calls that runner once per processor while pinned to
 * it, cost meters built on rusage, the process CPU clock and a perf instruction counter, and the
 * two steps that load korvel and then start it. FastestProcessor depends on InChild because a
 * forked child inherits the parent's affinity. ProcessCostMeter measures from its construction to
 * Stop.
 */
#include "Measure.h"

#include <fcntl.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <thread>

#include "ConfigurationLoader/Loader.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Reports/Manager.h"

namespace korvel {
namespace bench {

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The loop stops only once both the minimum run count and the minimum time are met. nth_element
// takes the upper middle for even counts; for example, 20 times yield the 11th smallest.
double MedianMicroseconds(const std::function<void()>& work, int runs, double seconds, int warm_up) {
  for (int i = 0; i < warm_up; ++i) work();
  const Clock::time_point start = Clock::now();
  std::vector<double> times;
  while (static_cast<int>(times.size()) < runs || SecondsSince(start) < seconds) {
    const Clock::time_point run_start = Clock::now();
    work();
    times.push_back(SecondsSince(run_start) * 1e6);
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

std::vector<double> ShortestMicrosecondsInTurn(const std::vector<std::function<void()>>& works, int runs,
                                               double seconds, int warm_up) {
  for (int i = 0; i < warm_up; ++i) {
    for (const std::function<void()>& work : works) work();
  }
  std::vector<double> shortest(works.size(), 0.0);
  const Clock::time_point start = Clock::now();
  // Each round runs every work once in order, so they meet the machine's load alike. The minimum
  // starts from the first round's time.
  for (int run = 0; run < runs || SecondsSince(start) < seconds; ++run) {
    for (std::size_t i = 0; i < works.size(); ++i) {
      const Clock::time_point run_start = Clock::now();
      works[i]();
      const double time = SecondsSince(run_start) * 1e6;
      shortest[i] = run == 0 ? time : std::min(shortest[i], time);
    }
  }
  return shortest;
}

std::vector<double> InChild(const std::function<std::vector<double>()>& work) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  // Both flushes happen before fork so that buffered output is not written by both processes.
  std::cout.flush();
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const int discard = open("/dev/null", O_WRONLY);
    // Output is discarded so the child's logging does not mix with the parent's report.
    dup2(discard, 1);
    dup2(discard, 2);
    const std::vector<double> figures = work();
    const char* bytes = reinterpret_cast<const char*>(figures.data());
    std::size_t left = figures.size() * sizeof(double);
    // The loop continues after partial writes. A failed write exits with 1, which makes the parent
    // return empty.
    while (left > 0) {
      const ssize_t written = write(channel[1], bytes, left);
      if (written <= 0) _exit(1);
      bytes += written;
      left -= static_cast<std::size_t>(written);
    }
    close(channel[1]);
    // _exit skips static destructors and atexit handlers, so the child's copies of korvel's
    // singletons are never torn down.
    _exit(0);
  }
  // Closing the parent's write end lets read return 0 once the child closes its end. Without it,
  // the loop below would block forever.
  close(channel[1]);
  std::string bytes;
  char buffer[4096];
  for (ssize_t read_bytes; (read_bytes = read(channel[0], buffer, sizeof(buffer))) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(read_bytes));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that returns an empty vector is indistinguishable from one that failed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.empty()) return {};
  // Trailing bytes short of a whole double are dropped by the integer division.
  std::vector<double> figures(bytes.size() / sizeof(double));
  std::copy(bytes.begin(), bytes.begin() + figures.size() * sizeof(double), reinterpret_cast<char*>(figures.data()));
  return figures;
}

FastestProcessor::FastestProcessor(const std::function<double()>& calibration) {
  CPU_ZERO(&allowed_);
  // If the allowed set cannot be read, nothing is pinned and processor_ stays -1.
  if (sched_getaffinity(0, sizeof(allowed_), &allowed_) != 0) return;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed_)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    // pinned_ records that the affinity was changed, so both the fallback and the destructor
    // restore the original set.
    if (sched_setaffinity(0, sizeof(one), &one) != 0) continue;
    pinned_ = true;
    // The child inherits the processor.
    const std::vector<double> time = InChild([&] { return std::vector<double>{calibration()}; });
    if (time.size() != 1) continue;
    ++processors_;
    if (processor_ < 0 || time[0] < fastest_) {
      processor_ = cpu;
      fastest_ = time[0];
    }
    // slowest_ starts at 0, which is below any measured time.
    slowest_ = std::max(slowest_, time[0]);
  }
  cpu_set_t chosen;
  CPU_ZERO(&chosen);
  if (processor_ >= 0) CPU_SET(processor_, &chosen);
  // When no calibration succeeded or the final pin fails, the thread gets back its original set
  // and processor() reports -1.
  if (processor_ < 0 || sched_setaffinity(0, sizeof(chosen), &chosen) != 0) {
    processor_ = -1;
    if (pinned_) sched_setaffinity(0, sizeof(allowed_), &allowed_);
    pinned_ = false;
  }
}

FastestProcessor::~FastestProcessor() {
  if (pinned_) sched_setaffinity(0, sizeof(allowed_), &allowed_);
}

void OnModelThread(const std::function<void()>& work) {
  std::thread model_thread(work);
  model_thread.join();
}

double ThreadPageFaults() {
  rusage usage = {};
  // RUSAGE_THREAD is Linux-specific and covers only the calling thread, so the work must run on
  // it.
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_minflt);
}

namespace {
double ProcessCpuSeconds() {
  timespec now = {};
  // This clock sums the CPU time of all the process's threads.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
double ProcessPageFaults() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}
}  // namespace

ProcessCostMeter::ProcessCostMeter() {
  perf_event_attr attributes;
  std::memset(&attributes, 0, sizeof(attributes));
  attributes.type = PERF_TYPE_HARDWARE;
  attributes.size = sizeof(attributes);
  attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
  // The counter is opened disabled, then reset and enabled, so it counts from here. Counting
  // excludes kernel and hypervisor work, and pid 0 with cpu -1 follows this process on any
  // processor.
  attributes.disabled = 1;
  attributes.exclude_kernel = 1;
  attributes.exclude_hv = 1;
  // Threads started later, as the model thread, count too.
  attributes.inherit = 1;
  // The call goes through syscall because the C library offers no wrapper. If it fails, counter_
  // stays negative and instructions stays -1.
  counter_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
  if (counter_ >= 0) {
    ioctl(counter_, PERF_EVENT_IOC_RESET, 0);
    ioctl(counter_, PERF_EVENT_IOC_ENABLE, 0);
  }
  faults_start_ = ProcessPageFaults();
  cpu_start_ = ProcessCpuSeconds();
}

ProcessCostMeter::~ProcessCostMeter() {
  if (counter_ >= 0) close(counter_);
}

ProcessCost ProcessCostMeter::Stop() {
  ProcessCost cost;
  cost.cpu_seconds = ProcessCpuSeconds() - cpu_start_;
  cost.page_faults = ProcessPageFaults() - faults_start_;
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
  cost.peak_rss_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (counter_ >= 0) {
    ioctl(counter_, PERF_EVENT_IOC_DISABLE, 0);
    std::uint64_t count = 0;
    // With no read_format flags set, the read returns one 64-bit count.
    if (read(counter_, &count, sizeof(count)) == static_cast<ssize_t>(sizeof(count)))
      cost.instructions = static_cast<double>(count);
  }
  return cost;
}

void LoadKorvel(const std::string& path) {
  // The path is set in the global configuration before the loader runs, in the same order
  // KorvelFullIteration uses.
  GlobalConfiguration::Instance()->set_global_value("config_file", path);
  configuration::Loader loader;
  loader.LoadConfigFile("");
}

void StartKorvel(RunMode::Type run_mode) {
  // No report thread writes anything here, so nothing may wait for one.
  reports::Manager::Instance().StopFlushing();
  // Start always runs as kBasic. The requested mode is set only afterwards, so this first run is
  // checked whatever run_mode is given.
  Model::Instance()->Start(RunMode::kBasic);
  RunModeAccess::Set(run_mode);
}

}  // namespace bench
}  // namespace korvel
