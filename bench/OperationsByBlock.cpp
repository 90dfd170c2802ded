// The tape of one evaluation of the 44-estimate model, korvel's beside the hand-written model's, counted block by
// block. A block's operations are what the tape loses when the configuration leaves that block out: the biomass
// index, the proportions at age, the catch penalty; with all of them left out, the tape splits into the estimates set
// and the model run (the population) and the objective's scoring (the priors, and what sums the objective). The
// hand-written model leaves out the same parts, its priors too. Then the costs of one evaluation from a kept tape:
// a value + gradient, as a search sweeps it, and the chain's value.
#include "OperationsByBlock.h"

#include <adolc/adouble.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AnnualStockModel.h"
#include "ConfigurationLoader/FileLine.h"
#include "ConfigurationLoader/Loader.h"
#include "Estimates/Estimate.h"
#include "Estimates/Manager.h"
#include "HandWritten.h"
#include "MCMC/ChainObjective.h"
#include "Measure.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "Minimisers/Children/ADOLC/TapeBuffers.h"
#include "Model/Model.h"
#include "ObjectiveFunction/ObjectiveFunction.h"

namespace korvel {
namespace bench {
namespace {

using configuration::FileLine;
using minimisers::adolc::KeptTape;
using minimisers::adolc::TapeBuffers;

const std::string kModelPath = KORVEL_BENCH_MODELS "/ages_20_years_40_categories_1.txt";

// The tags of the tapes counted here; korvel's own are 0 (a search's) and 1 (a chain's).
constexpr short kWholeTag = 4;
constexpr short kRunTag = 5;
constexpr short kScoringTag = 6;

// The parts of the objective that a recording leaves out.
struct Omitted {
  bool index = false;
  bool compositions = false;
  bool penalty = false;
  bool priors = false;
};

bool IsIndex(const std::string& type) {
  return type == "abundance" || type == "process_abundance" || type == "biomass" || type == "process_biomass";
}
bool IsComposition(const std::string& type) {
  return type == "proportions_at_age" || type == "process_proportions_at_age";
}

// The lines of the configuration file at path, without its comments, and without the observation blocks and the
// "penalty" lines of processes that omitted leaves out.
std::vector<FileLine> ConfigurationLines(const std::string& path, const Omitted& omitted) {
  std::vector<FileLine> lines;
  std::vector<FileLine> block;
  std::string block_type;
  std::string type;
  auto close_block = [&] {
    const bool left_out = block_type == "observation" &&
                          ((omitted.index && IsIndex(type)) || (omitted.compositions && IsComposition(type)));
    if (!left_out) lines.insert(lines.end(), block.begin(), block.end());
    block.clear();
    type.clear();
  };
  std::ifstream file(path);
  std::string text;
  for (unsigned number = 1; std::getline(file, text); ++number) {
    text = text.substr(0, text.find('#'));
    std::istringstream words(text);
    std::string keyword;
    if (!(words >> keyword)) continue;
    if (keyword[0] == '@') {
      close_block();
      block_type = keyword.substr(1);
    } else if (keyword == "type") {
      words >> type;
    } else if (keyword == "penalty" && omitted.penalty && block_type != "penalty") {
      continue;
    }
    block.push_back({path, number, text});
  }
  close_block();
  return lines;
}

void LoadKorvelLines(const std::vector<FileLine>& lines) {
  configuration::Loader loader;
  for (const FileLine& line : lines) loader.AddFileLine(line);
  loader.ParseFileLines();
}

// The operations of a tape that records nothing, which every tape holds besides its own.
double EmptyTape() {
  TapeBuffers tape(kWholeTag);
  tape.Start();
  tape.Finish();
  return static_cast<double>(tape.last_tape().operations);
}

// korvel's operations at the start values of the configuration less omitted (which leaves the priors in): the whole
// objective as a search records it; then the same split in two, the estimates set and the model run, and the
// objective's scoring; each without what every tape holds.
enum KorvelCount { kWhole, kRun, kScoring, kKorvelCounts };
std::vector<double> KorvelOperations(const Omitted& omitted) {
  LoadKorvelLines(ConfigurationLines(kModelPath, omitted));
  StartKorvel(RunMode::kEstimation);
  const double empty = EmptyTape();
  const std::vector<std::shared_ptr<Estimate>> estimates = estimates::Manager::Instance().GetEnabled();
  std::vector<double> start;
  for (const std::shared_ptr<Estimate>& estimate : estimates) start.push_back(estimate->GetValue().value());
  std::vector<adouble> x(start.size());
  double value = 0.0;

  minimisers::adolc::CallBack callback;
  TapeBuffers whole(kWholeTag);
  whole.Start();
  for (std::size_t i = 0; i < x.size(); ++i) x[i] <<= start[i];
  adouble score = callback(x);
  score >>= value;
  whole.Finish();

  TapeBuffers run(kRunTag);
  run.Start();
  for (std::size_t i = 0; i < x.size(); ++i) {
    x[i] <<= start[i];
    estimates[i]->SetValue(x[i]);
  }
  Model::Instance()->FullIteration();
  run.Finish();
  TapeBuffers scoring(kScoringTag);
  scoring.Start();
  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  objective.CalculateScore();
  adouble total = objective.score();
  total >>= value;
  scoring.Finish();

  std::vector<double> counts(kKorvelCounts);
  counts[kWhole] = static_cast<double>(whole.last_tape().operations) - empty;
  counts[kRun] = static_cast<double>(run.last_tape().operations) - empty;
  counts[kScoring] = static_cast<double>(scoring.last_tape().operations) - empty;
  return counts;
}

// The hand-written model's operations at its start values, less omitted and without what every tape holds.
std::vector<double> HandWrittenOperations(const Omitted& omitted) {
  AnnualStockModel::Scored scored;
  scored.index = !omitted.index;
  scored.compositions = !omitted.compositions;
  scored.penalty = !omitted.penalty;
  scored.priors = !omitted.priors;
  AnnualStockModel model(Blocks(kModelPath), scored);
  const double empty = EmptyTape();
  std::vector<adouble> x(model.start().size());
  double value = 0.0;
  TapeBuffers tape(kWholeTag);
  tape.Start();
  for (std::size_t i = 0; i < x.size(); ++i) x[i] <<= model.start()[i];
  adouble objective = model.Objective(x);
  objective >>= value;
  tape.Finish();
  return {static_cast<double>(tape.last_tape().operations) - empty};
}

// The blocks of a tape, in operations.
enum Block { kPopulation, kIndex, kCompositions, kPenaltiesAndPriors, kTotal, kBlocks };
const char* const kBlockNames[kBlocks] = {"population (processes, derived quantities)", "biomass index",
                                          "proportions at age", "penalties and priors", "the whole tape"};

// The recordings a count by block compares: the whole objective; without the index; without the compositions;
// without both; without the penalty too; and without the priors too (which only the hand-written model can leave
// out: korvel's are counted as its objective's scoring).
enum Recording { kAll, kNoIndex, kNoCompositions, kNoObservations, kNoPenalty, kNoPriors, kRecordings };
const Omitted kRecorded[kRecordings] = {
    {}, {true}, {false, true}, {true, true}, {true, true, true}, {true, true, true, true}};

std::vector<double> KorvelBlocks() {
  std::vector<std::vector<double>> counts;
  for (int recording = kAll; recording < kNoPriors; ++recording) {
    counts.push_back(InChild([&] { return KorvelOperations(kRecorded[recording]); }));
    if (counts.back().size() != kKorvelCounts) return {};
  }
  std::vector<double> blocks(kBlocks);
  blocks[kTotal] = counts[kAll][kWhole];
  blocks[kIndex] = counts[kAll][kWhole] - counts[kNoIndex][kWhole];
  blocks[kCompositions] = counts[kAll][kWhole] - counts[kNoCompositions][kWhole];
  blocks[kPopulation] = counts[kNoPenalty][kRun];
  blocks[kPenaltiesAndPriors] =
      counts[kNoObservations][kWhole] - counts[kNoPenalty][kWhole] + counts[kNoPenalty][kScoring];
  return blocks;
}

std::vector<double> HandWrittenBlocks() {
  std::vector<double> counts;
  for (int recording = kAll; recording < kRecordings; ++recording) {
    const std::vector<double> count = InChild([&] { return HandWrittenOperations(kRecorded[recording]); });
    if (count.size() != 1) return {};
    counts.push_back(count[0]);
  }
  std::vector<double> blocks(kBlocks);
  blocks[kTotal] = counts[kAll];
  blocks[kIndex] = counts[kAll] - counts[kNoIndex];
  blocks[kCompositions] = counts[kAll] - counts[kNoCompositions];
  blocks[kPopulation] = counts[kNoPriors];
  blocks[kPenaltiesAndPriors] = counts[kNoObservations] - counts[kNoPriors];
  return blocks;
}

// The observed values of each kind of observation: a value per year and collection of an index, a cell per age and
// collection of a composition.
std::vector<double> ObservedValues() {
  const Blocks blocks(kModelPath);
  std::vector<double> values(kBlocks, 0.0);
  for (const std::string& label : blocks.Labels("observation")) {
    const std::string type = blocks.Text("observation", label, "type");
    const double collections = static_cast<double>(blocks.Values("observation", label, "categories").size());
    if (IsIndex(type)) values[kIndex] += blocks.WholeNumbers("observation", label, "years").size() * collections;
    if (IsComposition(type)) {
      const double ages =
          blocks.Number("observation", label, "max_age") - blocks.Number("observation", label, "min_age") + 1.0;
      values[kCompositions] += ages * collections;
    }
  }
  return values;
}

// korvel's tape at the start of this work, the same model counted the same way, for comparison.
const double kBefore[kBlocks] = {18060.0, 7120.0, 16260.0, 1784.0, 43224.0};

void PrintCounts(const std::vector<double>& korvel, const std::vector<double>& hand_written) {
  const std::vector<double> observed = ObservedValues();
  std::printf("  %-44s %8s %13s %6s | %-33s | %s\n", "block", "korvel", "hand-written", "ratio",
              "per observed value (korvel, hand)", "korvel before");
  for (int block = 0; block < kBlocks; ++block) {
    std::printf("  %-44s %8.0f %13.0f %5.2fx |", kBlockNames[block], korvel[block], hand_written[block],
                korvel[block] / hand_written[block]);
    if (observed[block] > 0.0) {
      std::printf(" %4.0f values: %5.1f %5.1f %5.2fx |", observed[block], korvel[block] / observed[block],
                  hand_written[block] / observed[block], korvel[block] / hand_written[block]);
    } else {
      std::printf(" %-33s |", "");
    }
    std::printf(" %6.0f (%.2fx)\n", kBefore[block], kBefore[block] / hand_written[block]);
  }
  double sum = 0.0;
  for (int block = 0; block < kTotal; ++block) sum += korvel[block];
  std::printf("  (korvel's blocks add up to %.0f of its %.0f operations)\n", sum, korvel[kTotal]);
}

// ---------------------------------------------------------------------------------------------------------------
// The costs of one evaluation from a kept tape

// In microseconds at the start values, each the shortest in turn: korvel's value + gradient from a search's kept
// tape and the chain's value from its tape.
std::vector<double> KorvelEvaluationCosts() {
  LoadKorvel(kModelPath);
  StartKorvel(RunMode::kEstimation);
  const std::vector<std::shared_ptr<Estimate>> estimates = estimates::Manager::Instance().GetEnabled();
  std::vector<double> start;
  for (const std::shared_ptr<Estimate>& estimate : estimates) start.push_back(estimate->GetValue().value());
  minimisers::adolc::CallBack callback;
  std::vector<adouble> x(start.size());
  KeptTape search(0, static_cast<int>(start.size()), 1, KeptTape::Derivatives::kGradientAndHessian, false,
                  [&](const std::vector<double>& point, std::vector<double>& values) {
                    for (std::size_t i = 0; i < point.size(); ++i) x[i] <<= point[i];
                    adouble score = callback(x);
                    score >>= values[0];
                  });
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  search.Evaluate(start, values);
  RunModeAccess::Set(RunMode::kMCMC);
  mcmc::ChainObjective chain(estimates, std::vector<bool>(estimates.size(), true));
  chain.Evaluate(start);
  return ShortestMicrosecondsInTurn({[&] {
                                       search.Evaluate(start, values);
                                       search.Gradient(gradient);
                                     },
                                     [&] { chain.Evaluate(start); }});
}

// The same of the hand-written model: a value + gradient from a kept tape, and a value alone.
std::vector<double> HandWrittenEvaluationCosts() {
  AnnualStockModel model{Blocks(kModelPath)};
  const std::vector<double>& start = model.start();
  const int n = static_cast<int>(start.size());
  std::vector<adouble> x(start.size());
  const KeptTape::Recorder record = [&](const std::vector<double>& point, std::vector<double>& values) {
    for (std::size_t i = 0; i < point.size(); ++i) x[i] <<= point[i];
    adouble objective = model.Objective(x);
    objective >>= values[0];
  };
  KeptTape search(0, n, 1, KeptTape::Derivatives::kGradientAndHessian, false, record);
  KeptTape chain(1, n, 1, KeptTape::Derivatives::kNone, false, record);
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  search.Evaluate(start, values);
  chain.Evaluate(start, values);
  return ShortestMicrosecondsInTurn({[&] {
                                       search.Evaluate(start, values);
                                       search.Gradient(gradient);
                                     },
                                     [&] { chain.Evaluate(start, values); }});
}

// korvel's costs at the start of this work, as ratios to the hand-written model's measured beside them.
constexpr double kValueAndGradientBefore = 1.93;
constexpr double kChainValueBefore = 1.80;

void PrintCosts() {
  // In turn, so that the machine's other work meets both alike: the shortest of each over the rounds, and the
  // range of the rounds' shortest.
  constexpr int kRounds = 5;
  std::vector<std::vector<double>> korvel;
  std::vector<std::vector<double>> hand_written;
  for (int round = 0; round < kRounds; ++round) {
    korvel.push_back(InChild(KorvelEvaluationCosts));
    hand_written.push_back(InChild(HandWrittenEvaluationCosts));
  }
  const char* const names[2] = {"a value + gradient from a kept tape", "the chain's value from its tape"};
  const double before[2] = {kValueAndGradientBefore, kChainValueBefore};
  std::printf("  per evaluation at the start values, in microseconds (the shortest of %d rounds, and their range):\n",
              kRounds);
  for (int cost = 0; cost < 2; ++cost) {
    double lowest[2] = {0.0, 0.0};
    double highest[2] = {0.0, 0.0};
    for (int model = 0; model < 2; ++model) {
      bool first = true;
      for (const std::vector<double>& round : model == 0 ? korvel : hand_written) {
        if (round.size() != 2) continue;
        lowest[model] = first ? round[cost] : std::min(lowest[model], round[cost]);
        highest[model] = first ? round[cost] : std::max(highest[model], round[cost]);
        first = false;
      }
    }
    if (lowest[0] <= 0.0 || lowest[1] <= 0.0) {
      std::printf("    %-37s a measurement failed\n", names[cost]);
      continue;
    }
    std::printf("    %-37s korvel %6.1f (%.1f-%.1f), hand-written %6.1f (%.1f-%.1f): %.2fx; before %.2fx\n",
                names[cost], lowest[0], lowest[0], highest[0], lowest[1], lowest[1], highest[1], lowest[0] / lowest[1],
                before[cost]);
  }
}

}  // namespace

void PrintOperationsByBlock() {
  std::printf("Tape operations by block, one evaluation of the 44-estimate model at its start values (%s),\n",
              kModelPath.c_str());
  std::printf("  a block counted as what the tape loses without it; before: korvel at the start of this work\n");
  const std::vector<double> korvel = KorvelBlocks();
  const std::vector<double> hand_written = HandWrittenBlocks();
  if (korvel.size() != kBlocks || hand_written.size() != kBlocks) {
    std::printf("  a count failed\n");
  } else {
    PrintCounts(korvel, hand_written);
  }
  PrintCosts();
}

}  // namespace bench
}  // namespace korvel
