/*
 * Tests how GlobalConfiguration reads its defaults and stored text. set_global_value stores text
 * and each getter converts it when called, so an unreadable value throws FatalError at the read
 * and not at the set. OverrideGlobalValues leaves the global value it names unchanged.
 */
#include "GlobalConfiguration/GlobalConfiguration.h"

#include <gtest/gtest.h>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

using utilities::FatalError;

TEST(GlobalConfigurationTest, DefaultsAndBooleanForms) {
  GlobalConfiguration configuration;
  EXPECT_FALSE(configuration.debug_mode());
  EXPECT_FALSE(configuration.skip_config_file());
  EXPECT_EQ(configuration.global_value("config_file"), "korvel.txt");
  EXPECT_EQ(configuration.random_number_seed(), 123);
  EXPECT_EQ(configuration.simulation_candidates(), 1);

  // Accepted true forms ignore case and allow a leading plus sign, and "-0" reads as false. Each
  // call to set_global_value replaces the earlier text, so each loop pass checks one form.
  for (const char* text : {"TRUE", "Yes", "Y", "1", "+1"}) {
    configuration.set_global_value("debug", text);
    EXPECT_TRUE(configuration.debug_mode()) << text;
  }
  configuration.set_global_value("debug", "-0");
  EXPECT_FALSE(configuration.debug_mode());
}

TEST(GlobalConfigurationTest, UnreadableValuesAreCodingErrors) {
  GlobalConfiguration configuration;
  // "-1", "2", "on" and the empty string are all refused, and the message ends with the raw stored
  // text, so the empty case ends right after "was ".
  for (const char* text : {"-1", "2", "on", ""}) {
    configuration.set_global_value("skip_config_file", text);
    try {
      configuration.skip_config_file();
      FAIL() << text;
    } catch (const FatalError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("Could not convert skip_config_file value stored in global configuration to a boolean. "
                            "The value was ") +
                    text);
    }
  }
  // Integers take a sign, but trailing characters such as the "a" in "12a" make the read throw.
  configuration.set_global_value("random_number_seed", "-5");
  EXPECT_EQ(configuration.random_number_seed(), -5);
  configuration.set_global_value("random_number_seed", "12a");
  EXPECT_THROW(configuration.random_number_seed(), FatalError);
}

TEST(GlobalConfigurationTest, OverridesReachNoGlobalValue) {
  GlobalConfiguration configuration;
  // The override names random_number_seed, yet the getter still gives the default 123.
  configuration.OverrideGlobalValues({{"random_number_seed", "7"}});
  EXPECT_EQ(configuration.random_number_seed(), 123);
}

}  // namespace
}  // namespace korvel
