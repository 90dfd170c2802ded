#include "ObjectsFinder/ObjectsFinder.h"

#include <vector>

#include "Catchabilities/Manager.h"
#include "Processes/Manager.h"
#include "Selectivities/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace ObjectsFinder {
namespace {

// Cuts text at every one of the separator characters, dropping the separators and empty pieces.
std::vector<std::string> Cut(const std::string& text, const std::string& separators) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (separators.find(c) != std::string::npos) {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

}  // namespace

void SplitEstimableName(const std::string& name, std::string& type, std::string& label, std::string& estimable,
                        std::string& index) {
  type.clear();
  label.clear();
  estimable.clear();
  index.clear();

  std::vector<std::string> pieces = Cut(name, "[]");
  if (pieces.size() != 3) return;
  type = utilities::ToLowercase(pieces[0]);
  label = pieces[1];
  // The character after "]" is normally the ".", whatever it is it is dropped.
  std::string rest = utilities::ToLowercase(pieces[2].substr(1));

  std::vector<std::string> parts = Cut(rest, "()");
  if (parts.size() == 2) {
    estimable = parts[0];
    index = parts[1];
  } else {
    estimable = rest;
  }
}

void BuildEstimableName(const std::string& type, const std::string& label, const std::string& estimable,
                        const std::string& index, std::string& name) {
  name = utilities::ToLowercase(type) + "[" + label + "]." + utilities::ToLowercase(estimable);
  if (!index.empty()) name += "(" + index + ")";
}

std::shared_ptr<base::Object> FindObject(const std::string& name) {
  std::string type, label, estimable, index;
  SplitEstimableName(name, type, label, estimable, index);
  LOG_INFO() << "FindObject; type: " << type << "; label: " << label << "; parameter: " << estimable
             << "; index: " << index;

  if (type == "process") return processes::Manager::Instance().GetProcess(label);
  if (type == "catchability") return catchabilities::Manager::Instance().GetCatchability(label);
  if (type == "selectivity") return selectivities::Manager::Instance().GetSelectivity(label);
  return std::shared_ptr<base::Object>();
}

std::string UnregisteredEstimable(const base::Object& object, const std::string& name) {
  std::string type, label, estimable, index;
  SplitEstimableName(name, type, label, estimable, index);
  if (object.HasEstimable(estimable)) return "";

  std::string known;
  for (const std::string& registered : object.GetEstimableNames()) known += (known.empty() ? "" : ", ") + registered;
  if (known.empty()) known = "it has none";
  return "the estimable " + estimable + " is not one of " + type + "[" + label + "]'s estimables (" + known + ")";
}

adouble* FindEstimable(const std::string& name) {
  std::shared_ptr<base::Object> object = FindObject(name);
  if (!object) return nullptr;
  std::string type, label, estimable, index;
  SplitEstimableName(name, type, label, estimable, index);
  return index.empty() ? object->GetEstimable(estimable) : object->GetEstimable(estimable, index);
}

}  // namespace ObjectsFinder
}  // namespace korvel
