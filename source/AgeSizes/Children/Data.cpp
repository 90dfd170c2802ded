/*
 * Reads mean sizes by year and age from a table, fills every model year the table lacks by the
 * chosen external and internal methods, and points each model year at its sizes. Sizes between
 * ages follow the running time step's proportion, and weights come from a size-weight
 * relationship. At build, one list of plain numbers is computed per model year and time step, and
 * one of them at a time is copied into tape values that mean_weight and mean_weights hand out.
 * Years or steps outside that cache are weighed on demand.
 */
#include "AgeSizes/Children/Data.h"

#include <iterator>
#include <utility>

#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "SizeWeights/Manager.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace agesizes {

namespace {

using SizesByYear = std::map<unsigned, std::vector<adouble>>;

// The model years before the first year the table holds, first to last.
std::vector<unsigned> LeadingGaps(const std::vector<unsigned>& years, const SizesByYear& sizes) {
  // Stops at the first year the table holds: model years 2000 to 2005 with a table of 2002 and
  // 2004 give {2000, 2001}.
  std::vector<unsigned> gaps;
  for (unsigned year : years) {
    if (sizes.count(year) != 0) break;
    gaps.push_back(year);
  }
  return gaps;
}

// The model years after the last year the table holds, last to first.
std::vector<unsigned> TrailingGaps(const std::vector<unsigned>& years, const SizesByYear& sizes) {
  std::vector<unsigned> gaps;
  // Walks backwards; the same example gives {2005}.
  for (auto year = years.rbegin(); year != years.rend(); ++year) {
    if (sizes.count(*year) != 0) break;
    gaps.push_back(*year);
  }
  return gaps;
}

// Each pair of consecutive years held with at least one year missing between them.
std::vector<std::pair<unsigned, unsigned>> InternalGaps(const SizesByYear& sizes) {
  std::vector<std::pair<unsigned, unsigned>> gaps;
  // The map is ordered by year, so each entry is compared with the one before it: held years 2002
  // and 2004 give the pair (2002, 2004), while 2002 and 2003 give none.
  for (auto later = sizes.begin(); later != sizes.end(); ++later) {
    if (later == sizes.begin()) continue;
    unsigned earlier_year = std::prev(later)->first;
    if (later->first - earlier_year > 1) gaps.emplace_back(earlier_year, later->first);
  }
  return gaps;
}

}  // namespace

// Unless given, both gap methods are mean, cv is 0 and the distribution is normal.
Data::Data()
    : data_table_(std::make_shared<parameters::Table>(
          "data",
          "The mean sizes by year, which must be given: a row of column names, year and then one per age from min_age "
          "to max_age, then one row per year, the year and the mean size (0 or more) at each age")) {
  parameters_.BindTable("data", data_table_);
  parameters_.Bind<std::string>("external_gaps", &external_gaps_,
                                "How the model years before and after the table's years get their sizes: mean (of "
                                "the table's years) or nearest_neighbour",
                                "mean");
  parameters_.Bind<std::string>("internal_gaps", &internal_gaps_,
                                "How the years missing between the table's years get their sizes: mean (of the "
                                "table's years), nearest_neighbour or interpolate",
                                "mean");
  parameters_.Bind<std::string>(
      "size_weight", &size_weight_label_,
      "The label of the size-weight relationship that turns the mean sizes into mean weights");
  parameters_.Bind<adouble>("cv", &cv_, kCvDescription, 0.0);
  parameters_.Bind<std::string>("distribution", &distribution_, kDistributionDescription, "normal");
}

void Data::DoValidate() {
  if (external_gaps_ != "mean" && external_gaps_ != "nearest_neighbour") {
    LOG_FATAL_P("external_gaps") << " value (" << external_gaps_
                                 << ") is not valid. Please use mean or nearest_neighbour";
  }
  if (internal_gaps_ != "mean" && internal_gaps_ != "nearest_neighbour" && internal_gaps_ != "interpolate") {
    LOG_FATAL_P("internal_gaps") << " value (" << internal_gaps_
                                 << ") is not valid. Please use mean, nearest_neighbour or interpolate";
  }
  // Without a single year there is nothing to fill the gaps from. A table that was never given has no header
  // either; the build reports that one by its column count.
  if (!data_table_->columns().empty() && data_table_->data().empty())
    LOG_FATAL_P("data") << " has no rows. Please give the sizes of at least one year";
}

