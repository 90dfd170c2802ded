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
  adouble mean_weight(unsigned year, unsigned age) const override;

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoReset() override {}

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
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_CHILDREN_DATA_H_
