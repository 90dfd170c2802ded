/*
 * Maps each selectivity type keyword to the constructor of its curve. Create looks sub_type up in
 * this one table and SubTypes lists the same table. A new curve therefore needs only its include
 * and one row here for both to know it.
 */
#include "Selectivities/Factory.h"

#include "BaseClasses/Factory.h"
#include "Selectivities/Children/AllValues.h"
#include "Selectivities/Children/AllValuesBounded.h"
#include "Selectivities/Children/Constant.h"
#include "Selectivities/Children/DoubleExponential.h"
#include "Selectivities/Children/DoubleNormal.h"
#include "Selectivities/Children/Increasing.h"
#include "Selectivities/Children/InverseLogistic.h"
#include "Selectivities/Children/KnifeEdge.h"
#include "Selectivities/Children/Logistic.h"
#include "Selectivities/Children/LogisticProducing.h"
#include "Selectivities/Manager.h"

namespace korvel {
namespace selectivities {

namespace {

// One row per selectivity curve, by the keyword of its type line.
const base::Keyword<Selectivity> kKeywords[] = {
    {"all_values", &base::Make<Selectivity, AllValues>},
    {"all_values_bounded", &base::Make<Selectivity, AllValuesBounded>},
    {"constant", &base::Make<Selectivity, Constant>},
    {"double_exponential", &base::Make<Selectivity, DoubleExponential>},
    {"double_normal", &base::Make<Selectivity, DoubleNormal>},
    {"increasing", &base::Make<Selectivity, Increasing>},
    {"inverse_logistic", &base::Make<Selectivity, InverseLogistic>},
    {"knife_edge", &base::Make<Selectivity, KnifeEdge>},
    {"logistic", &base::Make<Selectivity, Logistic>},
    {"logistic_producing", &base::Make<Selectivity, LogisticProducing>},
};

}  // namespace

// A type line naming no row gives an empty pointer rather than a curve, so the caller decides how
// to report the unknown type.
std::shared_ptr<Selectivity> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

// The keywords come in the table's order, not sorted, so keeping the rows alphabetical keeps the
// listing alphabetical.
std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace selectivities
}  // namespace korvel
