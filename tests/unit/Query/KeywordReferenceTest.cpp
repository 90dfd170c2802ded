// The keyword reference: a section for every block type and sub-type, and each keyword's row with its type, default
// and description.
#include "Query/KeywordReference.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "Families.h"
#include "ModelFixture.h"

namespace korvel {
namespace {

class KeywordReferenceTest : public testing::ModelFixture {
 protected:
  // The base fixture's SetUp runs first; then the whole reference is written once into reference_,
  // and each test reads from that text.
  void SetUp() override {
    ModelFixture::SetUp();
    std::ostringstream out;
    KeywordReference::Write(out);
    reference_ = out.str();
  }
  bool Has(const std::string& text) const { return reference_.find(text) != std::string::npos; }
  // The text from the line "heading" to the next heading of any level.
  std::string Section(const std::string& heading) const {
    // The heading is matched with a newline on both sides, so "## mcmc" cannot match a longer
    // heading such as "## mcmc_x" or a "### mcmc." sub-section; a missing heading gives an empty
    // string, which the sub-type check treats as a failure.
    const std::size_t start = reference_.find("\n" + heading + "\n");
    if (start == std::string::npos) return "";
    // The search starts one past the newline before the heading, so the heading's own "\n#" is not
    // found again and the section ends at the next line starting with "#".
    const std::size_t end = reference_.find("\n#", start + 1);
    return reference_.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }

  std::string reference_;
};

TEST_F(KeywordReferenceTest, EveryBlockTypeAndSubTypeHasItsSection) {
  for (const Family& family : Families::All()) {
    // A family with no keywords has no section; the first keyword names the section, and any other
    // keyword is only mentioned in it, as age_sizes is below age_size.
    if (family.keywords.empty()) continue;
    const std::string& keyword = family.keywords.front();
    EXPECT_TRUE(Has("\n## " + keyword + "\n")) << keyword;
    for (const std::string& sub_type : family.SubTypes(keyword)) {
      // An empty sub-type is skipped, because its heading would be "### keyword." with nothing
      // after the dot.
      if (!sub_type.empty()) {
        EXPECT_NE("", Section("### " + keyword + "." + sub_type)) << keyword << "." << sub_type;
      }
    }
  }
  // No block makes a simulate or an ageing error.
  EXPECT_FALSE(Has("## simulate"));
  EXPECT_FALSE(Has("## ageing_error"));
  EXPECT_TRUE(Has("\n## age_size\n\nAlso written `age_sizes`.\n"));
  EXPECT_TRUE(
      Has("\n- `maturation`: no type line, `rate`\n- `mortality`: `constant_rate`, `event`, `event_biomass`\n"));
}

TEST_F(KeywordReferenceTest, RowsGiveTypeDefaultAndDescription) {
  // Each section starts with the newline before its heading, so a search with a leading "\n| "
  // also finds the first row.
  const std::string mcmc = Section("## mcmc");
  EXPECT_NE(std::string::npos, mcmc.find("\n| `max_correlation` | double | `0.8` | "));
  EXPECT_NE(std::string::npos, mcmc.find("\n| `length` | unsigned int | required | "));
  EXPECT_NE(std::string::npos, mcmc.find("\n| `adapt_stepsize_at` | list of unsigned int | no values | "));
  const std::string model = Section("## model");
  EXPECT_NE(std::string::npos, model.find("\n| `time_steps` | list of std::string | required | "));
  EXPECT_NE(std::string::npos, model.find("\n| `age_plus` | bool | `false` | "));

  // An estimate block holds its texts whole and its bounds one per target; mcmc true holds an estimate still.
  const std::string estimate = Section("### estimate.normal");
  EXPECT_NE(std::string::npos, estimate.find("\n| `label` | std::string | empty | The value to estimate, "));
  EXPECT_NE(std::string::npos,
            estimate.find("\n| `mcmc` | std::string | `true` | true, the default, holds the estimate at its value in "
                          "MCMC; false lets the chain move it |\n"));
  EXPECT_NE(std::string::npos,
            estimate.find("\n| `lower_bound` | list of adouble | required | The lowest value the search may give the "
                          "estimate, on the scale of its transformation when it has one; every value between the "
                          "bounds must be one the target accepts and the prior can score, or a bound where the prior's "
                          "score rises without limit, as a lognormal prior's does at 0, never one where it falls "
                          "without limit, as a uniform_log prior's does at 0 (one value per target) |\n"));

  // A table keyword shows "-" in place of a default.
  EXPECT_NE(std::string::npos, Section("### age_size.data").find("\n| `data` | table | - | The mean sizes by year, "));
  EXPECT_NE(std::string::npos, Section("### likelihood.normal").find("\nNo keywords.\n"));
}

TEST_F(KeywordReferenceTest, TheSubTypeOfABlockWithoutATypeLineIsNamed) {
  EXPECT_NE(std::string::npos, Section("### catchability.free").find("A block without a type line is `free`."));
  EXPECT_NE(std::string::npos,
            Section("### initialisation_phase.iterative").find("A block without a type line is `iterative`."));
  // derived is not the sub-type used when the type line is left out, so its section must not carry
  // that sentence.
  EXPECT_EQ(std::string::npos, Section("### initialisation_phase.derived").find("without a type line"));
}

// Every row says more than its keyword: no empty description, no placeholder, and none that only spells the keyword
// out again ("U Max" for u_max).
TEST_F(KeywordReferenceTest, EveryKeywordIsDescribed) {
  // The keyword and the description are both reduced to lower-case letters and digits, so "u_max"
  // and "U Max" both become "umax" and compare equal; the unsigned char casts keep isalnum and
  // tolower defined for negative chars.
  auto letters = [](const std::string& text) {
    std::string kept;
    for (char c : text) {
      if (std::isalnum(static_cast<unsigned char>(c)))
        kept += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return kept;
  };
  std::istringstream lines(reference_);
  std::size_t rows = 0;
  for (std::string line; std::getline(lines, line);) {
    // Only keyword rows start with "| `"; headings, table headers and separator lines are skipped.
    if (line.compare(0, 3, "| `") != 0) continue;
    ++rows;
    const std::string keyword = line.substr(3, line.find('`', 3) - 3);
    // The description runs from the last " | " to the end of the line, closing " |" included; an
    // empty description leaves just " |" (2 characters), which the size check rejects.
    const std::string description = line.substr(line.rfind(" | ") + 3);
    EXPECT_NE(letters(keyword), letters(description)) << line;
    EXPECT_NE("tba", letters(description)) << line;
    EXPECT_GT(description.size(), 2u) << line;
  }
  // This stops the test from passing with no checks made if no line matches the row format.
  EXPECT_GT(rows, 0u);
}

}  // namespace
}  // namespace korvel
