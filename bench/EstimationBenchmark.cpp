// What estimation costs: one objective plus gradient of a model fitted to data (a new tape of the objective, then
// the gradient from it, as the minimiser does for every accepted point), once through korvel and once through the
// same dynamics and likelihoods written by hand and taped the same way; and whole estimations through korvel, of the
// example and of the three models of bench/models, as korvel -e runs them, judged by the processor time with the
// page faults and the peak memory, which an instruction count does not see.
//
// Every measurement runs in a child process of its own. The automatic-differentiation library copies the value of
// every live adouble of the process onto each new tape, and its sweeps are sized by the most adoubles ever alive,
// so a model loaded before would be paid for by the hand-written tape, and korvel's objects would outlive their
// measurement into the iteration benchmarks that follow.
#include "EstimationBenchmark.h"
#include "ExampleSettings.h"
#include "HandWritten.h"
#include "Measure.h"

#include <adolc/taping.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Estimates/Manager.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/TapeBuffers.h"
#include "Minimisers/Manager.h"
#include "Minimisers/Minimiser.h"
#include "Model/Model.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Utilities/Types.h"

namespace korvel {
namespace bench {
namespace {

using minimisers::adolc::TapeBuffers;

// Each whole fit runs this many times, in turn with the others: the machine's other work lengthens a run and never
// shortens one.
constexpr int kFitRounds = 3;

// ---------------------------------------------------------------------------------------------------------------
// The configuration

// One estimate of the hand-written model, in korvel's order of the estimates (that of the blocks, then of each
// block's targets).
struct Estimated {
  enum class Kind { kR0, kQ, kA50, kAto95, kYearClass };
  Kind kind;
  bool log = false;       // searched on the logarithm of the value
  unsigned position = 0;  // a year class strength's element of ycs_values, counted from 0
  double mu = 0.0;        // a year class strength's lognormal prior: its mean and cv
  double cv = 0.0;
};

// The estimates that the hand-written model covers: r0 and the catchability, each as it is or on its logarithm,
// the fishery selectivity's a50 and ato95, all with uniform priors; and year class strengths with lognormal
// priors. False for anything else.
bool ReadEstimated(const Blocks& blocks, std::vector<Estimated>& estimated) {
  static const std::pair<const char*, Estimated::Kind> kSingles[] = {
      {"process[recruitment].r0", Estimated::Kind::kR0},
      {"catchability[survey_q].q", Estimated::Kind::kQ},
      {"selectivity[fishery].a50", Estimated::Kind::kA50},
      {"selectivity[fishery].ato95", Estimated::Kind::kAto95}};
  const std::string year_classes = "process[recruitment].ycs_values(";
  for (const std::string& label : blocks.Labels("estimate")) {
    std::string target = blocks.Text("estimate", label, "parameter");
    if (target.empty()) target = label;
    const std::string type = blocks.Text("estimate", label, "type");
    const std::string transformation = blocks.Text("estimate", label, "transformation");
    bool found = false;
    for (const auto& single : kSingles) {
      if (target != single.first) continue;
      const bool may_be_log = single.second == Estimated::Kind::kR0 || single.second == Estimated::Kind::kQ;
      if (type != "uniform" || !(transformation.empty() || (may_be_log && transformation == "log"))) return false;
      Estimated estimate;
      estimate.kind = single.second;
      estimate.log = transformation == "log";
      estimated.push_back(estimate);
      found = true;
    }
    if (found) continue;
    if (target.rfind(year_classes, 0) != 0 || target.back() != ')') return false;
    if (type != "lognormal" || !transformation.empty()) return false;
    std::vector<unsigned> elements;
    Blocks::Expand(target.substr(year_classes.size(), target.size() - year_classes.size() - 1), elements);
    const std::vector<double> mu = blocks.Numbers("estimate", label, "mu");
    const std::vector<double> cv = blocks.Numbers("estimate", label, "cv");
    if (mu.size() < elements.size() || cv.size() < elements.size()) return false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      Estimated estimate;
      estimate.kind = Estimated::Kind::kYearClass;
      estimate.position = elements[i] - 1;
      estimate.mu = mu[i];
      estimate.cv = cv[i];
      estimated.push_back(estimate);
    }
  }
  return true;
}

constexpr const char* kAllCategories = "male.immature+male.mature+female.immature+female.mature";

// What the hand-written model below covers: a survey biomass index scored lognormal with the catchability
// survey_q and the logistic selectivity survey; compositions at age scored multinomial, either of the partition
// through the fishery selectivity or of the fishing process's whole catch; all of every category in the summer's
// mortality; r0, q, a50 and ato95 estimated, with year class strengths outside the standardised years if any.
bool HandWrittenModelCovers(const Blocks& blocks) {
  bool survey = false;
  bool composition = false;
  for (const std::string& label : blocks.Labels("observation")) {
    auto text = [&](const char* keyword) { return blocks.Text("observation", label, keyword); };
    const std::string type = text("type");
    if (text("time_step") != "summer" || text("categories") != kAllCategories) return false;
    if (type == "biomass") {
      survey = true;
      if (text("likelihood") != "lognormal" || text("selectivities") != "survey" || text("catchability") != "survey_q")
        return false;
    } else if (type == "proportions_at_age" || type == "process_proportions_at_age") {
      composition = true;
      if (text("likelihood") != "multinomial") return false;
      const bool catches = type == "process_proportions_at_age";
      if (text("selectivities") != (catches ? "all" : "fishery")) return false;
      if (catches && (text("process") != "fishing" || blocks.Number("observation", label, "process_proportion") != 1.0))
        return false;
    } else {
      return false;
    }
  }
  std::vector<Estimated> estimated;
  if (!survey || !composition || !ReadEstimated(blocks, estimated)) return false;
  int singles[4] = {0, 0, 0, 0};
  const std::vector<unsigned> standardised = blocks.WholeNumbers("recruitment", "recruitment", "standardise_ycs_years");
  const double first_year_class =
      blocks.Number("model", "", "start_year") - blocks.Number("recruitment", "recruitment", "ssb_offset");
  for (const Estimated& estimate : estimated) {
    if (estimate.kind != Estimated::Kind::kYearClass) {
      ++singles[static_cast<int>(estimate.kind)];
      continue;
    }
    // Standardising would rescale an estimated strength with the others; without a list every year is standardised.
    const unsigned year_class = static_cast<unsigned>(first_year_class) + estimate.position;
    if (standardised.empty() || std::count(standardised.begin(), standardised.end(), year_class) != 0) return false;
  }
  return singles[0] == 1 && singles[1] == 1 && singles[2] == 1 && singles[3] == 1;
}

// ---------------------------------------------------------------------------------------------------------------
// The hand-written model

using namespace example;
constexpr unsigned kSsbOffset = 2;
constexpr double kGrowthProportion = kGrowthProportions[0];  // of the year at the summer time step

template <typename Real>
Real Logistic(unsigned age, const Real& a50, const Real& ato95) {
  Real t = (a50 - static_cast<double>(age)) / ato95;
  if (t > 5.0) return 0.0;
  if (t < -5.0) return 1.0;
  return 1.0 / (1.0 + pow(19.0, t));
}

// A biomass index scored lognormal and compositions at age scored multinomial, seen in the summer's mortality; the
// estimates and their start values; read from the configuration.
struct Data {
  double survey_proportion = 0.5;
  std::map<unsigned, std::pair<double, double>> survey;  // year -> observed, cv
  double survey_delta = 1e-10;
  struct Composition {
    unsigned year;
    // The fishing process's catch, or the partition through the fishery selectivity part way through the mortality.
    bool catches;
    double proportion;
    unsigned min_age;
    unsigned max_age;
    bool age_plus;
    std::vector<double> observed;
    double sample_size;
  };
  std::vector<Composition> compositions;
  double composition_delta = 1e-11;
  std::vector<double> survey_a50_ato95;
  // The year class strengths as configured, those of the standardised years scaled to a mean of 1.
  std::vector<double> year_classes;
  std::vector<Estimated> estimated;
  // The start values on the scale of the search, in the order of estimated.
  std::vector<double> start;
};

Data ReadData(const Blocks& blocks) {
  Data data;
  for (const std::string& label : blocks.Labels("observation")) {
    const std::string type = blocks.Text("observation", label, "type");
    if (type == "biomass") {
      data.survey_proportion = blocks.Number("observation", label, "time_step_proportion", 0.5);
      std::vector<unsigned> years = blocks.WholeNumbers("observation", label, "years");
      std::vector<double> observed = blocks.Numbers("observation", label, "obs");
      std::vector<double> cvs = blocks.Numbers("observation", label, "error_value");
      for (std::size_t i = 0; i < years.size(); ++i)
        data.survey[years[i]] = {observed[i], cvs.size() == 1 ? cvs[0] : cvs[i]};
      continue;
    }
    Data::Composition composition;
    composition.year = static_cast<unsigned>(blocks.Number("observation", label, "year"));
    composition.catches = type == "process_proportions_at_age";
    composition.proportion = composition.catches ? blocks.Number("observation", label, "process_proportion", 0.5)
                                                 : blocks.Number("observation", label, "time_step_proportion", 0.5);
    composition.min_age = static_cast<unsigned>(blocks.Number("observation", label, "min_age"));
    composition.max_age = static_cast<unsigned>(blocks.Number("observation", label, "max_age"));
    composition.age_plus = blocks.Text("observation", label, "age_plus") != "false";
    composition.observed = blocks.Numbers("observation", label, "obs");
    composition.sample_size = blocks.Number("observation", label, "error_value");
    data.compositions.push_back(composition);
  }
  std::sort(data.compositions.begin(), data.compositions.end(),
            [](const Data::Composition& a, const Data::Composition& b) { return a.year < b.year; });
  data.survey_a50_ato95 = {blocks.Number("selectivity", "survey", "a50"),
                           blocks.Number("selectivity", "survey", "ato95")};

  data.year_classes = blocks.Numbers("recruitment", "recruitment", "ycs_values");
  std::vector<unsigned> standardised = blocks.WholeNumbers("recruitment", "recruitment", "standardise_ycs_years");
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < data.year_classes.size(); ++i) {
    const unsigned year_class = kStartYear + static_cast<unsigned>(i) - kSsbOffset;
    if (standardised.empty() || std::count(standardised.begin(), standardised.end(), year_class) != 0)
      positions.push_back(i);
  }
  double mean = 0.0;
  for (std::size_t position : positions) mean += data.year_classes[position];
  mean /= static_cast<double>(positions.size());
  for (std::size_t position : positions) data.year_classes[position] /= mean;

