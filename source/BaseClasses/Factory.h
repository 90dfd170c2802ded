// The factory of the families that have a single concrete type.
#ifndef KORVEL_BASECLASSES_FACTORY_H_
#define KORVEL_BASECLASSES_FACTORY_H_

#include <memory>

namespace korvel {
namespace base {

template <typename T, typename ManagerType>
class Factory {
 public:
  // A new object, already held by its manager.
  static std::shared_ptr<T> Create() {
    auto object = std::make_shared<T>();
    ManagerType::Instance().AddObject(object);
    return object;
  }
};

}  // namespace base
}  // namespace korvel

#endif  // KORVEL_BASECLASSES_FACTORY_H_
