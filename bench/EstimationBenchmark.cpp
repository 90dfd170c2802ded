// What estimation costs: one objective plus gradient of a model fitted to data (a new tape of the objective, then
// the gradient from it, as the minimiser does for every accepted point), once through korvel and once through the
// same dynamics and likelihoods written by hand and taped the same way; and one whole estimation through korvel.
//
// Every measurement runs in a child process of its own. The automatic-differentiation library copies the value of
// every live adouble of the process onto each new tape, and its sweeps are sized by the most adoubles ever alive,
// so a model loaded before would be paid for by the hand-written tape, and korvel's objects would outlive their
// measurement into the iteration benchmarks that follow.
#include "EstimationBenchmark.h"

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigurationLoader/Loader.h"
#include "Estimates/Manager.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/TapeBuffers.h"
#include "Model/Model.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Utilities/Types.h"

namespace korvel {
namespace bench {
namespace {

using minimisers::adolc::TapeBuffers;

// ---------------------------------------------------------------------------------------------------------------
// The configuration

// A configuration file as blocks of keyword lines, enough for the hand-written model to read its data and start
// values from the same file that korvel loads: "#" comments, "@type label" headers, "a:b" year ranges.
class Blocks {
 public:
  explicit Blocks(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::string label;
    while (std::getline(file, line)) {
      line = line.substr(0, line.find('#'));
      std::istringstream words(line);
      std::string keyword;
      if (!(words >> keyword)) continue;
      if (keyword[0] == '@') {
        words >> label;
        types_[label] = keyword.substr(1);
        continue;
      }
      std::vector<std::string>& values = blocks_[label][keyword];
      for (std::string value; words >> value;) values.push_back(value);
    }
  }
  const std::vector<std::string>& Values(const std::string& label, const std::string& keyword) const {
    static const std::vector<std::string> none;
    auto block = blocks_.find(label);
    if (block == blocks_.end()) return none;
    auto values = block->second.find(keyword);
    return values == block->second.end() ? none : values->second;
  }
  double Number(const std::string& label, const std::string& keyword) const {
    const std::vector<std::string>& values = Values(label, keyword);
    return values.empty() ? 0.0 : std::stod(values[0]);
  }
  std::vector<double> Numbers(const std::string& label, const std::string& keyword) const {
    std::vector<double> result;
    for (const std::string& value : Values(label, keyword)) result.push_back(std::stod(value));
    return result;
  }
  std::vector<unsigned> Years(const std::string& label, const std::string& keyword) const {
    std::vector<unsigned> result;
    for (const std::string& value : Values(label, keyword)) {
      std::size_t colon = value.find(':');
      unsigned first = std::stoul(value.substr(0, colon));
      unsigned last = colon == std::string::npos ? first : std::stoul(value.substr(colon + 1));
      for (unsigned year = first; year <= last; ++year) result.push_back(year);
    }
    return result;
  }
  std::vector<std::string> LabelsOfType(const std::string& type) const {
    std::vector<std::string> labels;
    for (const auto& entry : types_) {
      if (entry.second == type) labels.push_back(entry.first);
    }
    return labels;
  }
  // The first value of the keyword, or the empty text.
  std::string Text(const std::string& label, const std::string& keyword) const {
    const std::vector<std::string>& values = Values(label, keyword);
    return values.empty() ? std::string() : values[0];
  }
  // The labels of the blocks that hold keyword with the given first value.
  std::vector<std::string> LabelsWith(const std::string& keyword, const std::string& value) const {
    std::vector<std::string> labels;
    for (const auto& block : blocks_) {
      auto found = block.second.find(keyword);
      if (found != block.second.end() && !found->second.empty() && found->second[0] == value)
        labels.push_back(block.first);
    }
    return labels;
  }