  ReadEstimated(blocks, data.estimated);
  for (const Estimated& estimate : data.estimated) {
    double value = 0.0;
    switch (estimate.kind) {
      case Estimated::Kind::kR0:
        value = blocks.Number("recruitment", "recruitment", "r0");
        break;
      case Estimated::Kind::kQ:
        value = blocks.Number("catchability", "survey_q", "q");
        break;
      case Estimated::Kind::kA50:
        value = blocks.Number("selectivity", "fishery", "a50");
        break;
      case Estimated::Kind::kAto95:
        value = blocks.Number("selectivity", "fishery", "ato95");
        break;
      case Estimated::Kind::kYearClass:
        value = data.year_classes[estimate.position];
        break;
    }
    data.start.push_back(estimate.log ? std::log(value) : value);
  }
  return data;
}

// The example's dynamics with the fit's likelihoods and priors, written as one would by hand: adouble only for
// what depends on the estimates (r0, the catchability, the fishery selectivity, the estimated year class
// strengths), plain numbers for every constant.
class HandWrittenModel {
 public:
  explicit HandWrittenModel(const Data& data) : data_(data) {
    for (unsigned i = 0; i < kAges; ++i) {
      const unsigned age = kMinAge + i;
      natural_selectivity_[i] = Logistic<double>(age, 4.0, 3.0);
      maturity_[i] = Logistic<double>(age, 6.0, 2.5);
      survey_selectivity_[i] = Logistic<double>(age, data.survey_a50_ato95[0], data.survey_a50_ato95[1]);
      for (unsigned sex = 0; sex < 2; ++sex) {
        double size = kLinf[sex] * (1.0 - std::exp(-kK[sex] * ((age + kGrowthProportion) - kT0[sex])));
        weight_[sex][i] = 1000.0 * (kA * std::pow(size, kB));
      }
    }
    for (unsigned c = 0; c < kCategories; ++c) {
      for (unsigned i = 0; i < kAges; ++i) survival_[c][i] = std::exp(natural_selectivity_[i] * -kM[c]);
    }
    for (const Estimated& estimate : data.estimated) {
      if (estimate.kind == Estimated::Kind::kYearClass)
        year_class_prior_sigma_.push_back(std::sqrt(std::log(1.0 + estimate.cv * estimate.cv)));
    }
  }

