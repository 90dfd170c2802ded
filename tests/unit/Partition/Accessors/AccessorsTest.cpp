// The partition accessors: which records each lists for the current year, and the snapshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Categories/Categories.h"
#include "CategoriesFixture.h"
#include "Model/Model.h"
#include "Partition/Accessors/All.h"
#include "Partition/Accessors/Cached/Categories.h"
#include "Partition/Accessors/Cached/CombinedCategories.h"
#include "Partition/Accessors/Categories.h"
#include "Partition/Accessors/CategoriesWithAge.h"
#include "Partition/Accessors/Category.h"
#include "Partition/Accessors/CombinedCategories.h"
#include "Partition/Partition.h"

namespace korvel {
namespace {

using Labels = std::vector<std::string>;

// Works with any range whose elements are pointers to records with a name_. It is used with whole
// accessors and with one collection of a combined accessor.
template <typename Range>
Labels NamesOf(Range& range) {
  Labels names;
  for (auto record : range) names.push_back(record->name_);
  return names;
}

// Categories defined as "male" then "female", ages 1 to 20; the model's current year is made
// the first model year unless a test asks for the years to start after it.
class AccessorsTest : public testing::CategoriesFixture {
 protected:
  void SetUp() override {
    CategoriesFixture::SetUp();
    Build(0);
  }
  // The start year is the current year plus the offset, with three years and ages 1 to 20.
  // Categories are cleared before reloading, so calling Build again in a test replaces the earlier
  // set-up.
  void Build(unsigned years_after_current) {
    unsigned start_year = Model::Instance()->current_year() + years_after_current;
    LoadModel(start_year, start_year + 2, 1, 20);
    Categories::Instance()->Clear();
    Categories::Instance()->set_block_type("categories");
    LoadCategories("sex", {"male", "female"});
    Categories::Instance()->Build();
    Partition::Instance().Build();
  }
  // These give references into the partition itself, so values written through an accessor are
  // visible here.
  partition::Category& male() { return Partition::Instance().category("male"); }
  partition::Category& female() { return Partition::Instance().category("female"); }
};

TEST_F(AccessorsTest, AllListsTheCategoriesInDefinitionOrder) {
  partition::accessors::All all;
  EXPECT_EQ((Labels{"male", "female"}), NamesOf(all));
  EXPECT_EQ(&male(), *all.begin());
}

TEST_F(AccessorsTest, CategoriesListsTheLabelsInTheirOrderAndSharesTheRecords) {
  partition::accessors::Categories first;
  // Repeated labels are kept, and each entry points to the one record of that category.
  first.Init({"female", "male", "female"});
  partition::accessors::Categories second;
  second.Init({"male"});

  EXPECT_EQ((Labels{"female", "male", "female"}), NamesOf(first));
  EXPECT_EQ(3u, first.size());
  EXPECT_EQ(&female(), first.begin()[0]);

  // A change made through one accessor is the partition's, so every other accessor sees it.
  first.begin()[1]->data_[4] = 250.0;
  EXPECT_EQ(250.0, (*second.begin())->data_[4].value());
  EXPECT_EQ(250.0, male().data_[4].value());
}

TEST_F(AccessorsTest, YearKeyedAccessorsAreEmptyOutsideTheCategoryYears) {
  // With the years starting one after the current year, the accessors below find no categories for
  // that year.
  Build(1);
  partition::accessors::Categories categories;
  categories.Init({"male", "female"});
  partition::accessors::CategoriesWithAge with_age({"male"}, 1, "At line 40 of file korvel.txt: age");
  partition::accessors::CombinedCategories combined({"male+female"});
  partition::accessors::Category category("male");

  EXPECT_EQ(0u, categories.size());
  EXPECT_TRUE(categories.begin() == categories.end());
  EXPECT_EQ(0u, with_age.size());
  EXPECT_EQ(0u, combined.Size());
  // Category gives nullptr rather than throwing when its category has no record for the year.
  EXPECT_EQ(nullptr, category.numbers_at_age());
}

TEST_F(AccessorsTest, CategoriesWithAgePointsAtTheNumberAtThatAge) {
  // Each entry pairs a label with a pointer to that category's number at the given age, at index
  // age minus the minimum age (1 gives 0).
  partition::accessors::CategoriesWithAge first_age({"female", "male"}, 1, "At line 40 of file korvel.txt: age");
  ASSERT_EQ(2u, first_age.size());
  EXPECT_EQ("female", first_age.begin()[0].first);
  EXPECT_EQ(&female().data_[0], first_age.begin()[0].second);
  EXPECT_EQ("male", first_age.begin()[1].first);

  partition::accessors::CategoriesWithAge last_age({"male"}, 20, "At line 40 of file korvel.txt: age");
  *last_age.begin()->second = 42.0;
  EXPECT_EQ(42.0, male().data_[19].value());
}

TEST_F(AccessorsTest, CategoriesWithAgeRefusesAnAgeOutsideTheCategory) {
  // The message starts with the location passed to the constructor. Ages above the maximum (21)
  // and below the minimum (0) are both refused.
  const std::string expected = "At line 40 of file korvel.txt: age (21) is outside the ages of category male (1 to 20)";
  EXPECT_EQ(expected, FatalMessage([] {
              partition::accessors::CategoriesWithAge accessor({"male"}, 21, "At line 40 of file korvel.txt: age");
            }));
  EXPECT_EQ("At line 40 of file korvel.txt: age (0) is outside the ages of category female (1 to 20)", FatalMessage([] {
              partition::accessors::CategoriesWithAge accessor({"female"}, 0, "At line 40 of file korvel.txt: age");
            }));
}

TEST_F(AccessorsTest, CombinedCategoriesHasOneEntryPerCollection) {
  // A "+" joins categories into one collection: size() counts 2 collections, and category_count()
  // counts 3 categories across them.
  partition::accessors::CombinedCategories combined({"male+female", "female"});
  ASSERT_EQ(2u, combined.size());
  EXPECT_EQ(3u, combined.category_count());
  EXPECT_EQ((Labels{"male", "female"}), NamesOf(combined.begin()[0]));
  EXPECT_EQ((Labels{"female"}), NamesOf(combined.begin()[1]));
  EXPECT_EQ(&male(), combined.begin()[0][0]);
}

TEST_F(AccessorsTest, CategoryGivesTheRecordsNumbersAtAge) {
  partition::accessors::Category category("female");
  EXPECT_EQ(&female().data_, category.numbers_at_age());
}

TEST_F(AccessorsTest, CachedCombinedCategoriesKeepsItsSnapshotUntilTheNextOrItsRelease) {
  partition::accessors::cached::CombinedCategories cached({"female+male", "male"});
  // Before the first BuildCache the snapshot holds no collections.
  EXPECT_EQ(0u, cached.Size());
  male().data_[2] = 10.0;
  // BuildCache copies the records. Later writes to the partition (4.0) are not seen, and male's
  // two appearances are separate copies with the same values.
  cached.BuildCache();
  ASSERT_EQ(2u, cached.size());
  EXPECT_EQ((Labels{"female", "male"}), (Labels{cached.begin()[0][0].name_, cached.begin()[0][1].name_}));

  male().data_[2] = 4.0;
  EXPECT_EQ(10.0, cached.begin()[0][1].data_[2].value());
  EXPECT_EQ(10.0, cached.begin()[1][0].data_[2].value());
  EXPECT_EQ(male().age_size_weight_, cached.begin()[1][0].age_size_weight_);

  // A new BuildCache takes the current values and keeps the two collections rather than adding
  // more.
  cached.BuildCache();
  EXPECT_EQ(4.0, cached.begin()[0][1].data_[2].value());
  EXPECT_EQ(2u, cached.size());

  // Released, it holds no numbers but keeps their room and its collections; the next snapshot fills that room.
  const adouble* room = cached.begin()[0][1].data_.data();
  // Release empties the numbers but keeps their storage. The next BuildCache writes into that same
  // storage, so the data pointer is unchanged.
  cached.Release();
  EXPECT_TRUE(cached.begin()[0][1].data_.empty());
  EXPECT_TRUE(cached.begin()[1][0].data_.empty());
  EXPECT_EQ(2u, cached.Size());
  male().data_[2] = 7.0;
  cached.BuildCache();
  ASSERT_EQ(male().data_.size(), cached.begin()[0][1].data_.size());
  EXPECT_EQ(room, cached.begin()[0][1].data_.data());
  EXPECT_EQ(7.0, cached.begin()[0][1].data_[2].value());
  EXPECT_EQ(7.0, cached.begin()[1][0].data_[2].value());
}

TEST_F(AccessorsTest, CachedCategoriesKeepsItsSnapshotUntilTheNext) {
  // One copy per label, the duplicate male included, which is why size is 3.
  partition::accessors::cached::Categories cached({"male", "female", "male"});
  female().data_[0] = 3.0;
  cached.BuildCache();
  ASSERT_EQ(3u, cached.size());
  EXPECT_EQ("female", cached.begin()[1].name_);
  female().data_[0] = 9.0;
  EXPECT_EQ(3.0, cached.begin()[1].data_[0].value());
  cached.BuildCache();
  EXPECT_EQ(9.0, cached.begin()[1].data_[0].value());
}

TEST_F(AccessorsTest, SnapshotsOutsideTheCategoryYearsAreCodingErrors) {
  Build(1);
  partition::accessors::cached::CombinedCategories combined({"male+female"});
  // With the years starting after the current one, both snapshots fail with a FatalError: the
  // combined one at its first category, the other by comparing the 0 categories it loaded with the
  // 2 it was asked for.
  EXPECT_EQ("The category male of collection 0 does not exist in the year 0, so the snapshot cannot hold it",
            FatalMessage([&] { combined.BuildCache(); }));
  partition::accessors::cached::Categories categories({"male", "female"});
  EXPECT_EQ("Number of categories loaded is not the same as the number provided (0 != 2)",
            FatalMessage([&] { categories.BuildCache(); }));
}

TEST_F(AccessorsTest, AnUndefinedLabelIsACodingError) {
  // Init fails at an undefined label even after a defined one was found.
  EXPECT_EQ("The partition does not have a category juvenile", FatalMessage([] {
              partition::accessors::Categories accessor;
              accessor.Init({"male", "juvenile"});
            }));
}

}  // namespace
}  // namespace korvel
