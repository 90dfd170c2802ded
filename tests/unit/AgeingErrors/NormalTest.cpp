// Normal ageing error: the misclassification matrix over the model's ages, with and without a plus group, the
// exact young ages, the checks of cv and k, and the manager's build and reset of the matrix.
#include "AgeingErrors/Children/Normal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "AgeingErrors/Manager.h"
#include "Model/Model.h"
#include "ModelFixture.h"

namespace korvel {
namespace {

// Phi is the standard normal distribution function; the values quoted are those of its tables.
class NormalAgeingErrorTest : public testing::ModelFixture {
 protected:
  void TearDown() override {
    ageingerrors::Manager::Instance().RemoveAllObjects();
    ModelFixture::TearDown();
  }

  // The model's ages and plus group, as a run reads them from the model block.
  static void SetModelAges(unsigned min_age, unsigned max_age, bool age_plus) {
    Load(testing::MinimalModel()
             .Ages(min_age, max_age)
             .ModelLine(std::string("age_plus ") + (age_plus ? "true" : "false"))
             .NoCategories()
             .Lines());
    Model::Instance()->parameters().Populate();
  }

  // A normal ageing error held by the manager; its lines are lines 1 (label), 2 (type), 3 (cv) and 4 (k).
  static std::shared_ptr<ageingerrors::Normal> Make(const std::string& cv, const std::string& k = "") {
    auto ageing_error = std::make_shared<ageingerrors::Normal>();
    ParameterList& parameters = ageing_error->parameters();
    parameters.Add("label", "reader", "t.txt", 1);
    parameters.Add("type", "normal", "t.txt", 2);
    parameters.Add("cv", cv, "t.txt", 3);
    if (!k.empty()) parameters.Add("k", k, "t.txt", 4);
    ageingerrors::Manager::Instance().AddObject(ageing_error);
    return ageing_error;
  }
  static std::shared_ptr<ageingerrors::Normal> Built(const std::string& cv, const std::string& k = "") {
    auto ageing_error = Make(cv, k);
    ageingerrors::Manager::Instance().Validate();
    ageingerrors::Manager::Instance().Build();
    return ageing_error;
  }