  // The objective at the estimates x (in the order of the data's estimates, on the search's scale): the
  // likelihoods of the survey and of the compositions, the catch penalty and the priors.
  adouble Objective(const std::vector<adouble>& x) {
    Singles singles;
    adouble objective = 0.0;
    TakeEstimates(x, singles, objective);

    for (unsigned i = 0; i < kAges; ++i) fishery_[i] = Logistic<adouble>(kMinAge + i, singles.a50, singles.ato95);
    for (auto& category : numbers_) {
      for (adouble& number : category) number = 0.0;
    }
    adouble b0 = 0.0;
    for (unsigned year = 0; year < kInitialisationYears; ++year) {
      Recruit(singles.r0);
      Mature();
      NaturalMortality();
      b0 = SpawningBiomass();
      Age();
    }
    // The year before the first is the equilibrium's.
    adouble previous_biomass = b0;
    auto composition = data_.compositions.begin();
    for (unsigned year = kStartYear; year < kStartYear + kModelYears; ++year) {
      RecruitYearClass(year, singles.r0, b0, previous_biomass);
      FishAndObserve(year, singles.q, composition, objective);
      previous_biomass = SpawningBiomass();
      Age();
    }
    return objective;
  }

 private:
  // The single values that the estimates set, on the model's scale.
  struct Singles {
    adouble r0;
    adouble q;
    adouble a50;
    adouble ato95;
  };

