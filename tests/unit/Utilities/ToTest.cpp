#include "Utilities/To.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace korvel {
namespace utilities {
namespace {

struct UnsignedCase {
  std::string text;
  bool converts;
  unsigned value;
};

TEST(ToTest, UnsignedAcceptsDigitsAndPlusOnly) {
  const std::vector<UnsignedCase> cases = {
      {"12", true, 12},         {"+12", true, 12}, {"0", true, 0},   {"4294967295", true, 4294967295u},
      {"4294967296", false, 0}, {"-1", false, 0},  // a leading "-" would wrap to 4294967295
      {"1.5", false, 0},        {" 1", false, 0},  {"1 ", false, 0}, {"", false, 0},
      {"+", false, 0},          {"12a", false, 0},
  };
  for (const auto& test : cases) {
    unsigned value = 7;
    EXPECT_EQ(To(test.text, value), test.converts) << test.text;
    EXPECT_EQ(value, test.converts ? test.value : 7u) << test.text;
  }
}

TEST(ToTest, SignedRange) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"-2147483648", true}, {"2147483647", true}, {"2147483648", false}, {"-2147483649", false},
      {"-5", true},          {"+5", true},         {"5.0", false},        {"", false}};
  for (const auto& test : cases) {
    int value = 0;
    EXPECT_EQ(To(test.first, value), test.second) << test.first;
  }
  int value = 0;
  ASSERT_TRUE(To("-2147483648", value));
  EXPECT_EQ(value, -2147483647 - 1);
}

TEST(ToTest, RealNumbers) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"1e-3", true}, {"-2.5", true}, {"3", true},    {" 1", false}, {"1 ", false},
      {"nan", false}, {"inf", false}, {"1,5", false}, {"", false},   {"0x10", false}};
  for (const auto& test : cases) {
    adouble value = 9.0;
    EXPECT_EQ(To(test.first, value), test.second) << test.first;
  }
  adouble value = 0.0;
  ASSERT_TRUE(To("1e-3", value));
  EXPECT_DOUBLE_EQ(value.value(), 0.001);
}

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

// The texts are the shortest decimal forms of the doubles, known from the binary values (17 significant digits at
// most), in the C library's notation: fixed unless the exponent form is shorter.
TEST(ToTest, ExactTextIsTheShortestTextThatReadsBackToTheSameBits) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      // Fitted values of the size of a recruitment and of a catchability.
      {2331060.0 + 1.0 / 3.0, "2331060.3333333335"},
      {1.66082e-4 / 3.0, "5.5360666666666673e-05"},
      {2.33106e+06, "2331060"},
      {1e-7, "1e-07"},
      {-0.1, "-0.1"},
      {-1234.5678, "-1234.5678"},
      {0.0, "0"},
      {-0.0, "-0"},
      {7.0, "7"},
      {-42.0, "-42"},
      {9007199254740992.0, "9007199254740992"},
      {1e22, "1e+22"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::lowest(), "-1.7976931348623157e+308"},
      {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      // Denormals: the largest, one in the middle, the smallest and three times it.
      {std::numeric_limits<double>::min() - std::numeric_limits<double>::denorm_min(), "2.225073858507201e-308"},
      {1e-310, "1e-310"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {3.0 * std::numeric_limits<double>::denorm_min(), "1.5e-323"},
  };
  for (const auto& test : cases) {
    const std::string text = ExactText(test.first);
    EXPECT_EQ(test.second, text);
    double back = 1.0;
    ASSERT_TRUE(To(text, back)) << text;
    EXPECT_EQ(Bits(test.first), Bits(back)) << text;
  }
}

TEST(ToTest, DistinctTextsTellApartValuesThatDiffer) {
  struct Case {
    double first;
    double second;
    const char* first_text;
    const char* second_text;
  };
  const Case cases[] = {
      // Six digits tell them apart: the stream's form, as before.
      {-8.800006, -8.8, "-8.80001", "-8.8"},
      {2.0, 1.0, "2", "1"},
      {1e7, 8886110.520507872, "1e+07", "8.88611e+06"},
      // 0.19999999 rounds to 0.2 in six and in seven digits, and is 0.19999999 in eight.
      {0.19999999, 0.2, "0.19999999", "0.2"},
      // A bound of 5.999999 reads 6 in six digits; seven tell it from 6.0000004.
      {6.0000004, 5.999999, "6", "5.999999"},
      // The next double after 1 differs in the seventeenth digit.
      {1.0, 1.0000000000000002, "1", "1.0000000000000002"},
      // Equal values are written whole.
      {16.0, 16.0, "16", "16"},
      {1.0 / 3.0, 1.0 / 3.0, "0.3333333333333333", "0.3333333333333333"},
  };
  for (const Case& c : cases) {
    const std::pair<std::string, std::string> texts = DistinctTexts(c.first, c.second);
    EXPECT_EQ(c.first_text, texts.first) << c.first_text;
    EXPECT_EQ(c.second_text, texts.second) << c.second_text;
  }
}