  static double Cell(const AgeingError& ageing_error, unsigned row, unsigned column) {
    return ageing_error.misclassification_matrix().at(row).at(column).value();
  }
  static double RowSum(const AgeingError& ageing_error, unsigned row) {
    double sum = 0.0;
    for (const adouble& cell : ageing_error.misclassification_matrix().at(row)) sum += cell.value();
    return sum;
  }
};

TEST_F(NormalAgeingErrorTest, ReadingsSpreadNormallyAroundTheTrueAge) {
  SetModelAges(1, 10, true);
  auto ageing_error = Built("0.1");
  ASSERT_EQ(10u, ageing_error->misclassification_matrix().size());
  ASSERT_EQ(10u, ageing_error->misclassification_matrix()[0].size());

  // True age 5 (row 4) has sd 0.5: its own class [4.5, 5.5) is Phi(1) - Phi(-1); the neighbours Phi(-1) - Phi(-3);
  // two away Phi(-3) - Phi(-5).
  EXPECT_NEAR(0.682689492, Cell(*ageing_error, 4, 4), 1e-8);
  EXPECT_NEAR(0.157305356, Cell(*ageing_error, 4, 3), 1e-8);
  EXPECT_NEAR(0.157305356, Cell(*ageing_error, 4, 5), 1e-8);
  EXPECT_NEAR(0.001349611, Cell(*ageing_error, 4, 2), 1e-8);
  EXPECT_NEAR(0.001349611, Cell(*ageing_error, 4, 6), 1e-8);
  // True age 10 has sd 1: the plus group takes every reading from 9.5 up, 1 - Phi(-0.5); age 9 Phi(-0.5) - Phi(-1.5).
  EXPECT_NEAR(0.691462461, Cell(*ageing_error, 9, 9), 1e-8);
  EXPECT_NEAR(0.241730337, Cell(*ageing_error, 9, 8), 1e-8);
  // The youngest class takes every reading below 1.5 and the plus group every one above 9.5, so each row sums to 1.
  for (unsigned row = 0; row < 10; ++row) EXPECT_NEAR(1.0, RowSum(*ageing_error, row), 1e-12) << "row " << row;
}

TEST_F(NormalAgeingErrorTest, WithoutAPlusGroupReadingsAboveTheOldestClassAreLost) {
  SetModelAges(1, 10, false);
  auto ageing_error = Built("0.1");
  // [9.5, 10.5) around 10 with sd 1 is Phi(0.5) - Phi(-0.5); the row keeps only the readings below 10.5, Phi(0.5).
  EXPECT_NEAR(0.382924923, Cell(*ageing_error, 9, 9), 1e-8);
  EXPECT_NEAR(0.691462461, RowSum(*ageing_error, 9), 1e-8);
}

TEST_F(NormalAgeingErrorTest, EdgeAgesAndExactYoungAges) {
  // A true age of 0 has sd 0: the step at the mean reads it exactly.
  SetModelAges(0, 4, true);
  auto from_zero = Built("0.2");
  EXPECT_DOUBLE_EQ(1.0, Cell(*from_zero, 0, 0));
  for (unsigned column = 1; column < 5; ++column) EXPECT_DOUBLE_EQ(0.0, Cell(*from_zero, 0, column));

  // A single age: one cell, the readings below 3.5 around 3 with sd 0.3, Phi(5/3).
  Clear();
  ageingerrors::Manager::Instance().RemoveAllObjects();
  SetModelAges(3, 3, true);
  auto single = Built("0.1");
  ASSERT_EQ(1u, single->misclassification_matrix().size());
  ASSERT_EQ(1u, single->misclassification_matrix()[0].size());
  EXPECT_NEAR(0.952209648, Cell(*single, 0, 0), 1e-8);

  // k 3 over ages 1 to 10 reads ages 1 and 2 exactly: unit rows, so they still sum to 1 with cv 0.5.
  Clear();
  ageingerrors::Manager::Instance().RemoveAllObjects();
  SetModelAges(1, 10, true);
  auto exact = Built("0.5", "3");
  for (unsigned row = 0; row < 2; ++row) {
    for (unsigned column = 0; column < 10; ++column)
      EXPECT_DOUBLE_EQ(row == column ? 1.0 : 0.0, Cell(*exact, row, column)) << row << ", " << column;
  }
  // Age 3 is not exact: [2.5, 3.5) with sd 1.5 is Phi(1/3) - Phi(-1/3).
  EXPECT_NEAR(0.261117319, Cell(*exact, 2, 2), 1e-8);

  // k at or below the minimum age changes nothing: age 1 with sd 0.5 keeps Phi(1) below 1.5.
  Clear();
  ageingerrors::Manager::Instance().RemoveAllObjects();
  SetModelAges(1, 10, true);
  auto not_exact = Built("0.5", "1");
  EXPECT_NEAR(0.841344746, Cell(*not_exact, 0, 0), 1e-8);
}

TEST_F(NormalAgeingErrorTest, CvAndKAreChecked) {
  SetModelAges(1, 10, true);
  struct Case {
    const char* cv;
    const char* k;
    const char* message;
  };
  const Case cases[] = {
      {"0", "", "At line 3 of file t.txt: cv: cv (0) cannot be less than or equal to 0.0"},
      {"-0.5", "", "At line 3 of file t.txt: cv: cv (-0.5) cannot be less than or equal to 0.0"},
      // The cv is checked first.
      {"0", "11", "At line 3 of file t.txt: cv: cv (0) cannot be less than or equal to 0.0"},
      {"0.1", "11", "At line 4 of file t.txt: k: k (11) cannot be greater than the model's max age (10)"},
      {"0.1", "10", "no error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("cv ") + c.cv + ", k " + c.k);
    ageingerrors::Manager::Instance().RemoveAllObjects();
    Make(c.cv, c.k);
    EXPECT_EQ(c.message, FatalMessage([] { ageingerrors::Manager::Instance().Validate(); }));
  }

  // The block names the normal kind's own checks.
  ageingerrors::Manager::Instance().RemoveAllObjects();
  Make("0");
  try {
    ageingerrors::Manager::Instance().Validate();
    ADD_FAILURE() << "cv 0 was accepted";
  } catch (const utilities::FatalError& error) {
    EXPECT_NE(std::string::npos, error.block().find("Source: source/AgeingErrors/Children/Normal:DoValidate"));
  }
}

TEST_F(NormalAgeingErrorTest, AResetRecomputesTheMatrixFromTheEstimableCv) {
  SetModelAges(1, 10, true);
  auto ageing_error = Built("0.1");
  ASSERT_NE(nullptr, ageing_error->GetEstimable("cv"));
  *ageing_error->GetEstimable("cv") = 0.2;
  ageingerrors::Manager::Instance().Reset();
  // True age 5 now has sd 1: Phi(0.5) - Phi(-0.5).
  EXPECT_NEAR(0.382924923, Cell(*ageing_error, 4, 4), 1e-8);
}

TEST_F(NormalAgeingErrorTest, CumulativeNormal) {
  const double infinity = std::numeric_limits<double>::infinity();
  EXPECT_DOUBLE_EQ(0.5, ageingerrors::Normal::CumulativeNormal(2.0, 2.0, 1.0).value());
  EXPECT_NEAR(0.841344746, ageingerrors::Normal::CumulativeNormal(3.0, 2.0, 1.0).value(), 1e-8);
  // A step at the mean when sd is not positive: 1 from the mean up.
  EXPECT_DOUBLE_EQ(0.0, ageingerrors::Normal::CumulativeNormal(1.9, 2.0, 0.0).value());
  EXPECT_DOUBLE_EQ(1.0, ageingerrors::Normal::CumulativeNormal(2.0, 2.0, -1.0).value());
  EXPECT_DOUBLE_EQ(0.0, ageingerrors::Normal::CumulativeNormal(-infinity, 2.0, 1.0).value());
  EXPECT_DOUBLE_EQ(1.0, ageingerrors::Normal::CumulativeNormal(infinity, 2.0, 1.0).value());
}

}  // namespace
}  // namespace korvel
