// What the program has taken of memory and may take, for the message of a run that runs out of it, and the room
// that message needs to be written.
#ifndef KORVEL_UTILITIES_MEMORY_H_
#define KORVEL_UTILITIES_MEMORY_H_

#include <cstddef>
#include <string>

namespace korvel {
namespace utilities {

class Memory {
 public:
  // Sets address space aside for the message of a run that runs out of memory, so that its text can be made where
  // nothing more could be had: mapped but never touched, it costs the run no page of memory. Once per process.
  static void Reserve();
  // Gives the reserve back, for the message's text.
  static void Release();
  // The bytes the program has taken from the allocator and not given back, in every thread's heap.
  static std::size_t HeapInUse();
  // Whole megabytes, rounded up: "612 MB".
  static std::string Megabytes(double bytes);
  // What the program had taken when it ran out, and the most this run may have where its address space is limited:
  // "the program had taken 612 MB when it asked for more, and this run may have at most 977 MB (the limit of its
  // address space)".
  static std::string Shortage();
  // The remedy that every message of a run out of memory ends with.
  static constexpr const char* kRemedy = "Give the run more memory, or the model fewer categories, ages or years";
  // Ends the process (exit status 255) with an error block that needs no memory, where not even the text of the
  // message of a run out of memory could be had.
  [[noreturn]] static void EndWithoutRoom();
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_MEMORY_H_