TEST(ToTest, ExactTextReadsBackToTheSameBitsOverTheWholeRange) {
  // Bit patterns drawn over every sign, exponent and fraction; those that are not finite are left out.
  std::mt19937_64 random(20240611);
  int compared = 0;
  while (compared < 100000) {
    const std::uint64_t bits = random();
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof(value));
    if (!std::isfinite(value)) continue;
    ++compared;
    double back = 0.0;
    ASSERT_TRUE(To(ExactText(value), back)) << ExactText(value);
    ASSERT_EQ(bits, Bits(back)) << ExactText(value);
  }
}

TEST(ToTest, ExactTextNamesValuesThatAreNotFinite) {
  EXPECT_EQ("inf", ExactText(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("-inf", ExactText(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ("nan", ExactText(-std::numeric_limits<double>::quiet_NaN()));
}

TEST(ToTest, Booleans) {
  for (const char* text : {"1", "+1", "t", "T", "true", "TRUE", "Yes", "y", "Y"}) {
    bool value = false;
    EXPECT_TRUE(To(text, value)) << text;
    EXPECT_TRUE(value) << text;
  }
  for (const char* text : {"0", "+0", "-0", "f", "False", "no", "N"}) {
    bool value = true;
    EXPECT_TRUE(To(text, value)) << text;
    EXPECT_FALSE(value) << text;
  }
  for (const char* text : {"-1", "2", "on", "", " true"}) {
    bool value = false;
    EXPECT_FALSE(To(text, value)) << text;
  }
}

TEST(ToTest, InlineConversionFailureIsCodingError) {
  EXPECT_EQ(ToInline<int>(std::string("-5")), -5);
  EXPECT_EQ(ToInline<std::string>(12u), "12");
  try {
    ToInline<int>(std::string("12a"));
    FAIL() << "expected a coding error";
  } catch (const FatalError& error) {
    EXPECT_EQ(std::string(error.what()), "Failed to do an inline conversion from 12a");
    EXPECT_NE(error.block().find("A coding error has been encountered"), std::string::npos);
  }
}

TEST(ToTest, ExpandList) {
  using List = std::vector<std::string>;
  const std::vector<std::pair<std::string, List>> cases = {
      {"1,3:5", {"1", "3", "4", "5"}},
      {"5:3", {"5", "4", "3"}},
      {"2:0", {"2", "1", "0"}},
      {"4:4", {"4"}},
      {"a,b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"4294967294:4294967295", {"4294967294", "4294967295"}},
      {"1:2:3", {}},
      {"1:x", {}},
      {":3", {}},
      {"0:1000000", {}},  // 1,000,001 values: refused rather than filling memory
  };
  for (const auto& test : cases) EXPECT_EQ(ExpandList(test.first), test.second) << test.first;
  EXPECT_EQ(ExpandList("1:1000000").size(), 1000000u);
}

// A well-formed list past the limit is told apart from a malformed one, whether ranges or plain values make it.
TEST(ToTest, ExpandListTellsTooLargeFromMalformed) {
  std::string million_values = "0";
  for (int value = 1; value < 1000000; ++value) million_values += ",0";
  const std::vector<std::pair<std::string, ListExpansion>> cases = {
      {"1:4000000000", ListExpansion::kTooLarge},
      {"4294967295:0", ListExpansion::kTooLarge},
      {"1:500000,1:500001", ListExpansion::kTooLarge},
      {million_values, ListExpansion::kExpanded},
      {million_values + ",0", ListExpansion::kTooLarge},
      {million_values.substr(2) + ",7:8", ListExpansion::kTooLarge},  // 999,999 values then two
      {"1:x", ListExpansion::kMalformed},
      {"1:2:3", ListExpansion::kMalformed},
  };
  for (const auto& test : cases) {
    std::vector<std::string> result = {"left over"};
    EXPECT_EQ(ExpandList(test.first, result), test.second) << test.first.substr(0, 20);
    if (test.second != ListExpansion::kExpanded) {
      EXPECT_TRUE(result.empty()) << test.first.substr(0, 20);
    }
  }
}

TEST(ToTest, Lowercase) { EXPECT_EQ(ToLowercase("Size_Weight.BASIC"), "size_weight.basic"); }

}  // namespace
}  // namespace utilities
}  // namespace korvel
