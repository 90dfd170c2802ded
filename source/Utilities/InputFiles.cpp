#include "Utilities/InputFiles.h"

#include <utility>
#include <vector>

namespace korvel {
namespace utilities {
namespace {

std::vector<std::pair<FileIdentity, InputFiles::Reading>>& Files() {
  static std::vector<std::pair<FileIdentity, InputFiles::Reading>> files;
  return files;
}

}  // namespace

void InputFiles::Add(const std::string& file_name, const std::string& read_as, Source source) {
  // Follows links: a link to an input file is that file.
  const std::optional<FileIdentity> file = FileIdentity::Of(file_name);
  if (!file) return;
  for (auto& [identity, reading] : Files()) {
    if (identity != *file) continue;
    // A file of the configuration is that first, whatever else the run reads it as.
    if (source == Source::kConfiguration && reading.source != source) reading = Reading{read_as, source};
    return;
  }
  Files().push_back({*file, Reading{read_as, source}});
}

std::optional<InputFiles::Reading> InputFiles::Find(const FileIdentity& file) {
  for (const auto& [identity, reading] : Files()) {
    if (identity == file) return reading;
  }
  return std::nullopt;
}

std::string InputFiles::ReadAs(const std::string& file_name) {
  const std::optional<FileIdentity> file = FileIdentity::Of(file_name);
  if (!file) return "";
  const std::optional<Reading> reading = Find(*file);
  return reading ? reading->read_as : "";
}

void InputFiles::Clear() { Files().clear(); }

}  // namespace utilities
}  // namespace korvel