 private:
  std::map<std::string, std::map<std::string, std::vector<std::string>>> blocks_;
  std::map<std::string, std::string> types_;
};

// What the hand-written model below covers: a survey biomass index scored lognormal with the catchability
// survey_q and the logistic selectivity survey, the fishery's proportions at age scored multinomial, all of every
// category in the summer's mortality, and these four estimates with uniform priors, untransformed.
const char* const kEstimated[] = {"process[recruitment].r0", "catchability[survey_q].q", "selectivity[fishery].a50",
                                  "selectivity[fishery].ato95"};
constexpr const char* kAllCategories = "male.immature+male.mature+female.immature+female.mature";

bool HandWrittenModelCovers(const Blocks& blocks) {
  const std::vector<std::string> surveys = blocks.LabelsWith("type", "biomass");
  const std::vector<std::string> compositions = blocks.LabelsWith("type", "proportions_at_age");
  if (surveys.empty() || compositions.empty()) return false;
  for (const std::string& label : blocks.LabelsOfType("observation")) {
    const bool survey = blocks.Text(label, "type") == "biomass";
    const bool composition = blocks.Text(label, "type") == "proportions_at_age";
    if (!survey && !composition) return false;
    if (blocks.Text(label, "likelihood") != (survey ? "lognormal" : "multinomial")) return false;
    if (blocks.Text(label, "time_step") != "summer" || blocks.Text(label, "categories") != kAllCategories) return false;
    if (blocks.Text(label, "selectivities") != (survey ? "survey" : "fishery")) return false;
    if (survey && blocks.Text(label, "catchability") != "survey_q") return false;
  }
  std::vector<std::string> estimated;
  for (const std::string& label : blocks.LabelsOfType("estimate")) {
    if (blocks.Text(label, "type") != "uniform" || !blocks.Text(label, "transformation").empty()) return false;
    const std::string parameter = blocks.Text(label, "parameter");
    estimated.push_back(parameter.empty() ? label : parameter);
  }
  std::vector<std::string> covered(std::begin(kEstimated), std::end(kEstimated));
  std::sort(estimated.begin(), estimated.end());
  std::sort(covered.begin(), covered.end());
  return estimated == covered;
}

// The example once it holds what the hand-written model covers; until then the example's model with data of
// its own, beside this file.
std::string ConfigPath() {
  if (HandWrittenModelCovers(Blocks(KORVEL_EXAMPLE_CONFIG))) return KORVEL_EXAMPLE_CONFIG;
  const std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/estimation.txt";
}

// ---------------------------------------------------------------------------------------------------------------
// The hand-written model

// The example's population settings (examples/simple/korvel.txt); categories male immature, male mature, female
// immature, female mature.
constexpr unsigned kCategories = 4;
constexpr unsigned kMinAge = 1;
constexpr unsigned kAges = 30;
constexpr unsigned kInitialisationYears = 120;
constexpr unsigned kStartYear = 1975;
constexpr unsigned kModelYears = 50;
constexpr double kSteepness = 0.75;
const double kM[kCategories] = {0.12, 0.12, 0.10, 0.10};
const unsigned kSex[kCategories] = {0, 0, 1, 1};
const double kLinf[2] = {80, 90};
const double kK[2] = {0.22, 0.2};
const double kT0[2] = {-0.5, -0.4};
constexpr double kGrowthProportion = 0.25;  // of the year at the summer time step
constexpr double kA = 1.2e-11;
constexpr double kB = 3.0;
constexpr double kUMax = 0.7;

double Catch(unsigned year) {
  if (year < 1980) return 0.0;
  if (year < 2000) return std::round(4000.0 * (year - 1979) / 20.0);
  return 4000.0;
}

template <typename Real>
Real Logistic(unsigned age, const Real& a50, const Real& ato95) {
  Real t = (a50 - static_cast<double>(age)) / ato95;
  if (t > 5.0) return 0.0;
  if (t < -5.0) return 1.0;
  return 1.0 / (1.0 + pow(19.0, t));
}

// ln Gamma(x) by the same series as the multinomial likelihood, on plain numbers: its arguments are data.
double LnGamma(double x) {
  static const double kCoefficients[] = {76.18009172947146,  -86.50532032941678,   24.01409824083091,
                                         -1.231739572450155, 0.001208650973866179, -5.395239384953e-6};
  double tmp = x + 5.5;
  tmp = tmp - (x + 0.5) * std::log(tmp);
  double ser = 1.000000000190015;
  double y = x;
  for (double coefficient : kCoefficients) {
    y = y + 1.0;
    ser = ser + coefficient / y;
  }
  return std::log(2.5066282746310007 * ser / x) - tmp;
}

// A biomass index scored lognormal, and compositions at age scored multinomial, seen part way through the summer's
// mortality; read from the configuration.
struct Data {
  double survey_proportion = 0.5;
  std::map<unsigned, std::pair<double, double>> survey;  // year -> observed, cv
  double survey_delta = 1e-10;
  struct Composition {
    unsigned year;
    double proportion;
    std::vector<double> observed;
    double sample_size;
  };
  std::vector<Composition> compositions;
  double composition_delta = 1e-11;
  std::vector<double> survey_a50_ato95;
  // Start values of the four estimates: r0, q, the fishery's a50 and ato95.
  std::vector<double> start;
};

Data ReadData(const Blocks& blocks) {
  Data data;
  for (const std::string& label : blocks.LabelsWith("type", "biomass")) {
    data.survey_proportion = blocks.Number(label, "time_step_proportion");
    std::vector<unsigned> years = blocks.Years(label, "years");
    std::vector<double> observed = blocks.Numbers(label, "obs");
    std::vector<double> cvs = blocks.Numbers(label, "error_value");
    for (std::size_t i = 0; i < years.size(); ++i)
      data.survey[years[i]] = {observed[i], cvs.size() == 1 ? cvs[0] : cvs[i]};
  }
  for (const std::string& label : blocks.LabelsWith("type", "proportions_at_age")) {
    Data::Composition composition;
    composition.year = static_cast<unsigned>(blocks.Number(label, "year"));
    composition.proportion = blocks.Number(label, "time_step_proportion");
    composition.observed = blocks.Numbers(label, "obs");
    composition.sample_size = blocks.Number(label, "error_value");
    data.compositions.push_back(composition);
  }
  std::sort(data.compositions.begin(), data.compositions.end(),
            [](const Data::Composition& a, const Data::Composition& b) { return a.year < b.year; });
  data.survey_a50_ato95 = {blocks.Number("survey", "a50"), blocks.Number("survey", "ato95")};
  data.start = {blocks.Number("recruitment", "r0"), blocks.Number("survey_q", "q"), blocks.Number("fishery", "a50"),
                blocks.Number("fishery", "ato95")};
  return data;
}

// The example's dynamics with the fit's likelihoods, written as one would by hand: adouble only for what depends
// on the estimates (r0, the catchability, the fishery selectivity), plain numbers for every constant.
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
  }