void Data::DoBuild() {
  // Resolved at build, so the size weight must already be held by its manager under this label.
  size_weight_ = sizeweights::Manager::Instance().GetSizeWeight(size_weight_label_);
  if (!size_weight_) {
    LOG_FATAL_P("size_weight") << ObjectsFinder::NamesNo("size weight", size_weight_label_,
                                                         sizeweights::Manager::Instance().labels());
  }
  spread_ = SizeWeight::SpreadOf(distribution_);

  // One year column plus one per age: ages 1 to 10 need 11 columns.
  unsigned column_count = Model::Instance()->age_spread() + 1;
  const std::vector<std::string>& columns = data_table_->columns();
  if (columns.size() != column_count) {
    LOG_FATAL_P("data") << " column count (" << columns.size() << ") must be <year> <ages> for a total of "
                        << column_count << " columns";
  }
  if (columns[0] != "year") {
    LOG_FATAL_P("data") << " first column label must be 'year'. First column label was '" << columns[0] << "'";
  }

  LoadTable();
  // Means are taken before any year is filled, so they average the table's own years only.
  if (external_gaps_ == "mean" || internal_gaps_ == "mean") CalculateMeans();

  std::vector<unsigned> years = Model::Instance()->years();
  // External gaps are filled first because LeadingGaps and TrailingGaps only find the edges while
  // they are still empty. The mean method for internal gaps also fills every model year still
  // missing, edges included.
  if (external_gaps_ == "mean")
    FillExternalGapsWithMean(years);
  else
    FillExternalGapsWithNearestNeighbour(years);

  if (internal_gaps_ == "mean")
    FillInternalGapsWithMean(years);
  else if (internal_gaps_ == "nearest_neighbour")
    FillInternalGapsWithNearestNeighbour();
  else
    FillInternalGapsWithInterpolation();

  // Both steps come last, after every model year has its sizes.
  IndexModelYears(years);
  CacheWeights();
}

void Data::LoadTable() {
  const std::vector<std::string>& columns = data_table_->columns();
  unsigned row_number = 0;
  for (const std::vector<std::string>& row : data_table_->data()) {
    // Counted from 1 for the messages.
    ++row_number;
    unsigned year = 0;
    if (!utilities::To(row[0], year)) {
      LOG_FATAL_P("data") << " year (" << row[0] << ") in row " << row_number << " must be a non-negative whole number";
    }
    // A repeated year stops the build rather than replacing the earlier row.
    if (data_by_year_.count(year) != 0) {
      LOG_FATAL_P("data") << " year " << year << " is given in more than one row. Please give each year once";
    }
    std::vector<adouble>& sizes = data_by_year_[year];
    // Column 1 holds the youngest age, so sizes[0] is the size at min_age.
    for (std::size_t column = 1; column < row.size(); ++column) {
      adouble size = 0.0;
      if (!utilities::To(row[column], size)) {
        LOG_FATAL_P("data") << " value (" << row[column] << ") in column '" << columns[column] << "' for year " << year
                            << " could not be converted to a number";
      }
      // The size weight raises sizes to a power, which has no real value for a negative size.
      if (size < 0.0) {
        LOG_FATAL_P("data") << " value (" << size.value() << ") in column '" << columns[column] << "' for year " << year
                            << " cannot be less than 0.0";
      }
      sizes.push_back(size);
    }
  }
}

