#include "AgeingErrors/Children/OffByOne.h"

namespace korvel {
namespace ageingerrors {

OffByOne::OffByOne() = default;
OffByOne::~OffByOne() = default;

}  // namespace ageingerrors
}  // namespace korvel
