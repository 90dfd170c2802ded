// A likelihood whose error value is a coefficient of variation: the process error adds to it in quadrature, and a
// simulation draws each observed value around its expected value with that cv (normal and lognormal kinds).
#ifndef KORVEL_LIKELIHOODS_CVLIKELIHOOD_H_
#define KORVEL_LIKELIHOODS_CVLIKELIHOOD_H_

#include "Likelihoods/EntryLikelihood.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {

class CvLikelihood : public EntryLikelihood {
 public:
  // sqrt(e^2 + p^2) when the process error is positive, else the error value.
  adouble AdjustErrorValue(const adouble& process_error, const adouble& error_value) final;
  // One draw per entry, above 0 as every observed value of an observation must be: a draw of 0 or below is drawn
  // again, so the values follow the likelihood's distribution truncated at 0. Where the expected value or the cv
  // is not above 0 nothing is drawn and the entry takes delta, the value that stands for 0 in the scores, which
  // must then be above 0. A value the draw is made from, or the value drawn, that is not finite ends the run.
  void SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                        const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                        const std::vector<adouble>& process_errors, const adouble& delta) final;
  // The same into every comparison, with its own delta, left unscaled.
  void SimulateObserved(Comparisons& comparisons) override;

 protected:
  // origin is the concrete kind's: the lines the simulation writes name that kind's file; kind names it in errors.
  CvLikelihood(utilities::logging::Origin origin, const char* kind) : origin_(origin), kind_(kind) {}

  // A draw around mean with coefficient of variation cv, both positive and finite; entry names it in an error.
  virtual double Draw(double mean, double cv, const EntryName& entry) const = 0;
  // A draw above 0 of the expected value and the working cv, or delta when either is not above 0.
  double DrawOrDelta(const adouble& expected, const adouble& error_value, const adouble& process_error,
                     const adouble& delta, const EntryName& entry);
  double DrawOrDelta(const observations::Comparison& comparison, const EntryName& entry) {
    return DrawOrDelta(comparison.expected, comparison.error_value, comparison.process_error, comparison.delta, entry);
  }
  // Ends the run, naming entry, unless value is finite.
  void RequireDrawable(const EntryName& entry, const char* quantity, double value) const {
    Likelihood::RequireDrawable(origin_, kind_, entry, quantity, value);
  }

 private:
  utilities::logging::Origin origin_;
  const char* kind_;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CVLIKELIHOOD_H_
