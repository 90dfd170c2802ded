#include "Projects/Factory.h"

#include "BaseClasses/Factory.h"
#include "Projects/Children/Constant.h"
#include "Projects/Manager.h"

namespace korvel {
namespace projects {

namespace {

// One row per project kind, by the keyword of its type line.
const base::Keyword<Project> kKeywords[] = {
    {"constant", &base::Make<Project, projects::Constant>},
};

}  // namespace

std::shared_ptr<Project> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace projects
}  // namespace korvel