void Data::CalculateMeans() {
  unsigned age_count = Model::Instance()->age_spread();
  // A count of years, held exactly by a double.
  const double year_count = static_cast<double>(data_by_year_.size());
  means_.assign(age_count, 0.0);
  for (unsigned age_index = 0; age_index < age_count; ++age_index) {
    adouble total = 0.0;
    for (const auto& year_sizes : data_by_year_) total += year_sizes.second[age_index];
    // Four years totalling 20 at an age give a mean of 5.
    means_[age_index] = (1.0 / year_count) * total;
  }
}

void Data::FillExternalGapsWithMean(const std::vector<unsigned>& years) {
  std::vector<unsigned> leading = LeadingGaps(years, data_by_year_);
  std::vector<unsigned> trailing = TrailingGaps(years, data_by_year_);
  for (unsigned year : leading) data_by_year_[year] = means_;
  for (unsigned year : trailing) data_by_year_[year] = means_;
}

void Data::FillExternalGapsWithNearestNeighbour(const std::vector<unsigned>& years) {
  // A copy of the earliest held year's sizes, taken before any inserts.
  std::vector<adouble> earliest = data_by_year_.begin()->second;
  for (unsigned year : LeadingGaps(years, data_by_year_)) data_by_year_[year] = earliest;

  // Collected after the leading years are in, so a table wholly before the model years leaves nothing here.
  std::vector<adouble> latest = data_by_year_.rbegin()->second;
  for (unsigned year : TrailingGaps(years, data_by_year_)) data_by_year_[year] = latest;
}

void Data::FillInternalGapsWithMean(const std::vector<unsigned>& years) {
  // Runs after the external fill, so any model year still missing lies between two held years.
  for (unsigned year : years) {
    if (data_by_year_.count(year) == 0) data_by_year_[year] = means_;
  }
}

void Data::FillInternalGapsWithNearestNeighbour() {
  // Between 2002 and 2006, 2003 takes 2002's sizes, 2004 (two years from each) takes 2002's, and
  // 2005 takes 2006's.
  for (const auto& gap : InternalGaps(data_by_year_)) {
    unsigned before = gap.first;
    unsigned after = gap.second;
    // A year halfway between takes the earlier year's sizes.
    for (unsigned year = before + 1; year < after; ++year)
      data_by_year_[year] = data_by_year_[(after - year < year - before) ? after : before];
  }
}

