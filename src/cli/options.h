#pragma once
// What the command line was asked to do, as parsed: UTF-8 texts as typed, choices checked.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion.h"

namespace zelvane {

struct ConvertOptions {
  std::vector<std::string> inputs;  // one, or with outDirectory any number
  std::string output;               // without outDirectory
  std::optional<std::string> outDirectory;
  std::size_t jobs = 0;  // conversions at once in a batch; 0: one a core
  std::string title;
  bool ie = false;
  bool nn = false;
  bool operaNoRuby = false;
  bool horizontal = false;
  ConversionExtras extras;  // --encoding, --notation, --modern, --epub, --author
  std::optional<std::string> cover;
  std::optional<std::string> settingsFile;
  std::optional<std::string> settingsText;  // the text, or "@FILE"
  std::vector<std::string> assignments;     // --set, in order
  std::optional<std::string> toolFolder;
  bool quiet = false;  // no completion messages, notes or warnings
  bool open = false;   // the result opened in the desktop's browser after a success
  std::string warnings = "summary";
};

struct ImportCommandOptions {
  std::string input;
  std::string output;
  EncodingChoice encoding = EncodingChoice::kAuto;
  NotationChoice notation = NotationChoice::kAuto;
};

}  // namespace zelvane