  // The objective: the likelihoods of the survey and of the compositions, and the catch penalty.
  adouble Objective(const adouble& r0, const adouble& q, const adouble& a50, const adouble& ato95) {
    for (unsigned i = 0; i < kAges; ++i) fishery_[i] = Logistic<adouble>(kMinAge + i, a50, ato95);
    for (auto& category : numbers_) {
      for (adouble& number : category) number = 0.0;
    }
    adouble objective = 0.0;
    adouble b0 = 0.0;
    for (unsigned year = 0; year < kInitialisationYears; ++year) {
      Recruit(r0);
      Mature();
      NaturalMortality();
      b0 = SpawningBiomass();
      Age();
    }
    // The year before the first is the equilibrium's.
    adouble previous_biomass = b0;
    auto composition = data_.compositions.begin();
    for (unsigned year = kStartYear; year < kStartYear + kModelYears; ++year) {
      adouble ssb_ratio = previous_biomass / b0;
      const double b = (-1.0 + 5.0 * kSteepness) / (4.0 * kSteepness);
      Recruit(r0 * (ssb_ratio / (1.0 - b * (1.0 - ssb_ratio))));
      Mature();

      auto survey = data_.survey.find(year);
      const bool composition_year = composition != data_.compositions.end() && composition->year == year;
      adouble survey_before;
      if (survey != data_.survey.end()) survey_before = SurveyBiomass();
      if (composition_year) AtAge(composition_before_);

      NaturalMortality();
      objective += Fish(Catch(year));

      if (survey != data_.survey.end()) {
        adouble seen = survey_before + (SurveyBiomass() - survey_before) * data_.survey_proportion;
        objective += LogNormal(q * seen, survey->second.first, survey->second.second, data_.survey_delta);
      }
      if (composition_year) {
        AtAge(composition_after_);
        objective += Multinomial(*composition);
        ++composition;
      }
      previous_biomass = SpawningBiomass();
      Age();
    }
    return objective;
  }

