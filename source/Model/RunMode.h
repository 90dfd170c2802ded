// The run mode chosen on the command line and the states a model run moves through.
#ifndef KORVEL_MODEL_RUNMODE_H_
#define KORVEL_MODEL_RUNMODE_H_

namespace korvel {

// Single bits, so that reports can hold masks of the run modes they run in.
namespace RunMode {
enum Type {
  kInvalid = 1,
  kLicense = 2,
  kVersion = 3,
  kHelp = 4,
  kBasic = 8,
  kEstimation = 16,
  kMCMC = 32,
  kSimulation = 64,
  kProfiling = 128,
  kProjection = 256,
  kQuery = 512
};
}

namespace State {
enum Type {
  kStartUp = 0,
  kValidate = 1,
  kBuild = 2,
  kVerify = 3,
  kInitialise = 4,
  kPreExecute = 5,
  kExecute = 6,
  kPostExecute = 7,
  kIterationComplete = 8,
  kFinalise = 9
};
}

}  // namespace korvel

#endif  // KORVEL_MODEL_RUNMODE_H_
