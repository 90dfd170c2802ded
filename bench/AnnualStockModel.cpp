/*
 * Checks whether a stock-model configuration fits one fixed annual model, then builds that model
 * from the configuration and evaluates its objective directly in adouble. Uncovered runs
 * ReadProcesses and then four checks in a fixed order, and returns the first sentence naming what
 * does not fit. The constructor assumes that check passed: its Read steps copy the configuration
 * into plain members, and SizeWorkspace sizes the vectors that every evaluation reuses. Objective
 * then swaps the estimates in by pointer and projects the initialisation years and then the model
 * years. Each year adds the penalty and the likelihood terms to the objective.
 */
#include "AnnualStockModel.h"

#include <algorithm>
#include <cmath>

namespace korvel {
namespace bench {
namespace {

// The one block of a type that the model reads, by the label a time step or another block gives it.
struct Processes {
  std::string ageing;
  std::string recruitment;
  std::string natural_mortality;
  std::string fishing;
};

// Linear search, so a duplicated label still counts once.
bool Listed(const std::vector<std::string>& labels, const std::string& label) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// The processes of the one time step, when they are an ageing, a Beverton-Holt recruitment, a constant-rate
// mortality and a catch by weight, in that order.
bool ReadProcesses(const Blocks& blocks, Processes& processes) {
  const std::vector<std::string>& steps = blocks.Labels("time_step");
  // Every later lookup of the time step takes element 0, so the model needs exactly one.
  if (steps.size() != 1) return false;
  const std::vector<std::string>& labels = blocks.Values("time_step", steps[0], "processes");
  if (labels.size() != 4) return false;
  // The role of each process comes from its position in the time step, so the order ageing,
  // recruitment, natural mortality, fishing is part of the rule.
  processes = {labels[0], labels[1], labels[2], labels[3]};
  return Listed(blocks.Labels("ageing"), processes.ageing) &&
         blocks.Text("recruitment", processes.recruitment, "type") == "beverton_holt" &&
         blocks.Text("mortality", processes.natural_mortality, "type") == "constant_rate" &&
         blocks.Text("mortality", processes.fishing, "type") == "event_biomass";
}

// Every category of the partition in order, as a block's categories, or as its one collection (joined by "+").
bool AllCategories(const Blocks& blocks, const std::vector<std::string>& categories) {
  return categories == blocks.Values("categories", "", "names");
}
bool OneCollection(const Blocks& blocks, const std::string& collection) {
  std::string all;
  // Joins the partition's names in order, so names a, b, c give "a+b+c" and the collection must
  // list them in that same order.
  for (const std::string& name : blocks.Values("categories", "", "names")) all += (all.empty() ? "" : "+") + name;
  return collection == all;
}

// The one label that every category has, or none: a selectivity or a growth shared by all.
std::string OneLabel(const std::vector<std::string>& labels) {
  // Only when all labels are equal: {"s","s"} gives "s", while {"s","t"} or an empty list gives
  // "", which every caller then treats as a mismatch.
  if (labels.empty() || std::count(labels.begin(), labels.end(), labels[0]) != static_cast<long>(labels.size()))
    return "";
  return labels[0];
}

bool Constant(const Blocks& blocks, const std::string& selectivity) {
  return blocks.Text("selectivity", selectivity, "type") == "constant";
}

double Logistic(double a50, double ato95, double alpha, unsigned age) {
  // t is the distance from a50 measured in units of ato95; beyond five units either way the curve
  // is cut to exactly 0 or alpha.
  const double t = (a50 - age) / ato95;
  if (t > 5.0) return 0.0;
  if (t < -5.0) return alpha;
  // At age a50 this gives alpha/2; at a50 + ato95, t is -1 and it gives alpha/(1 + 1/19) =
  // 0.95·alpha.
  return alpha / (1.0 + std::pow(19.0, t));
}

// Same curve for estimated a50 and ato95, with the cut decided on the plain values so the branch
// stays fixed on a recorded tape.
adouble Logistic(const adouble& a50, const adouble& ato95, double alpha, unsigned age) {
  adouble t = (a50 - static_cast<double>(age)) / ato95;
  if (t.value() > 5.0) return 0.0;
  if (t.value() < -5.0) return alpha;
  return alpha / (1.0 + pow(19.0, t));
}

// A value below tiny counts as tiny / (2 - x / tiny), as the penalty floors the catches it takes the logarithms of.
adouble FloorAtTiny(const adouble& x) {
  const double tiny = 1e-15;
  // At x = tiny both branches give tiny and both have slope 1. Lower values fall smoothly towards
  // 0: x = 0 gives tiny/2, so the logarithm stays finite.
  if (x.value() - tiny >= 0.0) return x;
  return tiny / (2.0 - x / tiny);
}

// The observation blocks of a type.
std::vector<std::string> Observations(const Blocks& blocks, const std::string& type) {
  std::vector<std::string> labels;
  for (const std::string& label : blocks.Labels("observation"))
    if (blocks.Text("observation", label, "type") == type) labels.push_back(label);
  return labels;
}

// The parameter of an estimate split into its object, its value and the elements given in brackets, if any.
struct EstimatedValue {
  std::string object;
  std::string value;
  std::string elements;
};
EstimatedValue Split(const std::string& parameter) {
  EstimatedValue split;
  // Splits at the first "]."; "selectivity[F].a50" gives object "selectivity[F]" and value "a50".
  // Without "]." all three stay empty, which no check accepts.
  const std::size_t dot = parameter.find("].");
  if (dot == std::string::npos) return split;
  split.object = parameter.substr(0, dot + 1);
  split.value = parameter.substr(dot + 2);
  // Elements are taken only when the value ends in ')', and they are the text between the
  // brackets, not yet expanded.
  const std::size_t bracket = split.value.find('(');
  if (bracket != std::string::npos && split.value.back() == ')') {
    split.elements = split.value.substr(bracket + 1, split.value.size() - bracket - 2);
    split.value = split.value.substr(0, bracket);
  }
  return split;
}

// The value an estimate block estimates, named by its parameter or else by its label.
EstimatedValue EstimatedBy(const Blocks& blocks, const std::string& label) {
  const std::string parameter = blocks.Text("estimate", label, "parameter");
  // A parameter keyword names the value directly; without one, the estimate block's own label must
  // have the parameter's form.
  return Split(parameter.empty() ? label : parameter);
}

// Each of the following says what of the configuration the model does not cover in one part of it, or nothing; they
// are asked in turn once the processes are known to be the model's.

// The initialisation, the plus group and the growth.
std::string UncoveredInitialisationAndGrowth(const Blocks& blocks, const Processes& processes) {
  // The fishing must be the only excluded process, because Objective's initialisation runs ageing,
  // recruitment at r0 and natural mortality, but no catch.
  const std::vector<std::string>& phases = blocks.Values("model", "", "initialisation_phases");
  if (phases.size() != 1 || blocks.Text("initialisation_phase", phases[0], "type") != "iterative" ||
      blocks.Values("initialisation_phase", phases[0], "exclude_processes") !=
          std::vector<std::string>{processes.fishing} ||
      !blocks.Values("initialisation_phase", phases[0], "insert_processes").empty())
    return "its initialisation must be one iterative phase that leaves out the fishing alone";
  if (blocks.Text("model", "", "age_plus") != "true") return "its oldest age must be a plus group";
  const std::vector<std::string>& growth = blocks.Values("categories", "", "age_sizes");
  // ReadWeights takes growth[0] for every category, so the growth must be shared. A cv or a
  // time-step proportion would make the weight at age differ from the plain curve ReadWeights
  // computes.
  if (OneLabel(growth).empty() || blocks.Text("age_size", growth[0], "type") != "von_bertalanffy" ||
      blocks.Number("age_size", growth[0], "cv") != 0.0 ||
      !blocks.Values("age_size", growth[0], "time_step_proportions").empty() ||
      blocks.Text("size_weight", blocks.Text("age_size", growth[0], "size_weight"), "type") != "basic")
    return "its categories must share one von Bertalanffy growth with a basic size-weight and no cv";
  return "";
}

// What the processes take: their categories, the recruitment's B0 and SSB, the natural mortality and the fishery.
std::string UncoveredProcesses(const Blocks& blocks, const Processes& processes) {
  const std::string& recruitment = processes.recruitment;
  const std::string ssb = blocks.Text("recruitment", recruitment, "ssb");
  // ReadProcesses has already proved there is exactly one time step, so element 0 exists.
  const std::string step = blocks.Labels("time_step")[0];
  if (!AllCategories(blocks, blocks.Values("recruitment", recruitment, "categories")) ||
      !AllCategories(blocks, blocks.Values("ageing", processes.ageing, "categories")) ||
      !AllCategories(blocks, blocks.Values("mortality", processes.natural_mortality, "categories")) ||
      !AllCategories(blocks, blocks.Values("mortality", processes.fishing, "categories")) ||
      !AllCategories(blocks, blocks.Values("derived_quantity", ssb, "categories")))
    return "its processes and its SSB must each take every category";
  if (!blocks.Values("ageing", processes.ageing, "time_step_proportions").empty())
    return "its ageing must move every age class at once";
  const std::string b0 = blocks.Text("recruitment", recruitment, "b0");
  const std::string& phase = blocks.Values("model", "", "initialisation_phases")[0];
  // An ssb_offset below 1 would make ssb_lag_ wrap, since ReadRecruitment subtracts 1 from it as
  // unsigned. The SSB must come from the time step itself, because Objective records the spawning
  // biomass at the end of each year.
  if ((!b0.empty() && b0 != phase) || blocks.Number("recruitment", recruitment, "ssb_offset") < 1.0 ||
      blocks.Text("derived_quantity", ssb, "type") != "biomass" ||
      blocks.Text("derived_quantity", ssb, "time_step") != step ||
      blocks.Values("derived_quantity", ssb, "initialisation_time_steps") != std::vector<std::string>{step} ||
      blocks.Text("selectivity", OneLabel(blocks.Values("derived_quantity", ssb, "selectivities")), "type") !=
          "logistic")
    return "its recruitment must take B0 from the initialisation and the SSB from a biomass of the time step "
           "through one logistic selectivity";
  // ReadNaturalMortality reads each selectivity's c as a single multiplier of m, which only a
  // constant selectivity has.
  for (const std::string& selectivity : blocks.Values("mortality", processes.natural_mortality, "selectivities")) {
    if (!Constant(blocks, selectivity)) return "its natural mortality must be the same at every age";
  }
  if (!blocks.Values("mortality", processes.natural_mortality, "time_step_ratio").empty())
    return "its natural mortality must take the whole of m in the time step";
  // OneLabel yields "" when categories differ, and the type lookup of "" cannot be "logistic", so
  // this check also demands one shared selectivity.
  const std::string fishery = OneLabel(blocks.Values("mortality", processes.fishing, "selectivities"));
  const std::string penalty = blocks.Text("mortality", processes.fishing, "penalty");
  if (blocks.Text("selectivity", fishery, "type") != "logistic" ||
      (!penalty.empty() && blocks.Text("penalty", penalty, "type") != "process"))
    return "its fishery must have one logistic selectivity and a process penalty, if any";
  return "";
}

// The biomass index, the compositions of the catch, and the blocks that would add to the objective or the run.
std::string UncoveredObservations(const Blocks& blocks, const Processes& processes) {
  const std::string step = blocks.Labels("time_step")[0];
  const std::string fishery = OneLabel(blocks.Values("mortality", processes.fishing, "selectivities"));
  const std::vector<std::string> indexes = Observations(blocks, "biomass");
  // ReadIndex and UncoveredEstimates take element 0 of this list, so exactly one biomass
  // observation is required.
  if (indexes.size() != 1) return "it must have one biomass index";
  const std::string& index = indexes[0];
  auto index_text = [&](const char* keyword) { return blocks.Text("observation", index, keyword); };
  // Fish works on the sum over categories and Objective has only one vulnerable biomass, so the
  // index must see every category through the fishery's own selectivity.
  if (index_text("time_step") != step || index_text("likelihood") != "lognormal" ||
      !OneCollection(blocks, index_text("categories")) ||
      OneLabel(blocks.Values("observation", index, "selectivities")) != fishery ||
      blocks.Number("observation", index, "process_error") != 0.0 ||
      blocks.Values("observation", index, "obs").size() != blocks.Values("observation", index, "years").size())
    return "its biomass index must see every category through the fishery's selectivity, lognormal, with no "
           "process error";
  const std::vector<std::string> compositions = Observations(blocks, "process_proportions_at_age");
  // The two counted types plus nothing else: any other observation type makes the sum fall short
  // of the total.
  if (compositions.size() + indexes.size() != blocks.Labels("observation").size())
    return "its only other observations must be proportions at age of a process";
  for (const std::string& label : compositions) {
    auto text = [&](const char* keyword) { return blocks.Text("observation", label, keyword); };
    const std::vector<std::string>& selectivities = blocks.Values("observation", label, "selectivities");
    // Multinomial bins caught_, which is the catch at age summed over categories, with no ageing
    // error, so each composition must be of the whole fishing process.
    if (text("process") != processes.fishing || text("likelihood") != "multinomial" ||
        !OneCollection(blocks, text("categories")) || !Constant(blocks, OneLabel(selectivities)) ||
        blocks.Number("observation", label, "process_error") != 0.0 || !text("ageing_error").empty())
      return "its proportions at age must be of the whole catch, multinomial, with no process error";
  }
  if (!blocks.Labels("additional_prior").empty() || !blocks.Labels("assert").empty() ||
      !blocks.Labels("profile").empty() || !blocks.Labels("project").empty())
    return "it must have no additional priors, asserts, profiles or projects";
  return "";
}

// The estimates: which values, and their priors.
std::string UncoveredEstimates(const Blocks& blocks, const Processes& processes) {
  const std::string& recruitment = processes.recruitment;
  const std::string fishery = OneLabel(blocks.Values("mortality", processes.fishing, "selectivities"));
  // UncoveredObservations has already required exactly one biomass index, so element 0 exists.
  const std::string catchability = blocks.Text("observation", Observations(blocks, "biomass")[0], "catchability");
  for (const std::string& label : blocks.Labels("estimate")) {
    const std::string type = blocks.Text("estimate", label, "type");
    const EstimatedValue parameter = EstimatedBy(blocks, label);
    const bool single = parameter.elements.empty();
    // r0, a50, ato95 and q must each be a single value; only the year class strengths may name
    // elements.
    const bool known = (parameter.object == "process[" + recruitment + "]" &&
                        ((parameter.value == "r0" && single) || parameter.value == "ycs_values")) ||
                       (parameter.object == "selectivity[" + fishery + "]" && single &&
                        (parameter.value == "a50" || parameter.value == "ato95")) ||
                       (parameter.object == "catchability[" + catchability + "]" && parameter.value == "q" && single);
    // A block with estimated set to false is rejected here rather than skipped, so every estimate
    // block becomes an entry in estimates_.
    if (!known || (type != "uniform" && type != "uniform_log" && type != "lognormal") ||
        !blocks.Text("estimate", label, "transformation").empty() ||
        blocks.Text("estimate", label, "estimated") == "false")
      return "it may estimate only r0, the year class strengths, the fishery's a50 and ato95 and q, each with a "
             "uniform, uniform_log or lognormal prior and no transformation";
  }
  return "";
}

}  // namespace

std::string AnnualStockModel::Uncovered(const Blocks& blocks) {
  Processes processes;
  // Every check below relies on the process labels this fills in, so it runs first and its failure
  // ends the search.
  if (!ReadProcesses(blocks, processes))
    return "its one time step must run an ageing, a Beverton-Holt recruitment, a constant-rate mortality and a catch "
           "by weight, in that order";
  using Check = std::string (*)(const Blocks&, const Processes&);
  // The order matters: UncoveredProcesses reads initialisation_phases[0], which only the first
  // check guarantees, and UncoveredEstimates reads the biomass index that UncoveredObservations
  // proves to be unique.
  for (Check check :
       {UncoveredInitialisationAndGrowth, UncoveredProcesses, UncoveredObservations, UncoveredEstimates}) {
    std::string uncovered = check(blocks, processes);
    if (!uncovered.empty()) return uncovered;
  }
  return "";
}

AnnualStockModel::AnnualStockModel(const Blocks& blocks) : AnnualStockModel(blocks, Scored()) {}

AnnualStockModel::AnnualStockModel(const Blocks& blocks, Scored scored) : scored_(scored) {
  Processes processes;
  // Its result is not checked; the constructor assumes Uncovered returned "" for these blocks.
  ReadProcesses(blocks, processes);
  const std::size_t categories = blocks.Values("categories", "", "names").size();
  // Runs first because every later step uses years_, ages_, min_age_ or start_year_. ReadEstimates
  // comes after the Read steps that set r0_, a50_, ato95_, q_ and ycs_, because it reads them as
  // starting values.
  ReadDimensions(blocks);
  ReadRecruitment(blocks, processes.recruitment);
  ReadNaturalMortality(blocks, processes.natural_mortality, categories);
  ReadWeights(blocks, processes.recruitment);
  ReadFishing(blocks, processes.fishing);
  ReadIndex(blocks);
  ReadCompositions(blocks);
  ReadEstimates(blocks);
  SizeWorkspace(categories);
}

void AnnualStockModel::ReadDimensions(const Blocks& blocks) {
  start_year_ = static_cast<unsigned>(blocks.Number("model", "", "start_year"));
  // Both years are inclusive, so a model from 1990 to 2020 has 31 years.
  years_ = static_cast<unsigned>(blocks.Number("model", "", "final_year")) - start_year_ + 1;
  min_age_ = static_cast<unsigned>(blocks.Number("model", "", "min_age"));
  ages_ = static_cast<unsigned>(blocks.Number("model", "", "max_age")) - min_age_ + 1;
  initialisation_years_ = static_cast<unsigned>(
      blocks.Number("initialisation_phase", blocks.Text("model", "", "initialisation_phases"), "years"));
}

void AnnualStockModel::ReadRecruitment(const Blocks& blocks, const std::string& recruitment) {
  // An ssb_offset of 1 means a lag of 0. Objective then reads the SSB stored at the end of the
  // previous year, because each year's slot is written only after its recruitment.
  ssb_lag_ = static_cast<unsigned>(blocks.Number("recruitment", recruitment, "ssb_offset")) - 1;
  // Without an age, recruits enter at min_age_, index 0.
  recruitment_age_index_ = static_cast<unsigned>(blocks.Number("recruitment", recruitment, "age", min_age_)) - min_age_;
  recruitment_proportions_ = blocks.Numbers("recruitment", recruitment, "proportions");
  const double steepness = blocks.Number("recruitment", recruitment, "steepness", 1.0);
  // For steepness h, b = (5h − 1)/(4h). h = 1 gives b = 1, so recruitment is r0·ycs whatever the
  // SSB. h = 0.75 gives b ≈ 0.9167, so at 20% of B0 recruitment is 0.2/(1 − 0.9167·0.8) = 0.75 of
  // r0.
  curve_b_ = (-1.0 + 5.0 * steepness) / (4.0 * steepness);
  r0_ = blocks.Number("recruitment", recruitment, "r0");
  for (double ycs : blocks.Numbers("recruitment", recruitment, "ycs_values")) ycs_.emplace_back(ycs);
  // Without a list every year class is standardised.
  const std::vector<unsigned> standardise = blocks.WholeNumbers("recruitment", recruitment, "standardise_ycs_years");
  const unsigned ssb_offset = ssb_lag_ + 1;
  for (unsigned y = 0; y < years_; ++y) {
    // Model year y's year class is counted back by the offset: a start year of 1990 with an offset
    // of 1 makes y = 0 year class 1989.
    const unsigned year_class = start_year_ + y - ssb_offset;
    standardised_.push_back(standardise.empty() || std::count(standardise.begin(), standardise.end(), year_class) != 0);
    standardised_count_ += standardised_.back() ? 1 : 0;
  }
}

void AnnualStockModel::ReadNaturalMortality(const Blocks& blocks, const std::string& natural_mortality,
                                            std::size_t categories) {
  std::vector<double> m = blocks.Numbers("mortality", natural_mortality, "m");
  std::vector<std::string> m_selectivities = blocks.Values("mortality", natural_mortality, "selectivities");
  // A single m or selectivity applies to every category.
  if (m.size() == 1) m.assign(categories, m[0]);
  if (m_selectivities.size() == 1) m_selectivities.assign(categories, m_selectivities[0]);
  for (std::size_t c = 0; c < categories; ++c)
    survival_.push_back(std::exp(blocks.Number("selectivity", m_selectivities[c], "c") * (m[c] * -1.0)));
}

void AnnualStockModel::ReadWeights(const Blocks& blocks, const std::string& recruitment) {
  const std::string growth = blocks.Values("categories", "", "age_sizes")[0];
  const std::string size_weight = blocks.Text("age_size", growth, "size_weight");
  const double linf = blocks.Number("age_size", growth, "linf");
  const double k = blocks.Number("age_size", growth, "k");
  const double t0 = blocks.Number("age_size", growth, "t0");
  const double a = blocks.Number("size_weight", size_weight, "a");
  const double b = blocks.Number("size_weight", size_weight, "b");
  const std::string maturity =
      blocks.Values("derived_quantity", blocks.Text("recruitment", recruitment, "ssb"), "selectivities")[0];
  for (unsigned i = 0; i < ages_; ++i) {
    const unsigned age = min_age_ + i;
    // Lengths below 0 (ages before t0) are floored at 0, and such ages then get a weight of
    // exactly 0 rather than a power of 0.
    const double size = std::max(0.0, linf * (1.0 - std::exp(-k * (age - t0))));
    weight_.push_back(size == 0.0 ? 0.0 : 1000.0 * (a * std::pow(size, b)));
    // The maturity ogive is the SSB's first selectivity, which UncoveredProcesses requires to be
    // shared and logistic.
    maturity_weight_.push_back(Logistic(blocks.Number("selectivity", maturity, "a50"),
                                        blocks.Number("selectivity", maturity, "ato95"),
                                        blocks.Number("selectivity", maturity, "alpha", 1.0), age) *
                               weight_.back());
  }
}

void AnnualStockModel::ReadFishing(const Blocks& blocks, const std::string& fishing) {
  catches_.assign(years_, 0.0);
  const std::vector<unsigned> catch_years = blocks.WholeNumbers("mortality", fishing, "years");
  const std::vector<double> catches = blocks.Numbers("mortality", fishing, "catches");
  for (std::size_t i = 0; i < catch_years.size(); ++i) {
    // Years outside the model are dropped; the first test comes first because the unsigned
    // difference would wrap for earlier years.
    if (catch_years[i] >= start_year_ && catch_years[i] - start_year_ < years_)
      catches_[catch_years[i] - start_year_] = catches[i];
  }
  u_max_ = blocks.Number("mortality", fishing, "u_max", 0.99);
  const std::string penalty = blocks.Text("mortality", fishing, "penalty");
  // Penalised only when a penalty block is named and the penalty is scored.
  penalised_ = !penalty.empty() && scored_.penalty;
  penalty_log_scale_ = blocks.Text("penalty", penalty, "log_scale") == "true";
  penalty_multiplier_ = blocks.Number("penalty", penalty, "multiplier", 1.0);
  const std::string fishery = blocks.Values("mortality", fishing, "selectivities")[0];
  a50_ = blocks.Number("selectivity", fishery, "a50");
  ato95_ = blocks.Number("selectivity", fishery, "ato95");
  fishery_alpha_ = blocks.Number("selectivity", fishery, "alpha", 1.0);
}

void AnnualStockModel::ReadIndex(const Blocks& blocks) {
  const std::string index = Observations(blocks, "biomass")[0];
  q_ = blocks.Number("catchability", blocks.Text("observation", index, "catchability"), "q");
  index_delta_ = blocks.Number("observation", index, "delta", 1e-10);
  index_proportion_ = blocks.Number("observation", index, "time_step_proportion", 0.5);
  index_observed_.assign(years_, 0.0);
  index_cv_.assign(years_, 0.0);
  // When the index is not scored no year is filled, so every cv stays 0 and Objective never
  // computes the index.
  const std::vector<unsigned> index_years =
      scored_.index ? blocks.WholeNumbers("observation", index, "years") : std::vector<unsigned>();
  const std::vector<double> observed = blocks.Numbers("observation", index, "obs");
  std::vector<double> cvs = blocks.Numbers("observation", index, "error_value");
  // One cv applies to every observed year.
  if (cvs.size() == 1) cvs.assign(observed.size(), cvs[0]);
  for (std::size_t i = 0; i < index_years.size(); ++i) {
    index_observed_[index_years[i] - start_year_] = observed[i];
    index_cv_[index_years[i] - start_year_] = cvs[i];
  }
}

void AnnualStockModel::ReadCompositions(const Blocks& blocks) {
  compositions_.resize(years_);
  composition_year_.assign(years_, false);
  for (const std::string& label : Observations(blocks, "process_proportions_at_age")) {
    // When compositions are not scored, composition_year_ stays all false and Objective never bins
    // a catch at age.
    if (!scored_.compositions) break;
    const unsigned y = static_cast<unsigned>(blocks.Number("observation", label, "year")) - start_year_;
    Composition& composition = compositions_[y];
    composition_year_[y] = true;
    composition.min_age = static_cast<unsigned>(blocks.Number("observation", label, "min_age"));
    composition.max_age = static_cast<unsigned>(blocks.Number("observation", label, "max_age"));
    composition.age_plus = blocks.Text("observation", label, "age_plus") != "false";
    composition.delta = blocks.Number("observation", label, "delta", 1e-11);
    std::vector<double> proportions = blocks.Numbers("observation", label, "obs");
    // Proportions that do not sum to 1 within the tolerance are scaled to.
    double total = 0.0;
    for (double proportion : proportions) total += proportion;
    // With a tolerance of 0.001, proportions summing to 0.98 are rescaled, while a sum of 0.9995
    // is kept as given.
    if (std::fabs(1.0 - total) - blocks.Number("observation", label, "tolerance", 0.001) > 0.0) {
      for (double& proportion : proportions) proportion /= total;
    }
    const double sample_size = blocks.Number("observation", label, "error_value");
    // The constant holds −lnΓ(N+1) + Σ lnΓ(n_j+1), the data-only part of the negative multinomial
    // log-likelihood, so evaluations need not recompute it.
    composition.constant = -LnGamma(sample_size + 1.0);
    for (double proportion : proportions) {
      composition.counts.push_back(sample_size * proportion);
      composition.constant += LnGamma(composition.counts.back() + 1.0);
    }
  }
}

void AnnualStockModel::SizeWorkspace(std::size_t categories) {
  year_class_.assign(years_, nullptr);
  standardised_ycs_.resize(years_);
  fishery_.resize(ages_);
  fishery_weight_.resize(ages_);
  numbers_.assign(categories, std::vector<adouble>(ages_));
  spawning_biomass_.resize(initialisation_years_ + years_);
  caught_.resize(ages_);
  cells_.resize(ages_);
}

void AnnualStockModel::ReadEstimates(const Blocks& blocks) {
  for (const std::string& label : blocks.Labels("estimate")) {
    const EstimatedValue parameter = EstimatedBy(blocks, label);
    const std::string type = blocks.Text("estimate", label, "type");
    Estimated estimate;
    estimate.prior =
        type == "uniform_log" ? Prior::kUniformLog : (type == "lognormal" ? Prior::kLognormal : Prior::kUniform);
    estimate.position = 0;
    std::vector<unsigned> positions = {0};
    // Year class strengths are expanded into one estimate per year: every model year without
    // elements, or the listed ones.
    if (parameter.value == "ycs_values") {
      estimate.target = Target::kYearClass;
      positions.clear();
      if (parameter.elements.empty()) {
        for (unsigned y = 0; y < years_; ++y) positions.push_back(y);
      } else {
        Blocks::Expand(parameter.elements, positions);
        // Elements are counted from 1 and positions from 0, so element 1 is the first model year.
        for (unsigned& position : positions) --position;
      }
    } else {
      estimate.target = parameter.value == "r0"    ? Target::kR0
                        : parameter.value == "a50" ? Target::kA50
                        : parameter.value == "q"   ? Target::kQ
                                                   : Target::kAto95;
    }
    std::vector<double> lower = blocks.Numbers("estimate", label, "lower_bound");
    std::vector<double> upper = blocks.Numbers("estimate", label, "upper_bound");
    std::vector<double> mu = blocks.Numbers("estimate", label, "mu");
    std::vector<double> cv = blocks.Numbers("estimate", label, "cv");
    // A single bound, mu or cv is spread over every position; missing ones become 0.
    for (std::vector<double>* values : {&lower, &upper, &mu, &cv}) {
      if (values->size() == 1) values->assign(positions.size(), (*values)[0]);
      values->resize(positions.size(), 0.0);
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
      estimate.position = positions[i];
      estimate.mu = mu[i];
      // Lognormal sigma from the cv: a cv of 0.2 gives sqrt(ln 1.04) ≈ 0.198.
      estimate.sigma = std::sqrt(std::log(1.0 + cv[i] * cv[i]));
      estimates_.push_back(estimate);
      lower_.push_back(lower[i]);
      upper_.push_back(upper[i]);
      // Starts from the configured value, indexing singles_ by the Target's number, whose order of
      // r0, a50, ato95, q matches it.
      start_.push_back(estimate.target == Target::kYearClass ? ycs_[estimate.position].value()
                                                             : singles_[static_cast<int>(estimate.target)]->value());
    }
  }
}

adouble AnnualStockModel::Objective(const std::vector<adouble>& x) {
  // A per-call copy, so pointing entries at x never changes the configured values that unestimated
  // parameters fall back to.
  std::array<const adouble*, 4> singles = singles_;
  // Reset on every call, because the previous call left some entries pointing into its own x or
  // into standardised_ycs_.
  for (unsigned y = 0; y < years_; ++y) year_class_[y] = &ycs_[y];
  adouble objective = 0.0;
  for (std::size_t i = 0; i < estimates_.size(); ++i) {
    const Estimated& estimate = estimates_[i];
    if (estimate.target == Target::kYearClass)
      year_class_[estimate.position] = &x[i];
    else
      singles[static_cast<int>(estimate.target)] = &x[i];
    if (!scored_.priors) continue;
    if (estimate.prior == Prior::kUniformLog) {
      // A uniform_log prior adds log x, which is −log of a density proportional to 1/x; a plain
      // uniform adds nothing.
      objective += log(x[i]);
    } else if (estimate.prior == Prior::kLognormal) {
      // −log of the lognormal density with mean mu, dropping constants: log x + z²/2, where z =
      // log(x/mu)/sigma + sigma/2.
      adouble z = log(x[i] / estimate.mu) / estimate.sigma + 0.5 * estimate.sigma;
      objective += log(x[i]) + 0.5 * (z * z);
    }
  }

  // The year class strengths of the standardised years scaled to a mean of 1.
  adouble sum = 0.0;
  for (unsigned y = 0; y < years_; ++y) {
    if (standardised_[y]) sum += *year_class_[y];
  }
  // The mean is taken over the standardised years alone, after any estimate has replaced its
  // year's value.
  adouble mean = sum / static_cast<double>(standardised_count_);
  for (unsigned y = 0; y < years_; ++y) {
    if (!standardised_[y]) continue;
    standardised_ycs_[y] = *year_class_[y] / mean;
    // Redirected after all sums are taken, so the mean is not changed part way through.
    year_class_[y] = &standardised_ycs_[y];
  }
  const adouble& r0 = *singles[static_cast<int>(Target::kR0)];
  const adouble& q = *singles[static_cast<int>(Target::kQ)];
  // The fishery selectivity is recomputed each call because a50 and ato95 may be estimated.
  for (unsigned i = 0; i < ages_; ++i) {
    fishery_[i] = Logistic(*singles[static_cast<int>(Target::kA50)], *singles[static_cast<int>(Target::kAto95)],
                           fishery_alpha_, min_age_ + i);
    fishery_weight_[i] = fishery_[i] * weight_[i];
  }

  for (std::vector<adouble>& category : numbers_) {
    for (adouble& number : category) number = 0.0;
  }
  // Starting from zero, each initialisation year ages, adds r0 recruits, and applies natural
  // mortality with no fishing. The last year's SSB is taken as B0.
  for (unsigned year = 0; year < initialisation_years_; ++year) {
    Age();
    for (std::size_t c = 0; c < numbers_.size(); ++c)
      numbers_[c][recruitment_age_index_] += r0 * recruitment_proportions_[c];
    Survive();
    spawning_biomass_[year] = SpawningBiomass();
  }
  const adouble& b0 = spawning_biomass_[initialisation_years_ - 1];

  for (unsigned y = 0; y < years_; ++y) {
    Age();
    // The slot for year y − lag. With a lag of 0 and y = 0 it is the last initialisation year, so
    // the first model year recruits from B0.
    const adouble& ssb = spawning_biomass_[initialisation_years_ + y - ssb_lag_];
    adouble recruits = 0.0;
    if (ssb.value() != 0.0) {
      adouble ratio = ssb / b0;
      // recruits = r0·ycs·ratio/(1 − b(1 − ratio)). At ratio 1 this gives r0·ycs for any b. The
      // branch is on the plain SSB, so a zero SSB gives no recruits without dividing.
      recruits = r0 * ((*year_class_[y] * ratio) / (1.0 - curve_b_ * (1.0 - ratio)));
    }
    for (std::size_t c = 0; c < numbers_.size(); ++c)
      numbers_[c][recruitment_age_index_] += recruits * recruitment_proportions_[c];

    const bool indexed = index_cv_[y] > 0.0;
    adouble before;
    // Taken after recruitment but before any mortality, so that the index can be placed within the
    // year.
    if (indexed) before = VulnerableBiomass();
    Survive();
    objective += Fish(catches_[y], composition_year_[y]);
    if (indexed) {
      // Interpolates between the start of the year and its end after both mortalities: a
      // proportion of 0.5 gives the midpoint of the two biomasses.
      adouble seen = before + (VulnerableBiomass() - before) * index_proportion_;
      objective += LogNormal(q * seen, index_observed_[y], index_cv_[y], index_delta_);
    }
    // The catch at age is seen as a whole: the share of it that the observation takes cancels in its proportions.
    if (composition_year_[y]) objective += Multinomial(compositions_[y]);
    spawning_biomass_[initialisation_years_ + y] = SpawningBiomass();
  }
  return objective;
}

void AnnualStockModel::Age() {
  for (std::vector<adouble>& category : numbers_) {
    // The second-oldest class joins the plus group before the shift overwrites it. The loop needs
    // ages_ of at least 2; age 0 is emptied for the recruits.
    category[ages_ - 1] += category[ages_ - 2];
    for (unsigned i = ages_ - 2; i > 0; --i) category[i] = category[i - 1];
    category[0] = 0.0;
  }
}

void AnnualStockModel::Survive() {
  for (std::size_t c = 0; c < numbers_.size(); ++c) {
    // Natural mortality applies to every age alike; survival_ already holds exp(−c·m) for the
    // category.
    for (adouble& number : numbers_[c]) number *= survival_[c];
  }
}

adouble AnnualStockModel::VulnerableBiomass() const {
  adouble total = 0.0;
  for (const std::vector<adouble>& category : numbers_) {
    for (unsigned i = 0; i < ages_; ++i) total += category[i] * fishery_weight_[i];
  }
  return total;
}

adouble AnnualStockModel::SpawningBiomass() const {
  adouble total = 0.0;
  for (const std::vector<adouble>& category : numbers_) {
    for (unsigned i = 0; i < ages_; ++i) total += category[i] * maturity_weight_[i];
  }
  return total;
}

adouble AnnualStockModel::Fish(double catch_amount, bool observe) {
  // A year with no catch leaves the numbers unchanged, and clears caught_ so that a composition in
  // that year sees no catch.
  if (catch_amount == 0.0) {
    if (observe) {
      for (adouble& caught : caught_) caught = 0.0;
    }
    return 0.0;
  }
  adouble vulnerable = VulnerableBiomass();
  adouble divisor = vulnerable;
  // Floors the vulnerable biomass the way FloorAtTiny does, with the division by 1e-15 written as
  // a multiplication, so the exploitation rate stays finite near zero.
  if (1e-15 - vulnerable.value() > 0.0) divisor = 1e-15 / (2.0 - vulnerable * 999999999999999.9);
  adouble exploitation = catch_amount / divisor;
  adouble penalty = 0.0;
  // For example, a catch of 500 from 400 vulnerable gives 1.25, which is capped at 0.99. When
  // penalised, the shortfall is 500 − 396 = 104, giving 10816 times the multiplier, or
  // (ln(500/396))² ≈ 0.0544 on the log scale.
  if (exploitation.value() - u_max_ > 0.0) {
    exploitation = u_max_;
    if (penalised_) {
      adouble wanted = catch_amount;
      adouble allowed = vulnerable * u_max_;
      adouble difference = penalty_log_scale_ ? log(FloorAtTiny(wanted)) - log(FloorAtTiny(allowed)) : wanted - allowed;
      penalty = difference * difference * penalty_multiplier_;
    }
  } else if (exploitation.value() < 0.0) {
    exploitation = 0.0;
  }
  for (unsigned i = 0; i < ages_; ++i) {
    // The rate at age scales with selectivity, so an age at full selectivity loses the whole
    // exploitation rate of its numbers.
    adouble rate = fishery_[i] * exploitation;
    if (observe) {
      adouble at_age = 0.0;
      for (const std::vector<adouble>& category : numbers_) at_age += category[i];
      // Numbers after natural mortality times the rate, summed over categories, as Multinomial
      // bins it.
      caught_[i] = at_age * rate;
    }
    adouble survival = 1.0 - rate;
    for (std::vector<adouble>& category : numbers_) category[i] *= survival;
  }
  return penalty;
}

adouble AnnualStockModel::DeltaProtected(const adouble& x, double delta) {
  // The same smooth floor as FloorAtTiny, with delta in place of 1e-15: equal to delta and with
  // slope 1 at x = delta.
  if (x.value() - delta >= 0.0) return x;
  return delta / (2.0 - x / delta);
}

adouble AnnualStockModel::LogNormal(const adouble& expected, double observed, double cv, double delta) {
  const double sigma = std::sqrt(std::log(1.0 + cv * cv));
  // sigma from the cv, as for the priors. The score is log sigma + z²/2, with z =
  // log(observed/expected)/sigma + sigma/2, and the expected value floored at delta.
  adouble z = log(observed / DeltaProtected(expected, delta)) / sigma + sigma / 2.0;
  return std::log(sigma) + 0.5 * (z * z);
}

adouble AnnualStockModel::Multinomial(const Composition& composition) {
  // counts must hold one entry per age from min_age to max_age; this is the last bin's index.
  const unsigned last = composition.max_age - composition.min_age;
  for (unsigned j = 0; j <= last; ++j) cells_[j] = 0.0;
  for (unsigned i = 0; i < ages_; ++i) {
    const unsigned age = min_age_ + i;
    if (age < composition.min_age) continue;
    if (age > composition.max_age && !composition.age_plus) break;
    // Older model ages fold into the last bin for a plus group: with ages 3 to 10, a model age of
    // 12 goes to bin 7.
    cells_[std::min(age - composition.min_age, last)] += caught_[i];
  }
  adouble total = 0.0;
  for (unsigned j = 0; j <= last; ++j) total += cells_[j];
  adouble score = composition.constant;
  for (unsigned j = 0; j <= last; ++j) {
    // Bins with a zero observed count add nothing, whatever their expected proportion.
    if (composition.counts[j] == 0.0) continue;
    adouble expected = 0.0;
    // When nothing was caught every expected proportion stays 0, which DeltaProtected turns into
    // delta/2.
    if (total.value() != 0.0) expected = cells_[j] / total;
    score -= composition.counts[j] * log(DeltaProtected(expected, composition.delta));
  }
  return score;
}

}  // namespace bench
}  // namespace korvel