 private:
  static adouble DeltaProtected(const adouble& x, double delta) {
    if (x.value() - delta >= 0.0) return x;
    return delta / (2.0 - x / delta);
  }
  static adouble LogNormal(const adouble& expected, double observed, double cv, double delta) {
    const double sigma = std::sqrt(std::log(1.0 + cv * cv));
    adouble z = log(observed / DeltaProtected(expected, delta)) / sigma + sigma / 2.0;
    return std::log(sigma) + 0.5 * (z * z);
  }
  adouble Multinomial(const Data::Composition& composition) {
    adouble total = 0.0;
    for (unsigned i = 0; i < kAges; ++i) {
      composition_after_[i] =
          composition_before_[i] + (composition_after_[i] - composition_before_[i]) * composition.proportion;
      total += composition_after_[i];
    }
    double constant = -LnGamma(composition.sample_size + 1.0);
    adouble score = 0.0;
    for (unsigned i = 0; i < kAges; ++i) {
      const double count = composition.sample_size * composition.observed[i];
      constant += LnGamma(count + 1.0);
      if (count != 0.0) score -= count * log(DeltaProtected(composition_after_[i] / total, data_.composition_delta));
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
  // The catch taken by weight, with the penalty for a catch the stock cannot give.
  adouble Fish(double catch_amount) {
    if (catch_amount == 0.0) return 0.0;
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
      adouble survival = 1.0 - fishery_[i] * exploitation;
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
  adouble fishery_[kAges];
  adouble numbers_[kCategories][kAges];
  adouble composition_before_[kAges];
  adouble composition_after_[kAges];
};

// ---------------------------------------------------------------------------------------------------------------
// Measuring

// One objective plus gradient: how long it takes and what its tape holds.
struct GradientFigures {
  double microseconds = 0.0;
  double objective = 0.0;
  std::vector<double> gradient;
  TapeBuffers::Statistics tape;
};

// Tapes objective at the point and takes the gradient from the tape, as the minimiser does, until a second has
// passed (at least 20 times, after 3 untimed runs); the time is the median of the timed runs.
GradientFigures MeasureGradient(const std::vector<double>& point,
                                const std::function<adouble(const std::vector<adouble>&)>& objective) {
  GradientFigures figures;
  figures.gradient.assign(point.size(), 0.0);
  TapeBuffers tape(0);
  auto once = [&] {
    tape.Start();
    std::vector<adouble> independents(point.size());
    for (std::size_t i = 0; i < point.size(); ++i) independents[i] <<= point[i];
    adouble value = objective(independents);
    value >>= figures.objective;
    tape.Finish();
    gradient(0, static_cast<int>(point.size()), point.data(), figures.gradient.data());
  };
  for (int i = 0; i < 3; ++i) once();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::vector<double> times;
  while (times.size() < 20 || Clock::now() - start < std::chrono::seconds(1)) {
    const Clock::time_point run_start = Clock::now();
    once();
    times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - run_start).count());
  }
  // The median: other work on the machine lengthens some runs, never shortens one.
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  figures.microseconds = times[times.size() / 2];
  figures.tape = tape.last_tape();
  tape.Release();
  return figures;
}

// Loads the configuration into korvel and validates and builds it, with a basic run; its reports are never
// written out.
void LoadKorvel(const std::string& path) {
  GlobalConfiguration::Instance()->set_global_value("config_file", path);
  configuration::Loader loader;
  loader.LoadConfigFile("");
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
  return MeasureGradient(data.start,
                         [&](const std::vector<adouble>& x) { return model.Objective(x[0], x[1], x[2], x[3]); });
}

struct EstimationFigures {
  double seconds = 0.0;
  int function_evaluations = 0;
  int gradient_evaluations = 0;
  double objective = 0.0;
};

// One whole estimation, its trace counted from a file in place of standard output.
EstimationFigures Estimation(const std::string& path) {
  LoadKorvel(path);
  EstimationFigures figures;
  std::FILE* trace = std::tmpfile();
  std::cout.flush();
  const int standard_output = dup(1);
  dup2(fileno(trace), 1);
  const auto start = std::chrono::steady_clock::now();
  Model::Instance()->Start(RunMode::kEstimation);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout.flush();
  dup2(standard_output, 1);
  figures.objective = ObjectiveFunction::Instance()->score().value();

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
  out << figures.microseconds << ' ' << figures.objective << ' ' << figures.tape.operations << ' '
      << figures.tape.locations << ' ' << figures.tape.values << ' ' << figures.tape.taylors << ' '
      << figures.tape.max_live << ' ' << figures.tape.written_to_file << ' ' << figures.gradient.size();
  for (double component : figures.gradient) out << ' ' << component;
}
void Read(std::istream& in, GradientFigures& figures) {
  std::size_t size = 0;
  in >> figures.microseconds >> figures.objective >> figures.tape.operations >> figures.tape.locations >>
      figures.tape.values >> figures.tape.taylors >> figures.tape.max_live >> figures.tape.written_to_file >> size;
  figures.gradient.assign(size, 0.0);
  for (double& component : figures.gradient) in >> component;
}
void Write(std::ostream& out, const EstimationFigures& figures) {
  out << figures.seconds << ' ' << figures.function_evaluations << ' ' << figures.gradient_evaluations << ' '
      << figures.objective;
}
void Read(std::istream& in, EstimationFigures& figures) {
  in >> figures.seconds >> figures.function_evaluations >> figures.gradient_evaluations >> figures.objective;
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
}

}  // namespace

void RunEstimationBenchmarks() {
  const std::string path = ConfigPath();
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

  EstimationFigures estimation;
  if (InChild<EstimationFigures>([&] { return Estimation(path); }, estimation)) {
    std::printf("Whole estimation of %s: %.3f s wall, %d function evaluations, %d gradients, final objective %.10g\n\n",
                path.c_str(), estimation.seconds, estimation.function_evaluations, estimation.gradient_evaluations,
                estimation.objective);
  } else {
    std::printf("Whole estimation of %s failed\n\n", path.c_str());
  }
  std::fflush(stdout);
}

}  // namespace bench
}  // namespace korvel
