// The partition: one zeroed record per category with its ages, years and age size.
#include "Partition/Partition.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AgeSizes/AgeSize.h"
#include "AgeSizes/Factory.h"
#include "AgeSizes/Manager.h"
#include "Categories/Categories.h"
#include "CategoriesFixture.h"

namespace korvel {
namespace {

using testing::CategoriesFixture;

using PartitionTest = CategoriesFixture;

// Each of the three records should hold twenty zeroed numbers, one per age from 1 to 20, the three
// years 1990 to 1992, and an age size of its own whose mean weight at 1990 and age 5 is 1.
TEST_F(PartitionTest, OneZeroedRecordPerCategoryWithTheModelAgesAndYears) {
  LoadModel(1990, 1992, 1, 20);
  LoadCategories("sex", {"male", "female", "juvenile"});
  // The categories are built before the partition in every test here, since each record takes its
  // name, ages and years from them.
  Categories::Instance()->Build();
  Partition::Instance().Build();

  std::set<AgeSize*> age_sizes;
  for (const char* name : {"male", "female", "juvenile"}) {
    partition::Category& record = Partition::Instance().category(name);
    EXPECT_EQ(name, record.name_);
    EXPECT_EQ(1u, record.min_age_);
    EXPECT_EQ(20u, record.max_age_);
    EXPECT_EQ((std::vector<unsigned>{1990, 1991, 1992}), record.years_);
    ASSERT_EQ(20u, record.data_.size());
    for (const adouble& number : record.data_) EXPECT_EQ(0.0, number.value());
    ASSERT_TRUE(record.age_size_weight_);
    EXPECT_EQ(1.0, record.age_size_weight_->mean_weight(1990, 5).value());
    // A set of raw pointers counts distinct objects, so a size of three shows that no two
    // categories share an age size.
    age_sizes.insert(record.age_size_weight_.get());
  }
  // Without "age_sizes" every category gets a neutral age size of its own, held by the manager.
  EXPECT_EQ(3u, age_sizes.size());
  EXPECT_EQ(3u, agesizes::Manager::Instance().objects().size());
}

// Both categories name the same validated age size "growth", so both records hold that one object.
TEST_F(PartitionTest, RecordsHoldTheAssignedAgeSizes) {
  std::shared_ptr<AgeSize> growth = agesizes::Factory::Create("none");
  growth->parameters().Add("label", "growth", "korvel.txt", 20);
  growth->parameters().Add("type", "none", "korvel.txt", 21);
  growth->Validate();
  // The third list gives each category's age size label, in the order of the category names.
  LoadCategories("sex", {"male", "female"}, {"growth", "growth"});
  Categories::Instance()->Build();
  Partition::Instance().Build();

  EXPECT_EQ(growth, Partition::Instance().category("male").age_size_weight_);
  EXPECT_EQ(growth, Partition::Instance().category("female").age_size_weight_);
  // Only the age size made by hand is held, because no category is left without one.
  EXPECT_EQ(1u, agesizes::Manager::Instance().objects().size());
}

TEST_F(PartitionTest, ResetZeroesTheNumbersAndKeepsTheRecords) {
  LoadModel(1990, 1991, 3, 5);
  LoadCategories("sex", {"male", "female"});
  Categories::Instance()->Build();
  Partition::Instance().Build();

  // The record's address and its age size are kept so that the checks after Reset can show the
  // same record survives.
  partition::Category* male = &Partition::Instance().category("male");
  std::shared_ptr<AgeSize> male_age_size = male->age_size_weight_;
  male->data_[0] = 12.5;
  male->data_[2] = 3.0;
  Partition::Instance().category("female").data_[1] = 7.0;

  // Reset zeroes the numbers of every record, including the value set in female.
  Partition::Instance().Reset();

  EXPECT_EQ(male, &Partition::Instance().category("male"));
  EXPECT_EQ(male_age_size, male->age_size_weight_);
  EXPECT_EQ((std::vector<unsigned>{1990, 1991}), male->years_);
  for (const char* name : {"male", "female"}) {
    const partition::Category& record = Partition::Instance().category(name);
    ASSERT_EQ(3u, record.data_.size());
    for (const adouble& number : record.data_) EXPECT_EQ(0.0, number.value());
  }
}

// Names are matched whole, so the joined name "male+female" is not a record and fails like an
// unknown name.
TEST_F(PartitionTest, UnknownNamesAndCollectionsAreCodingErrors) {
  LoadCategories("sex", {"male", "female"});
  Categories::Instance()->Build();
  Partition::Instance().Build();
  EXPECT_EQ("The partition does not have a category juvenile",
            FatalMessage([] { Partition::Instance().category("juvenile"); }));
  EXPECT_EQ("The partition does not have a category male+female",
            FatalMessage([] { Partition::Instance().category("male+female"); }));
}

}  // namespace
}  // namespace korvel