void Data::FillInternalGapsWithInterpolation() {
  for (const auto& gap : InternalGaps(data_by_year_)) {
    unsigned before = gap.first;
    unsigned after = gap.second;
    // Held years 2000 and 2003 leave 2 missing years.
    unsigned missing_years = after - before - 1;
    // These references stay valid while the loop below inserts new years, since inserting into a
    // std::map moves no element.
    const std::vector<adouble>& before_sizes = data_by_year_[before];
    const std::vector<adouble>& after_sizes = data_by_year_[after];

    // The step divides by the number of missing years, so the last of them already takes the later year's sizes.
    std::vector<adouble> steps(after_sizes.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
      steps[i] = (after_sizes[i] - before_sizes[i]) * (1.0 / missing_years);

    // With a size of 10 in 2000 and 16 in 2003, the step is 3, so 2001 gets 13 and 2002 gets 16.
    for (unsigned k = 1; k <= missing_years; ++k) {
      std::vector<adouble> sizes(steps.size());
      for (std::size_t i = 0; i < steps.size(); ++i) sizes[i] = before_sizes[i] + static_cast<double>(k) * steps[i];
      data_by_year_[before + k] = sizes;
    }
  }
}

void Data::IndexModelYears(const std::vector<unsigned>& years) {
  // A year's position in the list below is taken as its distance from this first year.
  first_model_year_ = years.empty() ? 0 : years.front();
  min_age_ = Model::Instance()->min_age();
  sizes_by_model_year_.clear();
  // Inserting into a std::map moves no element, so these pointers survive later inserts.
  for (unsigned year : years) sizes_by_model_year_.push_back(&data_by_year_[year]);
}

const std::vector<adouble>& Data::SizesOf(unsigned year) const {
  // With model years from 2000, the year 2003 reads position 3. The first test keeps the unsigned
  // subtraction from wrapping.
  if (year >= first_model_year_ && year - first_model_year_ < sizes_by_model_year_.size())
    return *sizes_by_model_year_[year - first_model_year_];
  // Only table years outside the model years can be asked for here, never by the model itself.
  auto found = data_by_year_.find(year);
  if (found == data_by_year_.end())
    LOG_CODE_ERROR() << "The age size " << label_ << " holds no sizes for the year " << year;
  return found->second;
}

adouble Data::SizeAt(const std::vector<adouble>& sizes, std::size_t age_index, const adouble& proportion) {
  const adouble& size = sizes[age_index];
  // The oldest age has no older neighbour to grow towards.
  const adouble& next = sizes.size() > age_index + 1 ? sizes[age_index + 1] : size;
  // Moves towards the next age by the step's proportion: sizes 20 and 26 with proportion 0.5 give
  // 23.
  return size + (next - size) * proportion;
}

adouble Data::mean_size(unsigned year, unsigned age) const {
  // Ages are shifted to table indexes: age 3 with min_age 1 reads sizes[2].
  return SizeAt(SizesOf(year), age - min_age_, time_step_proportion());
}

void Data::CacheWeights() {
  const std::size_t step_count = time_step_proportions_.size();
  const std::size_t age_count = Model::Instance()->age_spread();
  // One list per model year and time step, held as plain numbers through value() so that no cached
  // weight stays tied to a tape.
  weights_by_model_year_.assign(sizes_by_model_year_.size(), std::vector<std::vector<double>>(step_count));
  for (std::size_t position = 0; position < sizes_by_model_year_.size(); ++position) {
    const std::vector<adouble>& sizes = *sizes_by_model_year_[position];
    for (std::size_t step = 0; step < step_count; ++step) {
      std::vector<double>& weights = weights_by_model_year_[position][step];
      // Bounded by both counts, so a short row gives a short list, which mean_weights then
      // declines.
      for (std::size_t i = 0; i < age_count && i < sizes.size(); ++i) {
        adouble size = SizeAt(sizes, i, time_step_proportions_[step]);
        weights.push_back(size_weight_->mean_weight(size, spread_, cv_).value());
      }
    }
  }
  // The held copy no longer matches the new cache, so the next lookup refills it.
  held_position_ = kNothingHeld;
}

const std::vector<adouble>* Data::HeldWeights(unsigned year) const {
  const std::size_t step_count = time_step_proportions_.size();
  const unsigned step = timesteps::Manager::Instance().current_time_step();
  // Null sends the caller to compute the weight itself.
  if (year < first_model_year_ || year - first_model_year_ >= weights_by_model_year_.size() || step >= step_count)
    return nullptr;
  const std::vector<double>& weights = weights_by_model_year_[year - first_model_year_][step];
  // Flattens year and step into one number: year position 2 and step 1 of 4 give 9.
  const std::size_t position = (year - first_model_year_) * step_count + step;
  // Tape values are rebuilt from the numbers only when the year or step changes, so repeated
  // lookups in one step return the same references.
  if (held_position_ != position) {
    held_weights_.resize(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) held_weights_[i] = weights[i];
    held_position_ = position;
  }
  return &held_weights_;
}

const adouble& Data::mean_weight(unsigned year, unsigned age) const {
  const std::vector<adouble>* held = HeldWeights(year);
  const std::size_t age_index = age - min_age_;
  // Outside the cache, the weight is computed from mean_size into other_weight_, which the next
  // such call overwrites.
  if (held != nullptr && age_index < held->size()) return (*held)[age_index];
  other_weight_ = size_weight_->mean_weight(mean_size(year, age), spread_, cv_);
  return other_weight_;
}

const adouble* Data::mean_weights(unsigned year) const {
  const std::vector<adouble>* held = HeldWeights(year);
  // The held list is handed out whole only when it covers every model age; otherwise the base
  // gathers one weight per age.
  if (held != nullptr && held->size() == Model::Instance()->age_spread()) return held->data();
  return AgeSize::mean_weights(year);
}

}  // namespace agesizes
}  // namespace korvel
