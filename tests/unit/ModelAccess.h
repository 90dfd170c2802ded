// Reaches the model's protected members for the tests: what only a run would set, and its own validation and build.
#ifndef KORVEL_TESTS_UNIT_MODELACCESS_H_
#define KORVEL_TESTS_UNIT_MODELACCESS_H_

#include "Model/Model.h"

namespace korvel {
namespace testing {

// Each member is named through this class, which the protected access allows, and used on the one model.
class ModelAccess : public Model {
 public:
  static void SetState(State::Type state) { One().*& ModelAccess::state_ = state; }
  static void SetRunMode(RunMode::Type run_mode) { One().*& ModelAccess::run_mode_ = run_mode; }
  static void SetCurrentYear(unsigned year) { One().*& ModelAccess::current_year_ = year; }
  // The ages the curves read, without populating the model's other keywords.
  static void SetAges(unsigned min_age, unsigned max_age) {
    One().*& ModelAccess::min_age_ = min_age;
    One().*& ModelAccess::max_age_ = max_age;
  }
  // The lists bound into the model append on every population, and the executors subscribed to its states
  // stay subscribed, so a test starts them empty.
  static void EmptyLists() {
    (One().*&ModelAccess::time_steps_).clear();
    (One().*&ModelAccess::initialisation_phases_).clear();
    (One().*&ModelAccess::executors_).clear();
  }

  static void ValidateModel() { (One().*&ModelAccess::Validate)(); }
  static void BuildModel() { (One().*&ModelAccess::Build)(); }

 private:
  static Model& One() { return *Model::Instance(); }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_MODELACCESS_H_
