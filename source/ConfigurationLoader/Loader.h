// Turns the configuration text into objects: groups lines into blocks and fills each block's object.
#ifndef KORVEL_CONFIGURATIONLOADER_LOADER_H_
#define KORVEL_CONFIGURATIONLOADER_LOADER_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BaseClasses/Object.h"
#include "ConfigurationLoader/FileLine.h"
#include "ParameterList/Parameters/Table.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

struct Family;

namespace configuration {

class Loader {
 public:
  // Makes the object of a block from its block type and sub-type; empty when none fits.
  using ObjectCreator = std::function<std::shared_ptr<base::Object>(std::string& block_type, std::string& sub_type)>;

  // What the operators found wrong with a line's values.
  enum class OperatorsFault { kNone, kRangeEndNotInteger, kRangeTooLarge, kCategoryListTooLarge, kTooManyValues };

  Loader();
  virtual ~Loader() = default;

  // Reads the configuration file (the global "config_file" unless override_file_name is given) and parses it.
  void LoadConfigFile(const std::string& override_file_name);
  void AddFileLine(FileLine line);
  void ParseFileLines();
  void ParseBlock(const std::vector<FileLine>& block);
  // Creates the objects defined between "[" and "]" and puts their labels in their place. unkeyed_count holds the
  // unkeyed definitions of the block's earlier lines, so that those of a later line are numbered on from them.
  void HandleInlineDefinitions(FileLine& line, const std::string& parent_label, unsigned& unkeyed_count);
  // Glues values around "+ . , :" and expands integer ranges and category lists; false on a bad range.
  bool HandleOperators(std::vector<std::string>& values);
  // As HandleOperators, saying why it refused the values and, for a range or a category list, which value; a line
  // may hold at most utilities::kMaxListValues values once its ranges and lists are expanded.
  OperatorsFault ExpandOperators(std::vector<std::string>& values, std::string& faulty_value);

  const std::vector<FileLine>& file_lines() const { return file_lines_; }
  // Tests replace the top-level factory with one that knows their own objects.
  void set_object_creator(ObjectCreator creator) { object_creator_ = std::move(creator); }

 private:
  // The header of the first block that gave a family's label.
  struct LabelledBlock {
    std::string block_type;
    FileLine header;
  };

  // One block while it is parsed: what its header and type lines say, its object, and whether its lines are
  // running through a table.
  struct Block {
    // ParseBlock, which every error of the block's grammar names as its source.
    utilities::logging::Origin origin{nullptr};
    const FileLine* header = nullptr;
    // The block type and the sub-type as written, and in lower case.
    std::string typed_type;
    std::string type;
    std::string typed_sub_type;
    std::string sub_type;
    std::string label;
    // The last type line, or the header where there is none, and its "At line N of F: ".
    const FileLine* type_line = nullptr;
    std::string type_location;
    std::shared_ptr<base::Object> object;
    bool in_table = false;
    bool table_columns_missing = false;
    // The unkeyed inline definitions of the block's earlier lines.
    unsigned unkeyed_count = 0;
  };

  // The grammar of a block: its header, its type lines, the object they make, then each line in turn, which is a
  // line of a table, a table's opening line or a keyword with its values.
  Block ReadHeader(const std::vector<FileLine>& lines, const utilities::logging::Origin& caller) const;
  void CreateObject(Block& block);
  void ParseLine(const FileLine& record, Block& block);
  // The words of the line with its inline definitions made and their labels in their place.
  std::vector<std::string> LineWords(const FileLine& record, Block& block, FileLine& line);
  void ExpandLineOperators(const FileLine& line, std::vector<std::string>& values, const Block& block);
  void ReadTableLine(const FileLine& line, const std::vector<std::string>& words, Block& block);
  void OpenTable(const FileLine& line, const std::vector<std::string>& words, Block& block);
  void AddParameter(const FileLine& line, const std::string& name, const std::vector<std::string>& values,
                    const Block& block);

  // Makes the object that an inline definition of the line defines: a block of its own, headed by the line's
  // keyword and the generated label, whose lines are the items between the brackets.
  void MakeInlineObject(const FileLine& line, const std::string& block_type, const std::string& label,
                        const std::string& contents);

  // Records that the block at header gives its family the label; a label that the family already holds ends the
  // loading, since every look-up would find the first block and the second would be ignored.
  void ClaimLabel(const std::string& block_type, const std::string& label, const FileLine& header);

  std::vector<FileLine> file_lines_;
  std::shared_ptr<parameters::Table> current_table_;
  // Empty for the top-level factory, which is also told where the block's type line is.
  ObjectCreator object_creator_;
  std::map<std::pair<const Family*, std::string>, LabelledBlock> labelled_blocks_;
};

}  // namespace configuration
}  // namespace korvel

#endif  // KORVEL_CONFIGURATIONLOADER_LOADER_H_
