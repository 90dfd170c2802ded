#include "Simulates/Factory.h"

#include "BaseClasses/Factory.h"
#include "Simulates/Children/Constant.h"
#include "Simulates/Manager.h"

namespace korvel {
namespace simulates {

namespace {

// One row per simulate kind, by the keyword of its type line.
const base::Keyword<Simulate> kKeywords[] = {
    {"constant", &base::Make<Simulate, simulates::Constant>},
};

}  // namespace

std::shared_ptr<Simulate> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  // A simulate has the block keywords of a project.
  if (object_type != "project" && object_type != "projects") return std::shared_ptr<Simulate>();
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

}  // namespace simulates
}  // namespace korvel
