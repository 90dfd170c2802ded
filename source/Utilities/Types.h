// The active number type of every model quantity, so that any evaluation can be taped.
#ifndef KORVEL_UTILITIES_TYPES_H_
#define KORVEL_UTILITIES_TYPES_H_

#include <adolc/adouble.h>

namespace korvel {
namespace utilities {
// Any part of the model that uses its numbers may record a tape, whose files the program keeps in memory: each such
// part refers to the definitions that keep them (LibraryFiles.h), so that a linker takes those with it.
extern const char kTapesInMemory;
[[gnu::used]] static const char* const tapes_in_memory = &kTapesInMemory;
}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_TYPES_H_
