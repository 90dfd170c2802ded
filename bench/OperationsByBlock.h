// What one evaluation of the 44-estimate model records and costs, block by block, beside the hand-written model of
// the same objective.
#ifndef KORVEL_BENCH_OPERATIONSBYBLOCK_H_
#define KORVEL_BENCH_OPERATIONSBYBLOCK_H_

namespace korvel {
namespace bench {

// The operations of each tape by block (the population, each kind of observation, penalties and priors), per
// observed value for the observations, and the costs of one evaluation from a kept tape (a value + gradient, the
// chain's value) against the hand-written model's; each measurement in a process of its own. Printed to standard
// output.
void PrintOperationsByBlock();

}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_OPERATIONSBYBLOCK_H_
