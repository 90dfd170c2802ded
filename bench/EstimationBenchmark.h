// The estimation benchmarks, run before the iteration benchmarks and each in a process of its own.
#ifndef KORVEL_BENCH_ESTIMATIONBENCHMARK_H_
#define KORVEL_BENCH_ESTIMATIONBENCHMARK_H_

namespace korvel {
namespace bench {

// One objective plus gradient through korvel and through the same model written by hand, with both tapes'
// statistics, then whole estimations of the example and of the three models of bench/models from their starts, each
// with the processor time, page faults and peak memory that a user waits for beside its instructions; printed to
// standard output.
void RunEstimationBenchmarks();

}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_ESTIMATIONBENCHMARK_H_