  // Takes the estimates x onto the model's scale: the single values into singles, the year class strengths as
  // pointers into x, with their lognormal priors added to objective.
  void TakeEstimates(const std::vector<adouble>& x, Singles& singles, adouble& objective) {
    for (const adouble*& strength : estimated_year_class_) strength = nullptr;
    auto sigma = year_class_prior_sigma_.begin();
    for (std::size_t i = 0; i < data_.estimated.size(); ++i) {
      const Estimated& estimate = data_.estimated[i];
      switch (estimate.kind) {
        case Estimated::Kind::kR0:
          singles.r0 = estimate.log ? exp(x[i]) : x[i];
          break;
        case Estimated::Kind::kQ:
          singles.q = estimate.log ? exp(x[i]) : x[i];
          break;
        case Estimated::Kind::kA50:
          singles.a50 = x[i];
          break;
        case Estimated::Kind::kAto95:
          singles.ato95 = x[i];
          break;
        case Estimated::Kind::kYearClass: {
          estimated_year_class_[estimate.position] = &x[i];
          adouble z = log(x[i] / estimate.mu) / *sigma + 0.5 * *sigma;
          objective += log(x[i]) + 0.5 * (z * z);
          ++sigma;
          break;
        }
      }
    }
  }

  // The year's recruits, from the spawning biomass of the year before by the Beverton-Holt curve and the year
  // class strength, then the year's maturation.
  void RecruitYearClass(unsigned year, const adouble& r0, const adouble& b0, const adouble& previous_biomass) {
    adouble ssb_ratio = previous_biomass / b0;
    const double b = (-1.0 + 5.0 * kSteepness) / (4.0 * kSteepness);
    adouble recruits = r0 * (ssb_ratio / (1.0 - b * (1.0 - ssb_ratio)));
    const unsigned position = year - kStartYear;
    if (estimated_year_class_[position] != nullptr)
      recruits *= *estimated_year_class_[position];
    else if (data_.year_classes[position] != 1.0)
      recruits *= data_.year_classes[position];
    Recruit(recruits);
    Mature();
  }

  // The summer's mortality, natural then the catch, with what the survey and the year's composition, if any, see of
  // it; their likelihoods and the catch penalty are added to objective, and composition moves past the year's.
  void FishAndObserve(unsigned year, const adouble& q, std::vector<Data::Composition>::const_iterator& composition,
                      adouble& objective) {
    auto survey = data_.survey.find(year);
    const bool composition_year = composition != data_.compositions.end() && composition->year == year;
    const bool partition_composition = composition_year && !composition->catches;
    adouble survey_before;
    if (survey != data_.survey.end()) survey_before = SurveyBiomass();
    if (partition_composition) AtAge(composition_before_);

    NaturalMortality();
    objective += Fish(Catch(year), composition_year && composition->catches);

    if (survey != data_.survey.end()) {
      adouble seen = survey_before + (SurveyBiomass() - survey_before) * data_.survey_proportion;
      objective += LogNormal(q * seen, survey->second.first, survey->second.second, data_.survey_delta);
    }
    if (composition_year) {
      if (partition_composition) {
        AtAge(composition_after_);
        for (unsigned i = 0; i < kAges; ++i) {
          composition_after_[i] =
              composition_before_[i] + (composition_after_[i] - composition_before_[i]) * composition->proportion;
        }
      } else if (composition->proportion != 1.0) {
        for (adouble& caught : composition_after_) caught *= composition->proportion;
      }
      objective += Multinomial(*composition);
      ++composition;
    }
  }

