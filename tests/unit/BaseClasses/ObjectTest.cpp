/*
 * Checks the estimable registry of the base object through a test subclass that registers a single
 * value, a vector, a string map and an unsigned map under the names r0, values, proportions and
 * ycs. Each test builds a fresh object, then asks it for kinds, sizes, addresses, ranges and year
 * flags. Addresses are compared with the fields themselves, so a getter that handed back a copy
 * would fail. Coding errors arrive as FatalError, whose what() text or error block is matched word
 * for word. The ordered map behind the string-keyed estimables is checked last, for the order of
 * its keys.
 */
#include "BaseClasses/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace base {
namespace {

using utilities::FatalError;

// An object with one estimable of each kind, as a process or selectivity would register them.
class EstimableObject : public Object {
 public:
  EstimableObject() {
    // block_type_ and type_ make up the name process.type=test that the message for an
    // unregistered size quotes.
    block_type_ = "process";
    type_ = "test";
    RegisterAsEstimable("r0", &r0_);
    RegisterAsEstimable("values", &values_);
    RegisterAsEstimable("proportions", &proportions_);
    RegisterAsEstimable("ycs", &ycs_);
  }
  // These overloads open the protected registration to the tests, so a name can be registered
  // again with another field or kind after construction.
  void RegisterAgain(const std::string& name, adouble* value) { RegisterAsEstimable(name, value); }
  void RegisterAgain(const std::string& name, std::vector<adouble>* value) { RegisterAsEstimable(name, value); }
  void RegisterYears(const std::string& name, std::vector<adouble>* value) {
    // Only this tag makes a list one of years; the other registrations leave the flag off.
    RegisterAsEstimable(name, value, Estimable::kYears);
  }
  void RegisterWithRange(const std::string& name, std::map<unsigned, adouble>* value, const Range& range) {
    RegisterAsEstimable(name, value, range);
  }
  void RegisterAgain(const std::string& name, std::map<unsigned, adouble>* value) { RegisterAsEstimable(name, value); }
  using Object::RangeRefusal;

