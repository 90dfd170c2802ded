// The template of every object family's manager: a singleton owning the family's objects in order.
#ifndef KORVEL_BASECLASSES_MANAGER_H_
#define KORVEL_BASECLASSES_MANAGER_H_

#include <memory>
#include <string>
#include <vector>

namespace korvel {
namespace oldbase {

template <typename Derived, typename T>
class Manager {
 public:
  using ObjectPtr = std::shared_ptr<T>;

  // Constructed on first use; the first call is safe against concurrent first calls.
  static Derived& Instance() {
    static Derived instance;
    return instance;
  }
  virtual ~Manager() = default;

  virtual void AddObject(ObjectPtr object) { objects_.push_back(object); }
  virtual void RemoveAllObjects() { objects_.clear(); }
  virtual void Validate() { Walk(&T::Validate); }
  virtual void Build() { Walk(&T::Build); }
  virtual void Reset() { Walk(&T::Reset); }

  const std::vector<ObjectPtr>& objects() const { return objects_; }
  // The objects' labels in the order added, for the messages that refuse a label none of them has.
  std::vector<std::string> labels() const {
    std::vector<std::string> result;
    for (const ObjectPtr& object : objects_) result.push_back(object->label());
    return result;
  }

 protected:
  Manager() = default;

  // The first object, in the order added, whose label is exactly label; empty when there is none, which each
  // family's look-up reports (or not) in its own words.
  ObjectPtr FindByLabel(const std::string& label) const {
    for (const ObjectPtr& object : objects_) {
      if (object->label() == label) return object;
    }
    return ObjectPtr();
  }

  // Visits the objects present when the walk starts, each held by an extra owner while it runs.
  template <typename Operation>
  void Walk(Operation operation) {
    std::size_t end = objects_.size();
    for (std::size_t i = 0; i < end; ++i) {
      ObjectPtr object = objects_[i];
      ((*object).*operation)();
    }
  }

  std::vector<ObjectPtr> objects_;
};

}  // namespace oldbase
}  // namespace korvel

#endif  // KORVEL_BASECLASSES_MANAGER_H_
