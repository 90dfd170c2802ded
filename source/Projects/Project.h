// The base of every project: replaces one estimable of a model object in the projection years, with the
// project's value in the years it lists (every projection year when it lists none) and the kept value in others.
#ifndef KORVEL_PROJECTS_PROJECT_H_
#define KORVEL_PROJECTS_PROJECT_H_

#include "Utilities/Types.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"

namespace korvel {

class Model;

class Project : public base::Object {
 public:
  // Binds the keywords every project accepts: label, type, years and parameter.
  Project();
  ~Project() override = default;

  // Populates the parameters, makes room for the projection years in a list target, then the type's checks.
  void Validate();
  // Resolves the target and chooses how a value is written into it; refuses a list that is not read by year.
  void Build();
  void Reset() { DoReset(); }

  // The project's value for a year it applies to, else the kept value; before each projection year's time steps.
  void Update(unsigned year);
  void RestoreOriginalValue();
  // Ends the run at the project's line when the value it set this year breaks a rule of the target's block.
  void RefuseValueThatBreaksARule() const;

  const std::string& parameter() const { return parameter_; }
  // True when the project's target, once built, is the single value given.
  bool Writes(const adouble* value) const { return estimable_ != nullptr && estimable_ == value; }
  // The object that owns the target, once built.
  base::Object* target() const { return target_; }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;
  virtual void DoUpdate() = 0;

  // The three ways of writing a value, one per kind of target. Each writes by value assignment (or appends), so
  // every existing adouble keeps its place in the object that owns it.
  void SetSingleValue(const adouble& value);
  void SetVectorValue(const adouble& value);
  void SetMapValue(const adouble& value);
  // Writes the type's value, given by keyword, for the current projection year, refusing one that the target's
  // object does not accept before the model meets it.
  void Apply(const adouble& value, const char* keyword);

  using UpdateFunction = void (Project::*)(const adouble& value);
  UpdateFunction update_function_ = nullptr;
  std::shared_ptr<Model> model_;
  std::vector<unsigned> years_;
  std::string parameter_;
  adouble original_value_ = 0.0;
  base::Object* target_ = nullptr;
  // What the target accepts, each value of a list or map.
  base::Range range_;
  // The target, owned by the object that registers it; one of the three is set by Build.
  adouble* estimable_ = nullptr;
  std::vector<adouble>* estimable_vector_ = nullptr;
  std::map<unsigned, adouble>* estimable_map_ = nullptr;
  // The value the project set in the current year, and the keyword it came from; null in a year it restored the
  // kept value.
  const adouble* written_ = nullptr;
  const char* written_keyword_ = nullptr;

 private:
  // Appending must not move the list's values, which estimates point at from their validation on, so the room for
  // one more value per projection year is taken while the project validates, before any estimate exists.
  void ReserveProjectionYears();
  // The map entries of the projection years, from final_year + 1 on, made when the project builds in a projection
  // run, so that updating a year neither allocates nor searches.
  void PrepareProjectionEntries();
  unsigned ProjectionYearCount() const;

  std::vector<adouble*> projection_entries_;
};

}  // namespace korvel

#endif  // KORVEL_PROJECTS_PROJECT_H_
