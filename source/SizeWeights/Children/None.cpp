#include "SizeWeights/Children/None.h"

namespace korvel {
namespace sizeweights {

adouble None::mean_weight(const adouble&, const std::string&, const adouble&) const { return 1.0; }

}  // namespace sizeweights
}  // namespace korvel
