// The per-year lists behind the year-keyed accessors: which year reaches which list, and the
// empty list of every year outside the covered run.
#include <gtest/gtest.h>

#include <vector>

#include "Partition/Accessors/YearLists.h"

namespace korvel {
namespace {

using Lists = partition::accessors::YearLists<std::vector<int>>;

// Each covered year's list holds the year itself, so a list reached through the wrong index shows.
Lists Filled(const std::vector<unsigned>& years) {
  Lists lists;
  lists.Cover(years);
  for (unsigned year : years) lists[year].push_back(static_cast<int>(year));
  return lists;
}

TEST(YearListsTest, EachCoveredYearReachesItsOwnListAndOthersTheEmptyOne) {
  Lists lists = Filled({2000, 2001, 2002});
  struct Case {
    unsigned year;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {2000, {2000}},
      {2001, {2001}},
      {2002, {2002}},
      // Just outside either end, far before (the index wraps round) and the largest year.
      {1999, {}},
      {2003, {}},
      {0, {}},
      {4294967295u, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, lists[c.year]) << "year " << c.year;
  // Asking about years outside the run leaves nothing behind in the empty list.
  EXPECT_TRUE(lists[1999].empty());
}

TEST(YearListsTest, NothingCoveredAnswersEveryYearWithTheEmptyList) {
  Lists lists = Filled({});
  EXPECT_TRUE(lists[0].empty());
  EXPECT_TRUE(lists[2000].empty());
}

TEST(YearListsTest, CoveringMoreYearsKeepsTheListsAlreadyFilled) {
  Lists lists = Filled({2001, 2002});
  lists.Cover({1999, 2000, 2001, 2002, 2003, 2004});
  lists[1999].push_back(1999);
  lists[2004].push_back(2004);
  EXPECT_EQ(std::vector<int>{1999}, lists[1999]);
  EXPECT_TRUE(lists[2000].empty());
  EXPECT_EQ(std::vector<int>{2001}, lists[2001]);
  EXPECT_EQ(std::vector<int>{2002}, lists[2002]);
  EXPECT_EQ(std::vector<int>{2004}, lists[2004]);
  EXPECT_TRUE(lists[2005].empty());
}

TEST(YearListsTest, ExtendMakesAYearsListAndKeepsAFarYearApart) {
  Lists lists;
  lists.Extend(2000).push_back(2000);
  lists.Extend(1998).push_back(1998);
  lists.Extend(2000).push_back(1);
  // Thousands of years beyond the others: held on its own rather than by stretching the run.
  lists.Extend(4000000000u).push_back(4);
  EXPECT_EQ((std::vector<int>{2000, 1}), lists[2000]);
  EXPECT_EQ(std::vector<int>{1998}, lists[1998]);
  EXPECT_EQ(std::vector<int>{4}, lists[4000000000u]);
  for (unsigned year : {1997u, 1999u, 2001u, 3999999999u}) EXPECT_TRUE(lists[year].empty()) << "year " << year;
}

}  // namespace
}  // namespace korvel