  static adouble DeltaProtected(const adouble& x, double delta) {
    if (x.value() - delta >= 0.0) return x;
    return delta / (2.0 - x / delta);
  }
  static adouble LogNormal(const adouble& expected, double observed, double cv, double delta) {
    const double sigma = std::sqrt(std::log(1.0 + cv * cv));
    adouble z = log(observed / DeltaProtected(expected, delta)) / sigma + sigma / 2.0;
    return std::log(sigma) + 0.5 * (z * z);
  }
  // The composition's expected numbers at age are in composition_after_; they are gathered into its age cells.
  adouble Multinomial(const Data::Composition& composition) {
    const unsigned cells = composition.max_age - composition.min_age + 1;
    for (unsigned j = 0; j < cells; ++j) cells_[j] = 0.0;
    for (unsigned i = 0; i < kAges; ++i) {
      const unsigned age = kMinAge + i;
      if (age < composition.min_age || (age > composition.max_age && !composition.age_plus)) continue;
      cells_[std::min(age, composition.max_age) - composition.min_age] += composition_after_[i];
    }
    adouble total = 0.0;
    for (unsigned j = 0; j < cells; ++j) total += cells_[j];
    double constant = -LnGamma(composition.sample_size + 1.0);
    adouble score = 0.0;
    for (unsigned j = 0; j < cells; ++j) {
      const double count = composition.sample_size * composition.observed[j];
      constant += LnGamma(count + 1.0);
      if (count != 0.0) score -= count * log(DeltaProtected(cells_[j] / total, data_.composition_delta));
    }
    return score + constant;
  }

  void Recruit(const adouble& amount) {
    numbers_[0][0] += amount * 0.5;
    numbers_[2][0] += amount * 0.5;
  }
  void Mature() {
    for (unsigned immature : {0u, 2u}) {
      for (unsigned i = 0; i < kAges; ++i) {
        adouble moved = maturity_[i] * numbers_[immature][i];
        numbers_[immature][i] -= moved;
        numbers_[immature + 1][i] += moved;
      }
    }
  }
  void NaturalMortality() {
    for (unsigned c = 0; c < kCategories; ++c) {
      for (unsigned i = 0; i < kAges; ++i) numbers_[c][i] *= survival_[c][i];
    }
  }
  // The catch taken by weight, with the penalty for a catch the stock cannot give; the catch in numbers at age
  // goes to composition_after_ when it is observed.
  adouble Fish(double catch_amount, bool observed) {
    if (catch_amount == 0.0) {
      if (observed) {
        for (adouble& caught : composition_after_) caught = 0.0;
      }
      return 0.0;
    }
    adouble vulnerable = 0.0;
    for (unsigned c = 0; c < kCategories; ++c) {
      for (unsigned i = 0; i < kAges; ++i) vulnerable += numbers_[c][i] * (fishery_[i] * weight_[kSex[c]][i]);
    }
    adouble exploitation = catch_amount / vulnerable;
    adouble penalty = 0.0;
    if (exploitation.value() > kUMax) {
      exploitation = kUMax;
      adouble shortfall = catch_amount - vulnerable * kUMax;
      penalty = shortfall * shortfall;
    }
    for (unsigned i = 0; i < kAges; ++i) {
      adouble rate = fishery_[i] * exploitation;
      if (observed) composition_after_[i] = (numbers_[0][i] + numbers_[1][i] + numbers_[2][i] + numbers_[3][i]) * rate;
      adouble survival = 1.0 - rate;
      for (unsigned c = 0; c < kCategories; ++c) numbers_[c][i] *= survival;
    }
    return penalty;
  }
  adouble SpawningBiomass() const {
    adouble value = 0.0;
    for (unsigned mature : {1u, 3u}) {
      for (unsigned i = 0; i < kAges; ++i) value += numbers_[mature][i] * weight_[kSex[mature]][i];
    }
    return value;
  }
  adouble SurveyBiomass() const {
    adouble value = 0.0;
    for (unsigned c = 0; c < kCategories; ++c) {
      for (unsigned i = 0; i < kAges; ++i) value += numbers_[c][i] * (survey_selectivity_[i] * weight_[kSex[c]][i]);
    }
    return value;
  }
  // The fishery's selected numbers at age over every category.
  void AtAge(adouble (&cells)[kAges]) const {
    for (unsigned i = 0; i < kAges; ++i) {
      adouble sum = numbers_[0][i] + numbers_[1][i] + numbers_[2][i] + numbers_[3][i];
      cells[i] = sum * fishery_[i];
    }
  }
  void Age() {
    for (auto& category : numbers_) {
      adouble plus = category[kAges - 1] + category[kAges - 2];
      for (unsigned i = kAges - 2; i > 0; --i) category[i] = category[i - 1];
      category[0] = 0.0;
      category[kAges - 1] = plus;
    }
  }

