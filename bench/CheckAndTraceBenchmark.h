// What the runs pay for what they write and check beside the model: the finite-values check of a reported run and
// the estimation's trace; run before the iteration benchmarks, each measurement in a process of its own.
#ifndef KORVEL_BENCH_CHECKANDTRACEBENCHMARK_H_
#define KORVEL_BENCH_CHECKANDTRACEBENCHMARK_H_

namespace korvel {
namespace bench {

// -s 1000 of the example with the finite-values check against without it, and a fit of the example with its trace
// buffered against written line by line; printed to standard output.
void RunCheckAndTraceBenchmarks();

}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_CHECKANDTRACEBENCHMARK_H_
