// What the benchmarks share in measuring: work run in a child process of its own, times that other work on the
// machine cannot shorten, the processor to measure on, the model thread that korvel runs a model on, and korvel
// loaded and set to a run mode without running it.
//
// The automatic-differentiation library copies the value of every live adouble of the process onto each new tape,
// and sizes its sweeps by the most adoubles ever alive, so a model loaded before would be paid for by whatever is
// measured after it: each measurement runs in a process of its own.
#ifndef KORVEL_BENCH_MEASURE_H_
#define KORVEL_BENCH_MEASURE_H_

#include <sched.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Model/Model.h"

namespace korvel {
namespace bench {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start);

// The median of the times of work in microseconds, run until seconds have passed and at least runs times, after
// warm_up untimed runs: other work on the machine lengthens some runs, never shortens one.
double MedianMicroseconds(const std::function<void()>& work, int runs = 20, double seconds = 1.0, int warm_up = 3);

// The shortest times of each of works in microseconds, run in turn until seconds have passed and at least runs
// times each, after warm_up untimed runs of each: the machine's other work lengthens runs and never shortens one, and
// taking turns exposes all of them to it alike.
std::vector<double> ShortestMicrosecondsInTurn(const std::vector<std::function<void()>>& works, int runs = 20,
                                               double seconds = 1.0, int warm_up = 3);

// Runs work in a child process, its standard output and standard error discarded, and reads back the numbers it
// returns; empty when the child failed.
std::vector<double> InChild(const std::function<std::vector<double>()>& work);

// Runs work on a thread of its own and waits for it to end, as korvel runs a model on its model thread.
void OnModelThread(const std::function<void()>& work);

// Keeps the calling thread, and the threads and children it starts, on the processor where a calibration runs
// fastest, while it lives: the processors of a shared machine differ in speed for minutes at a time (one whose twin
// on the host runs other work), and figures compared across children are only fair on one processor.
class FastestProcessor {
 public:
  // calibration: the microseconds of some work, measured in a child process on each processor in turn.
  explicit FastestProcessor(const std::function<double()>& calibration);
  // Lets the thread run anywhere it could before.
  ~FastestProcessor();
  FastestProcessor(const FastestProcessor&) = delete;
  FastestProcessor& operator=(const FastestProcessor&) = delete;

  // The processor chosen (-1 when none could be), the processors tried, and the calibration's microseconds on the
  // chosen one and on the slowest.
  int processor() const { return processor_; }
  int processors() const { return processors_; }
  double fastest_microseconds() const { return fastest_; }
  double slowest_microseconds() const { return slowest_; }

 private:
  cpu_set_t allowed_;
  bool pinned_ = false;
  int processor_ = -1;
  int processors_ = 0;
  double fastest_ = 0.0;
  double slowest_ = 0.0;
};

// The minor page faults of the calling thread so far.
double ThreadPageFaults();

// What the process pays for some work, as a user waits for it: the processor time of all its threads, the pages it
// faults in (each first touch of a page costs the kernel's time, which an instruction count does not see), its
// peak resident memory, and the instructions it retires where the machine has a counter for them.
struct ProcessCost {
  double cpu_seconds = 0.0;
  double page_faults = 0.0;
  // The process's peak over its whole life, that of the parent it was forked from included.
  double peak_rss_mb = 0.0;
  // Negative where no counter could be opened (a virtual machine often has none).
  double instructions = -1.0;
};

// Measures the process from its making to Stop: threads started meanwhile are counted.
class ProcessCostMeter {
 public:
  ProcessCostMeter();
  ~ProcessCostMeter();
  ProcessCostMeter(const ProcessCostMeter&) = delete;
  ProcessCostMeter& operator=(const ProcessCostMeter&) = delete;

  ProcessCost Stop();

 private:
  double cpu_start_ = 0.0;
  double faults_start_ = 0.0;
  int counter_ = -1;
};

// Loads the configuration into korvel, to be validated and built by the model's Start.
void LoadKorvel(const std::string& path);

// Runs the loaded configuration once as a basic run (validated, built, one iteration), with no report ever waiting
// for a report thread; then sets run_mode, that of the model runs that follow (those of a search or a chain go
// unchecked).
void StartKorvel(RunMode::Type run_mode);

// The run mode that a run sets, set on its own: a basic run's model runs are checked, a search's are not.
class RunModeAccess : public Model {
 public:
  static void Set(RunMode::Type run_mode) { (*Model::Instance()).*(&RunModeAccess::run_mode_) = run_mode; }
};

}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_MEASURE_H_
