// What korvel's tapes cost and save, run before the iteration benchmarks, each measurement in a process of its own.
#ifndef KORVEL_BENCH_TAPEBENCHMARK_H_
#define KORVEL_BENCH_TAPEBENCHMARK_H_

namespace korvel {
namespace bench {

// A tape + gradient inside a search against the same in a tight loop; a value + gradient from the kept tape against
// a new tape + gradient, the chain's value from its tape against an untaped run, and whole fits with a kept tape
// against a tape per evaluation; the Hessian of the final check in tapes + gradients; a fit of the 44-estimate
// model against a hand-written one, and that model's tape block by block beside the hand-written one's. Printed to
// standard output.
void RunTapeBenchmarks();

}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_TAPEBENCHMARK_H_