  const Data& data_;
  double natural_selectivity_[kAges];
  double maturity_[kAges];
  double survey_selectivity_[kAges];
  double weight_[2][kAges];
  double survival_[kCategories][kAges];
  std::vector<double> year_class_prior_sigma_;
  const adouble* estimated_year_class_[kModelYears];
  adouble fishery_[kAges];
  adouble numbers_[kCategories][kAges];
  adouble composition_before_[kAges];
  adouble composition_after_[kAges];
  adouble cells_[kAges];
};

// ---------------------------------------------------------------------------------------------------------------
// Measuring

// One objective plus gradient: how long it takes and what its tape holds; and the Hessian from the same tape, as the
// check of a converged search takes it.
struct GradientFigures {
  double microseconds = 0.0;
  double hessian_microseconds = 0.0;
  double objective = 0.0;
  std::vector<double> gradient;
  TapeBuffers::Statistics tape;
};

// Tapes objective at the point and takes the gradient from the tape, as the minimiser does; then the Hessian from
// the last tape.
GradientFigures MeasureGradient(const std::vector<double>& point,
                                const std::function<adouble(const std::vector<adouble>&)>& objective) {
  GradientFigures figures;
  figures.gradient.assign(point.size(), 0.0);
  const int n = static_cast<int>(point.size());
  TapeBuffers tape(0, n);
  auto once = [&] {
    tape.Start();
    std::vector<adouble> independents(point.size());
    for (std::size_t i = 0; i < point.size(); ++i) independents[i] <<= point[i];
    adouble value = objective(independents);
    value >>= figures.objective;
    tape.Finish();
    // The first tape learns the sizes and keeps no Taylor values.
    if (!tape.taylors_kept()) tape.Evaluate(n, point.data(), 1, &figures.objective, true);
    tape.Gradient(n, 1, figures.gradient.data());
  };
  figures.microseconds = MedianMicroseconds(once);
  figures.tape = tape.last_tape();
  std::vector<std::vector<double>> hessian;
  figures.hessian_microseconds = MedianMicroseconds([&] { tape.Hessian(point, hessian); });
  tape.Release();
  return figures;
}

GradientFigures KorvelGradient(const std::string& path) {
  LoadKorvel(path);
  Model::Instance()->Start(RunMode::kBasic);
  minimisers::adolc::CallBack callback;
  std::vector<double> start;
  for (const auto& estimate : estimates::Manager::Instance().GetEnabled())
    start.push_back(estimate->GetValue().value());
  return MeasureGradient(start, [&](const std::vector<adouble>& candidates) { return callback(candidates); });
}

GradientFigures HandWrittenGradient(const std::string& path) {
  Data data = ReadData(Blocks(path));
  HandWrittenModel model(data);
  return MeasureGradient(data.start, [&](const std::vector<adouble>& x) { return model.Objective(x); });
}

struct EstimationFigures {
  double seconds = 0.0;
  int function_evaluations = 0;
  int gradient_evaluations = 0;
  double objective = 0.0;
  // The searches of the fit, at how many of their ends the curvature was taken, and whether the fit ended "VUZ
  // CONVERGENCE".
  int searches = 0;
  int hessian_checks = 0;
  int converged = 0;
  // What the fit cost the process it ran in, from loading on.
  ProcessCost cost;
};

// One whole estimation as korvel -e runs it, from loading the configuration: its trace counted from a file in place
// of standard output.
EstimationFigures Estimation(const std::string& path) {
  EstimationFigures figures;
  std::FILE* trace = std::tmpfile();
  std::cout.flush();
  const int standard_output = dup(1);
  dup2(fileno(trace), 1);
  const auto start = std::chrono::steady_clock::now();
  ProcessCostMeter meter;
  LoadKorvel(path);
  Model::Instance()->Start(RunMode::kEstimation);
  figures.cost = meter.Stop();
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout.flush();
  dup2(standard_output, 1);
  figures.objective = ObjectiveFunction::Instance()->score().value();
  const Minimiser::Ending& ending = minimisers::Manager::Instance().active_minimiser()->ending();
  figures.searches = ending.searches;
  figures.hessian_checks = ending.hessian_checks;
  figures.converged = ending.converged ? 1 : 0;

  std::rewind(trace);
  char line[4096];
  while (std::fgets(line, sizeof(line), trace)) {
    const std::string text = line;
    if (text.rfind("About to trace the objective", 0) == 0) ++figures.function_evaluations;
    if (text.rfind("About to eval gradient", 0) == 0) ++figures.gradient_evaluations;
  }
  std::fclose(trace);
  return figures;
}

void Write(std::ostream& out, const GradientFigures& figures) {
  out << figures.microseconds << ' ' << figures.hessian_microseconds << ' ' << figures.objective << ' '
      << figures.tape.operations << ' ' << figures.tape.locations << ' ' << figures.tape.values << ' '
      << figures.tape.taylors << ' ' << figures.tape.max_live << ' ' << figures.tape.written_to_file << ' '
      << figures.gradient.size();
  for (double component : figures.gradient) out << ' ' << component;
}
void Read(std::istream& in, GradientFigures& figures) {
  std::size_t size = 0;
  in >> figures.microseconds >> figures.hessian_microseconds >> figures.objective >> figures.tape.operations >>
      figures.tape.locations >> figures.tape.values >> figures.tape.taylors >> figures.tape.max_live >>
      figures.tape.written_to_file >> size;
  figures.gradient.assign(size, 0.0);
  for (double& component : figures.gradient) in >> component;
}
void Write(std::ostream& out, const EstimationFigures& figures) {
  out << figures.seconds << ' ' << figures.function_evaluations << ' ' << figures.gradient_evaluations << ' '
      << figures.objective << ' ' << figures.searches << ' ' << figures.hessian_checks << ' ' << figures.converged
      << ' ' << figures.cost.cpu_seconds << ' ' << figures.cost.page_faults << ' ' << figures.cost.peak_rss_mb << ' '
      << figures.cost.instructions;
}
void Read(std::istream& in, EstimationFigures& figures) {
  in >> figures.seconds >> figures.function_evaluations >> figures.gradient_evaluations >> figures.objective >>
      figures.searches >> figures.hessian_checks >> figures.converged >> figures.cost.cpu_seconds >>
      figures.cost.page_faults >> figures.cost.peak_rss_mb >> figures.cost.instructions;
}

// Runs work in a child process and reads back the figures it wrote; false when it wrote none.
template <typename Figures>
bool InChild(const std::function<Figures()>& work, Figures& figures) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  std::cout.flush();
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    Figures result = work();
    std::ostringstream text;
    text.precision(17);
    Write(text, result);
    const std::string bytes = text.str();
    ssize_t written = write(channel[1], bytes.data(), bytes.size());
    (void)written;
    close(channel[1]);
    std::cout.flush();
    _exit(0);
  }
  close(channel[1]);
  std::string bytes;
  char buffer[4096];
  for (ssize_t read_bytes; (read_bytes = read(channel[0], buffer, sizeof(buffer))) > 0;)
    bytes.append(buffer, read_bytes);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.empty()) return false;
  std::istringstream text(bytes);
  Read(text, figures);
  return true;
}

