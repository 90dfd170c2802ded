// An age-size relationship whose mean weight and mean size at each year and age the test chooses, for the tests
// that need a category's weights or sizes without a growth curve behind them.
#ifndef KORVEL_TESTS_UNIT_DOUBLES_AGESIZEDOUBLE_H_
#define KORVEL_TESTS_UNIT_DOUBLES_AGESIZEDOUBLE_H_

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "AgeSizes/AgeSize.h"
#include "AgeSizes/Manager.h"

namespace korvel {
namespace testing {

class AgeSizeDouble : public AgeSize {
 public:
  using Curve = std::function<double(unsigned year, unsigned age)>;

  // Without a size curve every mean size is 0.
  explicit AgeSizeDouble(Curve weight, Curve size = nullptr)
      : weight_of_(std::move(weight)), size_of_(std::move(size)) {}

  adouble mean_size(unsigned year, unsigned age) const override { return size_of_ ? size_of_(year, age) : 0.0; }
  const adouble& mean_weight(unsigned year, unsigned age) const override {
    weight_ = weight_of_(year, age);
    return weight_;
  }

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}

 private:
  Curve weight_of_;
  Curve size_of_;
  // The weight last asked for, which the reference handed out points at.
  mutable adouble weight_;
};

// Mean weight equal to the age, in every year.
class WeightIsAge : public AgeSizeDouble {
 public:
  WeightIsAge() : AgeSizeDouble([](unsigned, unsigned age) { return static_cast<double>(age); }) {}
};

// Mean weight scale x (age + 10 x (year - 2000)), so that a weight shows both the age and the year it was asked for.
inline AgeSizeDouble::Curve WeightOfYearAndAge(double scale) {
  return [scale](unsigned year, unsigned age) { return scale * (age + 10.0 * (static_cast<double>(year) - 2000.0)); };
}

// A double held by the age-size manager under the label, validated as an "@age_size" block of type "test" at
// lines 800 and 801 of "t.txt" would be, so that a categories block can name it.
inline std::shared_ptr<AgeSizeDouble> AddAgeSizeDouble(const std::string& label, AgeSizeDouble::Curve weight,
                                                       AgeSizeDouble::Curve size = nullptr) {
  auto age_size = std::make_shared<AgeSizeDouble>(std::move(weight), std::move(size));
  age_size->parameters().Add("label", label, "t.txt", 800);
  age_size->parameters().Add("type", "test", "t.txt", 801);
  age_size->Validate();
  agesizes::Manager::Instance().AddObject(age_size);
  return age_size;
}

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_DOUBLES_AGESIZEDOUBLE_H_
