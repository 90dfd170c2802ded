// How the validation of a model grows with its number of categories, run before the iteration benchmarks.
#ifndef KORVEL_BENCH_CATEGORYVALIDATIONBENCHMARK_H_
#define KORVEL_BENCH_CATEGORYVALIDATIONBENCHMARK_H_

namespace korvel {
namespace bench {

// Loads and validates models of 10,000 and 100,000 categories, each in a process of its own, and prints the CPU
// time of each step and how the validation's time grows with the categories; printed to standard output.
void RunCategoryValidationBenchmarks();

}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_CATEGORYVALIDATIONBENCHMARK_H_
