// A model of many categories, each named by every block that acts on the whole stock (an ageing, a mortality, a
// derived quantity, an abundance index and proportions at age of one collection of them all): the
// validation looks each name of each block up among the categories, so its time grows with the number of names
// times the cost of one look-up. A look-up that searched the list of categories made 100,000 categories take many
// minutes to validate; the time of 100,000 against 10,000 shows the growth, ten times for a linear validation and a
// hundred for a quadratic one.
#include "CategoryValidationBenchmark.h"
#include "Measure.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Model/Model.h"
#include "Reports/Manager.h"

namespace korvel {
namespace bench {
namespace {

// The model's validation on its own, without building or running it.
class ValidationAccess : public Model {
 public:
  static void Run() { ((*Model::Instance()).*(&ValidationAccess::Validate))(); }
};

// The CPU time of the process so far, in seconds, page faults and all.
double CpuSeconds() {
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// A line of the keyword and one value per category.
std::string EachCategory(const std::string& keyword, const std::vector<std::string>& names, const std::string& value) {
  std::string line = keyword;
  for (const std::string& name : names) line += " " + (value.empty() ? name : value);
  return line + "\n";
}

std::string Configuration(unsigned categories) {
  std::vector<std::string> names;
  for (unsigned i = 0; i < categories; ++i) names.push_back("c" + std::to_string(i + 1));
  std::string collection = names[0];
  for (unsigned i = 1; i < categories; ++i) collection += "+" + names[i];
  std::ostringstream text;
  text << "@model\nstart_year 2001\nfinal_year 2002\nmin_age 1\nmax_age 3\nage_plus true\ntime_steps one\n"
       << "@categories\nformat stock\n"
       << EachCategory("names", names, "") << "@time_step one\nprocesses recruitment ageing mortality\n"
       << "@recruitment recruitment\ntype constant\nr0 1000\nage 1\ncategories c1\nproportions 1\n"
       << "@ageing ageing\n"
       << EachCategory("categories", names, "") << "@mortality mortality\ntype constant_rate\n"
       << EachCategory("categories", names, "") << EachCategory("m", names, "0.2")
       << EachCategory("selectivities", names, "one") << "@selectivity one\ntype constant\nc 1\n"
       << "@derived_quantity biomass\ntype abundance\ntime_step one\n"
       << EachCategory("categories", names, "") << EachCategory("selectivities", names, "one")
       << "@catchability q\nq 0.001\n"
       << "@observation index\ntype abundance\ntime_step one\nlikelihood lognormal\ncatchability q\n"
       << "categories " << collection << "\n"
       << EachCategory("selectivities", names, "one") << "years 2001 2002\nobs 1 1\nerror_value 0.2\n"
       << "@observation ages\ntype proportions_at_age\ntime_step one\nlikelihood multinomial\nmin_age 1\n"
       << "max_age 3\nyear 2002\nobs 0.3 0.3 0.4\nerror_value 50\n"
       << "categories " << collection << "\n"
       << "selectivities one\n";
  return text.str();
}

// The CPU seconds of loading and of validating the model of that many categories, in a process of its own; empty
// when it could not be measured.
std::vector<double> LoadAndValidate(unsigned categories) {
  char path[] = "/tmp/korvel_categories_XXXXXX";
  const int file = mkstemp(path);
  if (file < 0) return {};
  close(file);
  std::ofstream(path) << Configuration(categories);
  const std::vector<double> seconds = InChild([&] {
    reports::Manager::Instance().StopFlushing();
    RunModeAccess::Set(RunMode::kBasic);
    const double start = CpuSeconds();
    LoadKorvel(path);
    const double loaded = CpuSeconds();
    ValidationAccess::Run();
    return std::vector<double>{loaded - start, CpuSeconds() - loaded};
  });
  std::remove(path);
  return seconds;
}

}  // namespace

void RunCategoryValidationBenchmarks() {
  constexpr unsigned kFew = 10000;
  constexpr unsigned kMany = 100000;
  std::cout << "Loading and validating a model of many categories (CPU time, page faults included):\n";
  std::vector<double> few = LoadAndValidate(kFew);
  std::vector<double> many = LoadAndValidate(kMany);
  if (few.size() != 2 || many.size() != 2) {
    std::cout << "    the model could not be loaded or validated\n";
    return;
  }
  for (const auto& [count, seconds] : {std::make_pair(kFew, few), std::make_pair(kMany, many)})
    std::printf("    %6u categories: loading %7.3f s, validation %7.3f s\n", count, seconds[0], seconds[1]);
  std::printf("    validation of %u categories / of %u: %.1f (10 where it grows linearly, 100 quadratically)\n\n",
              kMany, kFew, many[1] / few[1]);
}

}  // namespace bench
}  // namespace korvel
