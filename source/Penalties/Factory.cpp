#include "Penalties/Factory.h"

#include "BaseClasses/Factory.h"
#include "Penalties/Children/Process.h"
#include "Penalties/Children/VectorAverage.h"
#include "Penalties/Children/VectorSmoothing.h"
#include "Penalties/Manager.h"

namespace korvel {
namespace penalties {

namespace {

// One row per penalty kind, by the keyword of its type line.
const base::Keyword<Penalty> kKeywords[] = {
    {"process", &base::Make<Penalty, penalties::Process>},
    {"vector_average", &base::Make<Penalty, penalties::VectorAverage>},
    {"vector_smoothing", &base::Make<Penalty, penalties::VectorSmoothing>},
};

}  // namespace

std::shared_ptr<Penalty> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace penalties
}  // namespace korvel
