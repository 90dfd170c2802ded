// The active number type of every model quantity, so that any evaluation can be taped.
#ifndef KORVEL_UTILITIES_TYPES_H_
#define KORVEL_UTILITIES_TYPES_H_

#include <adolc/adouble.h>

#endif  // KORVEL_UTILITIES_TYPES_H_