void PrintTape(const char* name, const GradientFigures& figures) {
  std::printf(
      "  %-13s %9.0f us  objective %.10g  tape: %zu operations, %zu locations, %zu values, %zu Taylor values, "
      "%zu live at most%s\n",
      name, figures.microseconds, figures.objective, figures.tape.operations, figures.tape.locations,
      figures.tape.values, figures.tape.taylors, figures.tape.max_live,
      figures.tape.written_to_file ? ", WRITTEN TO FILE" : "");
  std::printf(
      "  %-13s %9.0f us  Hessian from the same tape (%zu estimates), the check of a converged search: %.1f "
      "objectives plus gradients\n",
      "", figures.hessian_microseconds, figures.gradient.size(), figures.hessian_microseconds / figures.microseconds);
}

}  // namespace

void RunEstimationBenchmarks() {
  const std::string path = KORVEL_EXAMPLE_CONFIG;
  std::printf("Objective plus gradient (a new tape, then the gradient from it) of %s\n", path.c_str());
  if (!HandWrittenModelCovers(Blocks(path)))
    std::printf("  the hand-written model does not cover this configuration: compare the objectives below\n");
  GradientFigures hand_written;
  GradientFigures korvel;
  const bool hand_written_ran = InChild<GradientFigures>([&] { return HandWrittenGradient(path); }, hand_written);
  const bool korvel_ran = InChild<GradientFigures>([&] { return KorvelGradient(path); }, korvel);
  if (hand_written_ran) PrintTape("hand-written", hand_written);
  if (korvel_ran) PrintTape("korvel", korvel);
  if (hand_written_ran && korvel_ran) {
    double largest_difference = 0.0;
    for (std::size_t i = 0; i < korvel.gradient.size() && i < hand_written.gradient.size(); ++i) {
      const double scale = std::max(std::fabs(hand_written.gradient[i]), 1e-300);
      largest_difference =
          std::max(largest_difference, std::fabs(korvel.gradient[i] - hand_written.gradient[i]) / scale);
    }
    std::printf("  same model: objectives differ by %.3g (relative), gradients by at most %.3g (relative)\n",
                std::fabs(korvel.objective - hand_written.objective) / std::fabs(hand_written.objective),
                largest_difference);
    std::printf("  korvel / hand-written: time %.3f (at most 1.3), operations %.3f, locations %.3f, live %.3f\n",
                korvel.microseconds / hand_written.microseconds,
                double(korvel.tape.operations) / double(hand_written.tape.operations),
                double(korvel.tape.locations) / double(hand_written.tape.locations),
                double(korvel.tape.max_live) / double(hand_written.tape.max_live));
  } else {
    std::printf("  a measurement failed (hand-written %s, korvel %s)\n", hand_written_ran ? "ran" : "failed",
                korvel_ran ? "ran" : "failed");
  }

  std::printf(
      "Whole fits as korvel -e runs them (from loading, with every search of the fit and its check), each in a "
      "process of its own, %d times in turn; the best processor time, with its page faults and instructions, "
      "and the highest peak resident memory:\n",
      kFitRounds);
  const std::string models = KORVEL_BENCH_MODELS;
  const std::vector<std::string> fits = {path, models + "/ages_20_years_40_categories_1.txt",
                                         models + "/ages_50_years_100_categories_2.txt",
                                         models + "/ages_100_years_200_categories_4.txt"};
  std::vector<EstimationFigures> best(fits.size());
  std::vector<bool> ran(fits.size(), true);
  std::vector<double> peak_rss_mb(fits.size(), 0.0);
  for (int round = 0; round < kFitRounds; ++round) {
    for (std::size_t i = 0; i < fits.size(); ++i) {
      EstimationFigures estimation;
      if (!ran[i] || !InChild<EstimationFigures>([&] { return Estimation(fits[i]); }, estimation)) {
        ran[i] = false;
        continue;
      }
      peak_rss_mb[i] = std::max(peak_rss_mb[i], estimation.cost.peak_rss_mb);
      if (round == 0 || estimation.cost.cpu_seconds < best[i].cost.cpu_seconds) best[i] = estimation;
    }
  }
  for (std::size_t i = 0; i < fits.size(); ++i) {
    if (!ran[i]) {
      std::printf("  %s: the fit failed\n", fits[i].c_str());
      continue;
    }
    const EstimationFigures& estimation = best[i];
    std::printf(
        "  %s: %d search%s, %d Hessian check%s, %d function evaluations, %d gradients, %s, final objective %.10g\n",
        fits[i].c_str(), estimation.searches, estimation.searches == 1 ? "" : "es", estimation.hessian_checks,
        estimation.hessian_checks == 1 ? "" : "s", estimation.function_evaluations, estimation.gradient_evaluations,
        estimation.converged ? "VUZ CONVERGENCE" : "not converged", estimation.objective);
    char instructions[64] = "not counted (no counter on this machine)";
    if (estimation.cost.instructions >= 0.0)
      std::snprintf(instructions, sizeof(instructions), "%.1f million", estimation.cost.instructions * 1e-6);
    std::printf("    cpu %.4f s (%.3f s wall), %.0f page faults, peak RSS %.1f MB, instructions %s\n",
                estimation.cost.cpu_seconds, estimation.seconds, estimation.cost.page_faults, peak_rss_mb[i],
                instructions);
    std::fflush(stdout);
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace bench
}  // namespace korvel
