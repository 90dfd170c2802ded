// Catchabilities: the factory's sub-types, the lookup by exact label, q as configured and as an estimate writes it,
// and a block that gives a type line.
#include "Catchabilities/Catchability.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Catchabilities/Children/Free.h"
#include "Catchabilities/Factory.h"
#include "Catchabilities/Manager.h"
#include "ModelFixture.h"
#include "ObjectsFinder/ObjectsFinder.h"

namespace korvel {
namespace {

// The catchability manager is one shared instance, so it is emptied before and after each test;
// otherwise labels loaded by an earlier test would still be found.
class CatchabilityTest : public testing::ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    catchabilities::Manager::Instance().RemoveAllObjects();
  }
  void TearDown() override {
    catchabilities::Manager::Instance().RemoveAllObjects();
    ModelFixture::TearDown();
  }
  // Find gives null for any label the manager does not hold, as the lookup test relies on.
  static std::shared_ptr<Catchability> Find(const std::string& label) {
    return catchabilities::Manager::Instance().GetCatchability(label);
  }
};

// Only object type "catchability" with sub-type "" or "free" gives a Free, and only then does the
// manager gain an object. The plural "catchabilities", a "fixed" sub-type or another object type
// gives nothing the manager holds.
TEST_F(CatchabilityTest, TheFactoryMakesAFreeCatchabilityForFreeOrNoSubType) {
  struct Case {
    std::string object_type;
    std::string sub_type;
    bool made;
  };
  const Case cases[] = {
      {"catchability", "", true},    {"catchability", "free", true}, {"catchability", "fixed", false},
      {"catchabilities", "", false}, {"observation", "free", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object_type + " / " + c.sub_type);
    // The manager is emptied for each case, so the count of objects reflects only the block just
    // made.
    catchabilities::Manager::Instance().RemoveAllObjects();
    std::shared_ptr<base::Object> made = MakeBlock(c.object_type, c.sub_type);
    EXPECT_EQ(c.made, dynamic_cast<catchabilities::Free*>(made.get()) != nullptr);
    EXPECT_EQ(c.made ? 1u : 0u, catchabilities::Manager::Instance().objects().size());
  }
}

TEST_F(CatchabilityTest, QIsTheConfiguredValueWhateverItsSign) {
  // Validate accepts q of zero and of any sign, and GetQ gives back exactly the configured value.
  Load({"@catchability survey_q", "q 0.25", "@catchability zero", "q 0", "@catchability negative", "q -3"});
  catchabilities::Manager::Instance().Validate();
  EXPECT_DOUBLE_EQ(0.25, Find("survey_q")->GetQ().value());
  EXPECT_DOUBLE_EQ(0.0, Find("zero")->GetQ().value());
  EXPECT_DOUBLE_EQ(-3.0, Find("negative")->GetQ().value());
}

TEST_F(CatchabilityTest, TheLookupMatchesTheExactLabel) {
  // Labels that differ only in case are two separate catchabilities. The lookup neither folds case
  // nor matches a prefix.
  Load({"@catchability survey_q", "q 0.25", "@catchability Survey_q", "q 0.75"});
  catchabilities::Manager::Instance().Validate();
  EXPECT_DOUBLE_EQ(0.25, Find("survey_q")->GetQ().value());
  EXPECT_DOUBLE_EQ(0.75, Find("Survey_q")->GetQ().value());
  EXPECT_EQ(nullptr, Find("Survey_Q"));
  EXPECT_EQ(nullptr, Find("survey"));
}

TEST_F(CatchabilityTest, AnEstimateOnQWritesTheValueThatGetQGives) {
  Load({"@catchability survey_q", "q 0.25"});
  catchabilities::Manager::Instance().Validate();
  // The object path resolves to the same shared object that the manager gives, and it is
  // case-sensitive in the same way.
  EXPECT_EQ(Find("survey_q"), ObjectsFinder::FindObject("catchability[survey_q].q"));
  EXPECT_EQ(nullptr, ObjectsFinder::FindObject("catchability[Survey_Q].q"));
  // FindEstimable gives the address of q itself, so a write through it is what GetQ returns next,
  // with no second Validate.
  adouble* q = ObjectsFinder::FindEstimable("catchability[survey_q].q");
  ASSERT_NE(nullptr, q);
  *q = 0.4;
  EXPECT_DOUBLE_EQ(0.4, Find("survey_q")->GetQ().value());
}

TEST_F(CatchabilityTest, ABlockCannotGiveATypeLineOrLeaveOutQ) {
  // Lines load as if from t.txt, and the message must start with this text, which is why it is
  // checked against position 0.
  const std::string message_of_type =
      FatalMessage([] { Load({"@catchability survey_q", "type free", "q 0.25"}); });
  EXPECT_EQ(0u, message_of_type.find("At line 2 of t.txt: Parameter 'type' is not supported by the @catchability "
                                     "block survey_q that begins at line 1 of t.txt. Its keywords are label, q;"))
      << message_of_type;
  // The manager is emptied so the second block's label does not collide with the first.
  catchabilities::Manager::Instance().RemoveAllObjects();
  Load({"@catchability survey_q"});
  // A missing q is not reported at Load; it only stops Validate.
  std::string message = FatalMessage([] { catchabilities::Manager::Instance().Validate(); });
  EXPECT_NE(std::string::npos, message.find("the following parameters are required but have not been defined: "))
      << message;
  EXPECT_NE(std::string::npos, message.find("q")) << message;
}

}  // namespace
}  // namespace korvel
