// The base of the sampler tests: a small model whose free catchabilities are the estimated values (nothing in the
// model reads them, so the objective function is their priors alone), a minimiser whose covariance matrix the test
// gives, a sampler configured as an "mcmc" block would configure it, and the random stream started afresh.
#ifndef KORVEL_TESTS_UNIT_MCMC_MCMCFIXTURE_H_
#define KORVEL_TESTS_UNIT_MCMC_MCMCFIXTURE_H_

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "MCMC/MCMC.h"
#include "Minimisers/Minimiser.h"
#include "ModelFixture.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace testing {

// A minimiser that searches nothing and hands over the covariance matrix it was given.
class GivenCovarianceMinimiser : public Minimiser {
 public:
  explicit GivenCovarianceMinimiser(const std::vector<std::vector<double>>& rows) {
    const std::size_t columns = rows.empty() ? 0 : rows[0].size();
    covariance_matrix_.resize(rows.size(), columns, false);
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t j = 0; j < columns; ++j) covariance_matrix_(i, j) = rows[i][j];
  }
  void Execute() override {}
  // The Hessian and the ending of the search the covariance matrix would have come from.
  void SetSearch(const Hessian& hessian, bool converged, const std::string& words,
                 const std::vector<const Estimate*>& flat = {}) {
    label_ = "search";
    hessian_ = hessian;
    hessian_size_ = static_cast<unsigned>(hessian.size());
    hessian_allocated_ = true;
    ending_ = {converged, words, 0, 0, flat};
  }

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
};

// Keeps every link the chain hands over, as a chain report would write them out.
class ChainRecorder : public mcmc::LinkWriter {
 public:
  void WriteLink(unsigned position, const mcmc::ChainLink& link) override {
    positions_.push_back(position);
    links_.push_back(link);
  }
  const std::vector<unsigned>& positions() const { return positions_; }
  const std::vector<mcmc::ChainLink>& links() const { return links_; }

 private:
  std::vector<unsigned> positions_;
  std::vector<mcmc::ChainLink> links_;
};

// The sampler with its steps and working state open to the tests.
class MCMCAccess : public MCMC {
 public:
  using MCMC::AcceptJump;
  using MCMC::UpdateStepSize;

  // The links handed over from now on, besides those handed to the chain reports.
  void RecordChain() { link_writers_.push_back(&recorder_); }
  const std::vector<mcmc::ChainLink>& chain() const { return recorder_.links(); }
  const std::vector<unsigned>& positions() const { return recorder_.positions(); }
  std::size_t link_writer_count() const { return link_writers_.size(); }

  void UseMinimiser(const std::shared_ptr<Minimiser>& minimiser) { minimiser_ = minimiser; }
  void SetCounters(unsigned successful_jumps, unsigned jumps_since_adapt, unsigned successful_jumps_since_adapt) {
    successful_jumps_ = successful_jumps;
    jumps_since_adapt_ = jumps_since_adapt;
    successful_jumps_since_adapt_ = successful_jumps_since_adapt;
  }
  void SetStepSize(double step_size) { step_size_ = step_size; }
  unsigned jumps_since_adapt() const { return jumps_since_adapt_; }
  unsigned successful_jumps_since_adapt() const { return successful_jumps_since_adapt_; }
  const std::vector<unsigned>& adapt_stepsize_at() const { return adapt_stepsize_at_; }
  Matrix& mutable_covariance_matrix() { return covariance_matrix_; }

 private:
  ChainRecorder recorder_;
};

// The published generator and normal draw, written out again so that a test knows the draws the chain must use.
class ReferenceStream {
 public:
  explicit ReferenceStream(std::uint32_t seed = 123) : engine_(seed) {}
  double Unit() { return static_cast<double>(engine_()) * 2.3283064365386963e-10; }
  // cos(2 pi u1) * sqrt(-2 ln(1 - u2)), u1 drawn first.
  double Normal() {
    const double u1 = Unit();
    const double u2 = Unit();
    return std::cos(6.283185307179586 * u1) * std::sqrt(-2.0 * std::log(1.0 - u2));
  }
  double ChiSquared(int degrees_of_freedom) {
    double sum = 0.0;
    for (int i = 0; i < degrees_of_freedom; ++i) {
      const double z = Normal();
      sum += z * z;
    }
    return sum;
  }

 private:
  std::mt19937 engine_;
};

class MCMCFixture : public ModelFixture {
 protected:
  using Lines = std::vector<std::string>;

  void SetUp() override {
    ModelFixture::SetUp();
    utilities::RandomNumberGenerator::Instance().Reset();
  }

  // One catchability "name" with q at start, and its estimate: the prior line(s) given, the bounds, and the
  // further lines (by default "mcmc false", so that the chain moves it).
  static Lines Estimated(const std::string& name, const std::string& start, const std::string& lower,
                         const std::string& upper, const Lines& further = {"mcmc false"},
                         const Lines& prior = {"type uniform"}) {
    Lines lines = {"@catchability " + name, "q " + start, "@estimate " + name,
                   "parameter catchability[" + name + "].q"};
    lines.insert(lines.end(), prior.begin(), prior.end());
    lines.insert(lines.end(), {"lower_bound " + lower, "upper_bound " + upper});
    lines.insert(lines.end(), further.begin(), further.end());
    return lines;
  }

  // A model of one category that only ages, with the blocks given; validated and built as a run does it.
  static void BuildModel(const Lines& blocks) {
    Load(
        MinimalModel().Then(Join({"@time_step one", "processes ageing", "@ageing ageing", "categories male"}, blocks)));
    ValidateAndBuild();
  }

  // Gives the sampler the keywords of an "mcmc" block as the loader does: "@mcmc" is line 1 of "mcmc.txt" and the
  // lines given follow it, each a keyword and its values.
  static void Configure(MCMC& mcmc, const Lines& lines) {
    mcmc.set_block_type("mcmc");
    mcmc.parameters().set_defining_file_name("mcmc.txt");
    mcmc.parameters().set_defining_line_number(1);
    unsigned line_number = 1;
    for (const std::string& line : lines) {
      std::istringstream words(line);
      std::string keyword;
      words >> keyword;
      std::vector<std::string> values;
      for (std::string value; words >> value;) values.push_back(value);
      mcmc.parameters().Add(keyword, values, "mcmc.txt", ++line_number);
    }
  }

  // A sampler configured from the lines given, validated and built on the model already built, with the
  // covariance matrix given as the minimiser's.
  static std::shared_ptr<MCMCAccess> BuiltSampler(const Lines& lines, const std::vector<std::vector<double>>& rows) {
    auto mcmc = std::make_shared<MCMCAccess>();
    Configure(*mcmc, lines);
    mcmc->Validate();
    mcmc->Build();
    mcmc->UseMinimiser(std::make_shared<GivenCovarianceMinimiser>(rows));
    mcmc->RecordChain();
    return mcmc;
  }

  // The value of one estimate in every link of the chain.
  static std::vector<double> ValuesOf(const MCMCAccess& mcmc, std::size_t estimate) {
    std::vector<double> values;
    for (const mcmc::ChainLink& link : mcmc.chain()) values.push_back(link.values_.at(estimate));
    return values;
  }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_MCMC_MCMCFIXTURE_H_
