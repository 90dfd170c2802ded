// Unit tests see fatal errors as exceptions, so they can check messages without ending the process.
#include <gtest/gtest.h>

#include "Utilities/Logging/Logging.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  korvel::utilities::Logging::set_throw_on_fatal(true);
  return RUN_ALL_TESTS();
}
