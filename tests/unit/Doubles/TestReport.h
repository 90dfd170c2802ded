// A report that appends a chosen text each time it runs, set up as a "report" block would set it, and what the
// tests of reports and of their writers read back: standard output, and files in a scratch directory.
#ifndef KORVEL_TESTS_UNIT_DOUBLES_TESTREPORT_H_
#define KORVEL_TESTS_UNIT_DOUBLES_TESTREPORT_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Reports/Report.h"
#include "ScratchDirectory.h"

namespace korvel {
namespace testsupport {

class TestReport : public Report {
 public:
  // keywords: configuration lines beyond "label" and "type", values separated by blanks as in a
  // block, e.g. {"years", "2000 2002"}.
  TestReport(const std::string& label, const std::map<std::string, std::string>& keywords = {},
             int run_mode = RunMode::kBasic) {
    run_mode_ = run_mode;
    model_state_ = State::kFinalise;
    parameters_.Add("label", label, "test.txt", 1);
    parameters_.Add("type", "test", "test.txt", 2);
    for (const auto& keyword : keywords) {
      std::istringstream line(keyword.second);
      std::vector<std::string> values;
      for (std::string value; line >> value;) values.push_back(value);
      parameters_.Add(keyword.first, values, "test.txt", 3);
    }
    Validate();
  }

  void set_text(const std::string& text) { text_ = text; }
  void set_skip_end_tag(bool value) { skip_end_tag_ = value; }
  // Each execution adds the text without making the report ready: it is held for the run's end.
  void set_holds_text_to_end(bool value) { holds_text_to_end_ = value; }
  // Each execution writes a piece of a block that Close ends, as the chain report writes its links.
  void set_writes_in_pieces(bool value) { writes_in_pieces_ = value; }
  void Close(const std::string& text) {
    RunLocked([&] {
      cache_ << text;
      more_text_follows_ = false;
      ready_for_writing_ = true;
    });
  }

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoExecute() override {
    cache_ << text_;
    more_text_follows_ = writes_in_pieces_;
    if (!holds_text_to_end_) ready_for_writing_ = true;
  }

 private:
  std::string text_;
  bool writes_in_pieces_ = false;
};

// Collects what is written to std::cout while it lives.
class CapturedStandardOutput {
 public:
  CapturedStandardOutput() : previous_(std::cout.rdbuf(captured_.rdbuf())) {}
  ~CapturedStandardOutput() { std::cout.rdbuf(previous_); }
  CapturedStandardOutput(const CapturedStandardOutput&) = delete;
  CapturedStandardOutput& operator=(const CapturedStandardOutput&) = delete;
  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* previous_;
};

inline std::string ReadFile(const std::string& name) {
  std::ifstream file(name);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& name, const std::string& text) { std::ofstream(name) << text; }

}  // namespace testsupport
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_DOUBLES_TESTREPORT_H_
