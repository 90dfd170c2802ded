// A placeholder for readings that are off by one year: it holds nothing and does nothing yet.
#ifndef KORVEL_AGEINGERRORS_CHILDREN_OFFBYONE_H_
#define KORVEL_AGEINGERRORS_CHILDREN_OFFBYONE_H_

namespace korvel {
namespace ageingerrors {

class OffByOne {
 public:
  OffByOne();
  ~OffByOne();
};

}  // namespace ageingerrors
}  // namespace korvel

#endif  // KORVEL_AGEINGERRORS_CHILDREN_OFFBYONE_H_
