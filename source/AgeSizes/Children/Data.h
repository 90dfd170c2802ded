// Mean sizes at age read by year from a table, with the years the table lacks filled once while building.
#ifndef KORVEL_AGESIZES_CHILDREN_DATA_H_
#define KORVEL_AGESIZES_CHILDREN_DATA_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AgeSizes/AgeSize.h"
#include "ParameterList/Parameters/Table.h"
#include "SizeWeights/SizeWeight.h"

namespace korvel {
namespace agesizes {

class Data : public AgeSize {
 public:
  Data();
  ~Data() override = default;

  adouble mean_size(unsigned year, unsigned age) const override;
  // From the weights worked out while building, held for one year and time step at a time.
  const adouble& mean_weight(unsigned year, unsigned age) const override;
  const adouble* mean_weights(unsigned year) const override;

 protected:
  void DoValidate() override;
  void DoBuild() override;
  // Forgets the held weights, so that no tape reads a value that an earlier tape left.
  void DoReset() override { held_position_ = kNothingHeld; }

  // Reads the rows into data_by_year_, refusing a year that is not a whole number or is given twice, and a size
  // that is not a number or is negative.
  void LoadTable();
  void CalculateMeans();
  void FillExternalGapsWithMean(const std::vector<unsigned>& years);
  void FillExternalGapsWithNearestNeighbour(const std::vector<unsigned>& years);
  void FillInternalGapsWithMean(const std::vector<unsigned>& years);
  void FillInternalGapsWithNearestNeighbour();
  void FillInternalGapsWithInterpolation();
  // The sizes of every model year in year order, so that a mean size needs no map look-up.
  void IndexModelYears(const std::vector<unsigned>& years);
  // The sizes of the year, from the model years' index or, for another year of the table, from the table.
  const std::vector<adouble>& SizesOf(unsigned year) const;
  // The mean size at an age position of a year's sizes, advanced by a time step's proportion.
  static adouble SizeAt(const std::vector<adouble>& sizes, std::size_t age_index, const adouble& proportion);
  // The weight of every age of every model year in every time step, which depend on nothing an estimate reaches.
  void CacheWeights();
  // The weights of a model year in the running time step as active values, or null for a year or time step
  // without them.
  const std::vector<adouble>* HeldWeights(unsigned year) const;

  std::shared_ptr<parameters::Table> data_table_;
  std::string external_gaps_;
  std::string internal_gaps_;
  std::string size_weight_label_;
  adouble cv_;
  std::string distribution_;
  std::map<unsigned, std::vector<adouble>> data_by_year_;
  std::vector<adouble> means_;
  std::shared_ptr<SizeWeight> size_weight_;
  // distribution_ as the size weight reads it, settled once while building.
  SizeWeight::Spread spread_ = SizeWeight::Spread::kIgnored;
  unsigned first_model_year_ = 0;
  unsigned min_age_ = 0;
  std::vector<const std::vector<adouble>*> sizes_by_model_year_;
  // By model year position, then time step, then age position.
  std::vector<std::vector<std::vector<double>>> weights_by_model_year_;
  // The weights of one model year and time step (held_position_ x steps + step) as active values.
  static constexpr std::size_t kNothingHeld = static_cast<std::size_t>(-1);
  mutable std::size_t held_position_ = kNothingHeld;
  mutable std::vector<adouble> held_weights_;
  // The weight of a year outside the model years, for the moment between its computation and its use.
  mutable adouble other_weight_;
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_CHILDREN_DATA_H_
