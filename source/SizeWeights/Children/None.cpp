#include "SizeWeights/Children/None.h"

namespace korvel {
namespace sizeweights {

adouble None::MeanWeight(const adouble&, Spread, const adouble&) const { return 1.0; }

}  // namespace sizeweights
}  // namespace korvel
