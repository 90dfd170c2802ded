// A small object family that the loader tests create in place of the model's families.
#ifndef KORVEL_TESTS_UNIT_CONFIGURATIONLOADER_LOADERTESTOBJECTS_H_
#define KORVEL_TESTS_UNIT_CONFIGURATIONLOADER_LOADERTESTOBJECTS_H_

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "ConfigurationLoader/Loader.h"
#include "Factory.h"
#include "ParameterList/Parameters/Table.h"

namespace korvel {
namespace configuration {
namespace testing {

// Binds a label, a type, a few lists and one table named "data".
class TestObject : public base::Object {
 public:
  TestObject() : data_(std::make_shared<parameters::Table>("data")) {
    parameters_.Bind<std::string>("label", &label_, "Label");
    parameters_.Bind<std::string>("type", &type_, "Type", "");
    parameters_.Bind<std::string>("values", &values_, "Values", parameterlist::Presence::kOptional);
    parameters_.Bind<std::string>("other", &other_, "Other values", parameterlist::Presence::kOptional);
    parameters_.Bind<std::string>("child", &children_, "Labels of child objects", parameterlist::Presence::kOptional);
    parameters_.Bind<std::string>("parameter", &parameter_, "An estimable name", parameterlist::Presence::kOptional);
    parameters_.BindTable("data", data_);
  }

  // The raw values the loader stored under name.
  std::vector<std::string> Values(const std::string& name) const { return parameters_.Get(name)->values(); }
  const parameters::Table& data() const { return *data_; }

 private:
  std::shared_ptr<parameters::Table> data_;
  std::vector<std::string> values_;
  std::vector<std::string> other_;
  std::vector<std::string> children_;
  std::vector<std::string> parameter_;
};

// What the creator was asked for, and what it made.
struct Created {
  std::string block_type;
  std::string sub_type;
  std::shared_ptr<TestObject> object;
};

// Makes test objects for the block types "test", "child" and "other"; everything else goes to the factory.
inline void UseTestObjects(Loader& loader, std::vector<Created>& created) {
  loader.set_object_creator(
      [&created](std::string& block_type, std::string& sub_type) -> std::shared_ptr<base::Object> {
        if (block_type == "test" || block_type == "child" || block_type == "other") {
          auto object = std::make_shared<TestObject>();
          created.push_back(Created{block_type, sub_type, object});
          return object;
        }
        return Factory::Create(block_type, sub_type);
      });
}

}  // namespace testing
}  // namespace configuration
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_CONFIGURATIONLOADER_LOADERTESTOBJECTS_H_
