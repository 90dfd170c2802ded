/*
 * Keeps one table from keyword to maker for the log, inverse and square root transformations.
 * Create hands the table and the keyword to base::MakeFromTable, so adding a transformation takes
 * one row and one include.
 */
#include "Estimates/Transformations/Factory.h"

#include "BaseClasses/Factory.h"
#include "Estimates/Transformations/Children/Inverse.h"
#include "Estimates/Transformations/Children/Log.h"
#include "Estimates/Transformations/Children/SquareRoot.h"

namespace korvel {
namespace estimates {
namespace transformations {

namespace {

// One row per transformation, by its keyword.
const base::Keyword<Transformation> kKeywords[] = {
    {"log", &base::Make<Transformation, Log>},
    {"inverse", &base::Make<Transformation, Inverse>},
    {"sqrt", &base::Make<Transformation, SquareRoot>},
};

}  // namespace

std::shared_ptr<Transformation> Factory::Create(const std::string& keyword) {
  return base::MakeFromTable(kKeywords, keyword);
}

}  // namespace transformations
}  // namespace estimates
}  // namespace korvel