  // other_ and empty_ are registered by no constructor call; they serve only as targets for
  // registering a name again.
  adouble r0_ = 5.0;
  adouble other_ = 6.0;
  std::vector<adouble> values_ = {1.0, 2.0, 3.0};
  std::vector<adouble> empty_;
  // proportions_ starts empty, so a test must add a key before asking for it by index.
  utilities::OrderedMap proportions_;
  std::map<unsigned, adouble> ycs_ = {{1990, 0.5}, {1991, 1.5}};
};

// Runs the call and returns the FatalError's what() text, or "no error" when the call returns; any
// other exception passes through to the test.
std::string CodingError(const std::function<void()>& call) {
  try {
    call();
  } catch (const FatalError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ObjectTest, EstimablesByKindAndIndex) {
  EstimableObject object;
  object.proportions_["immature"] = 0.4;
  EXPECT_EQ(object.GetEstimableType("r0"), Estimable::kSingle);
  EXPECT_EQ(object.GetEstimableType("values"), Estimable::kVector);
  EXPECT_EQ(object.GetEstimableType("proportions"), Estimable::kStringMap);
  EXPECT_EQ(object.GetEstimableType("ycs"), Estimable::kUnsignedMap);
  // A map counts its keys, 1990 and 1991 for ycs, and a single value counts as one.
  EXPECT_EQ(object.GetEstimableSize("values"), 3u);
  EXPECT_EQ(object.GetEstimableSize("ycs"), 2u);
  EXPECT_EQ(object.GetEstimableSize("r0"), 1u);
  EXPECT_TRUE(object.IsEstimableAVector("values"));

  EXPECT_EQ(object.GetEstimable("r0"), &object.r0_);
  // Without an index a vector gives no single address, so the answer is nullptr rather than an
  // error.
  EXPECT_EQ(object.GetEstimable("values"), nullptr);
  // A single value ignores the index, even one that is not a number.
  EXPECT_EQ(object.GetEstimable("r0", "not a number"), &object.r0_);
  // Vector indexes are read as unsigned and count from 0, so "2" is the last of three.
  EXPECT_EQ(object.GetEstimable("values", "0"), &object.values_[0]);
  EXPECT_EQ(object.GetEstimable("values", "2"), &object.values_[2]);
  EXPECT_EQ(object.GetEstimable("ycs", "1990"), &object.ycs_[1990]);
  EXPECT_EQ(object.GetEstimable("proportions", "immature"), &object.proportions_["immature"]);
  EXPECT_EQ(object.GetEstimableVector("values"), &object.values_);
  EXPECT_EQ(object.GetEstimableUMap("ycs"), &object.ycs_);
  EXPECT_EQ(object.GetEstimableSMap("proportions"), &object.proportions_);
}

TEST(ObjectTest, EstimableErrors) {
  EstimableObject object;
  EXPECT_EQ(CodingError([&] { object.GetEstimableSize("q"); }),
            "The estimable q has not been registered for the object process.type=test");
  EXPECT_EQ(CodingError([&] { object.GetEstimableType("q"); }), "Unable to find the estimable type with the label: q");
  EXPECT_EQ(CodingError([&] { object.GetEstimable("q"); }), "estimable_types_.find(q) == estimable_types_.end()");
  // Index 3 is one past the end; only the name and the index are required in that message.
  std::string beyond = CodingError([&] { object.GetEstimable("values", "3"); });
  EXPECT_NE(beyond.find("values"), std::string::npos) << beyond;
  EXPECT_NE(beyond.find("3"), std::string::npos) << beyond;
  // Several of these messages quote the check that failed rather than describing it.
  EXPECT_EQ(CodingError([&] { object.GetEstimable("values", "x"); }), "bool success = util::To<unsigned>(x, value);");
  EXPECT_EQ(CodingError([&] { object.GetEstimable("ycs", "1989"); }),
            "estimable_u_maps[ycs].find(1989) == estimable_u_maps_.end()");
  EXPECT_EQ(CodingError([&] { object.GetEstimable("proportions", "Immature"); }),
            "estimable_s_maps_[proportions].find(Immature) == estimable_s_maps_.end()");
  EXPECT_EQ(CodingError([&] { object.GetEstimableSMap("ycs"); }), "estimable_types_[ycs] != Estimable::kStringMap");
  EXPECT_EQ(CodingError([&] { object.GetEstimableUMap("r0"); }), "estimable_types_[r0] != Estimable::kUnsignedMap");
  EXPECT_EQ(CodingError([&] { object.GetEstimableVector("r0"); }), "estimable_types_[r0] != Estimable::kVector");
}

// The error block names the getter that was asked, as if it had raised the error itself.
TEST(ObjectTest, AKindMismatchNamesTheGetterAsItsSource) {
  EstimableObject object;
  // Each call is paired with the getter that should appear as the error's source.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { object.GetEstimableSMap("ycs"); }, "GetEstimableSMap"},
      {[&] { object.GetEstimableUMap("q"); }, "GetEstimableUMap"},
      {[&] { object.GetEstimableVector("r0"); }, "GetEstimableVector"},
  };
  for (const auto& c : cases) {
    try {
      c.first();
      // ADD_FAILURE records the miss without leaving the loop, so the other getters are still
      // checked.
      ADD_FAILURE() << c.second << " raised nothing";
    } catch (const FatalError& error) {
      // The " (Line: " after the name makes the match exact, so a shorter getter name followed by
      // more text would not pass.
      EXPECT_NE(std::string::npos,
                error.block().find(std::string("Source: source/BaseClasses/Object:") + c.second + " (Line: "))
          << error.block();
    }
  }
}

TEST(ObjectTest, HasEstimableAnswersForAnyKindAndNeverFails) {
  EstimableObject object;
  for (const char* name : {"r0", "values", "proportions", "ycs"}) EXPECT_TRUE(object.HasEstimable(name)) << name;
  // Names match exactly, so a capital or an index makes a name that is not registered.
  for (const char* name : {"q", "R0", "values(1)", ""}) EXPECT_FALSE(object.HasEstimable(name)) << name;
  // The names come back sorted, not in the order r0, values, proportions, ycs in which they were
  // registered.
  EXPECT_EQ(object.GetEstimableNames(), (std::vector<std::string>{"proportions", "r0", "values", "ycs"}));
  EXPECT_TRUE(Object().GetEstimableNames().empty());
}

TEST(ObjectTest, ReRegistration) {
  EstimableObject object;
  // Registering a name again replaces the address it answers with.
  object.RegisterAgain("r0", &object.other_);
  EXPECT_EQ(object.GetEstimable("r0"), &object.other_);
  // Registered as a single value, then as a vector: the kind follows the last registration,
  // the size the first map that holds the name.
  object.RegisterAgain("r0", &object.empty_);
  EXPECT_EQ(object.GetEstimableType("r0"), Estimable::kVector);
  EXPECT_EQ(object.GetEstimableSize("r0"), 0u);
}

// A list is one of years only when its registration says so, and only while the name stays a list.
TEST(ObjectTest, AListIsOneOfYearsOnlyWhenRegisteredSo) {
  EstimableObject object;
  object.RegisterYears("strengths", &object.empty_);
  EXPECT_TRUE(object.IsEstimableAListOfYears("strengths"));
  for (const char* name : {"values", "r0", "ycs", "q"}) EXPECT_FALSE(object.IsEstimableAListOfYears(name)) << name;

  // Registering the name again as a single value clears its year flag.
  object.RegisterAgain("strengths", &object.other_);
  EXPECT_FALSE(object.IsEstimableAListOfYears("strengths"));
  object.RegisterYears("strengths", &object.empty_);
  // A plain vector registration also clears the flag, though the name is still a list.
  object.RegisterAgain("strengths", &object.values_);
  EXPECT_FALSE(object.IsEstimableAListOfYears("strengths"));
}

// The range goes with the name's latest registration; a name without one, registered or not, takes every value.
TEST(ObjectTest, ARangeIsTheLatestRegistrationsOfTheName) {
  EstimableObject object;
  // The range holds its refusal text; RangeRefusal answers with that text, or nullptr when the
  // value is accepted.
  object.RegisterWithRange("ycs", &object.ycs_, Range::AtLeast(0.0, "cannot be less than 0.0"));
  ASSERT_NE(nullptr, object.RangeRefusal("ycs", -1.0));
  EXPECT_EQ("cannot be less than 0.0", *object.RangeRefusal("ycs", -1.0));
  // 0.0 is accepted, so the bound is inclusive.
  EXPECT_EQ(nullptr, object.RangeRefusal("ycs", 0.0));
  // GetEstimableRange gives the same answers as RangeRefusal for the same name.
  EXPECT_EQ(nullptr, object.GetEstimableRange("ycs").Refusal(0.0));
  EXPECT_NE(nullptr, object.GetEstimableRange("ycs").Refusal(-1.0));
  // r0 was registered without a range and q not at all; both accept even -1e300.
  EXPECT_EQ(nullptr, object.RangeRefusal("r0", -1e300));
  EXPECT_EQ(nullptr, object.RangeRefusal("q", -1e300));

  // A registration without a range drops the earlier one.
  object.RegisterAgain("ycs", &object.ycs_);
  EXPECT_EQ(nullptr, object.RangeRefusal("ycs", -1.0));
}

TEST(ObjectTest, LocationAndQueryInfo) {
  EstimableObject object;
  object.parameters().set_defining_file_name("korvel.txt");
  object.parameters().set_defining_line_number(12);
  // The location joins the defining line number and file name.
  EXPECT_EQ(object.location(), "At line 12 in file korvel.txt");

  std::ostringstream printed;
  // With no parameters added, only the header line is printed.
  object.PrintParameterQueryInfo(printed);
  EXPECT_EQ(printed.str(), "Parameters:\n");
}

TEST(OrderedMapTest, KeysKeepTheirFirstSeenOrder) {
  utilities::OrderedMap map;
  map["B"] = 1.0;
  map["A"] = 2.0;
  map["C"] = 3.0;
  // Assigning A again replaces its value but keeps its second place.
  map["A"] = 4.0;
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "A", "C"}));
  EXPECT_EQ(map.size(), 3u);
  EXPECT_DOUBLE_EQ(map["A"].value(), 4.0);

  // A key looked up before it is inserted keeps the position of that lookup.
  EXPECT_TRUE(map.find("Z") == map.end());
  map["Y"] = 5.0;
  map["Z"] = 6.0;
  keys.clear();
  for (const auto& entry : map) keys.push_back(entry.first);
  // Z, placed by the earlier find, comes before Y although Y was assigned first.
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "A", "C", "Z", "Y"}));
}

}  // namespace
}  // namespace base
}  // namespace korvel
