// Everything lives in LogNormal; this unit only gives the second keyword's class a home of its own.
#include "Likelihoods/Children/LogNormalWithQ.h"
