#pragma once
// The conversion of one input, the one place where the command line runs one: a single convert
// and every input of a batch come through here, so what an input goes through is decided once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/terminal_messages.h"
#include "convert/conversion.h"
#include "core/format_settings.h"

namespace zelvane {

// What every conversion of one command shares, unchanged while they run.
struct ConversionContext {
  TFormatSettings settings;      // after --set and NormalizePageOptions
  std::string workingDirectory;  // Shift-JIS, ending in "/"
  std::string toolFolder;        // Shift-JIS, ending in "/"
};

// One input as the main window's three edit boxes and four check boxes would hold it (Shift-JIS,
// within the box limits), with what the conversion adds to them.
struct ConversionOrder {
  std::string input;
  std::string output;
  std::string title;
  bool ie = false;
  bool nn = false;
  bool operaNoRuby = false;
  bool horizontal = false;
  ConversionExtras extras;
};

struct ConversionOutcome {
  bool failed = false;               // a failure message was shown
  std::vector<std::string> written;  // Shift-JIS names of the files and folders written
  std::uint64_t inputBytes = 0;      // the size of the input, when it is a file
};

// A text of the command line as its edit box would hold it: Shift-JIS, at most limit bytes.
// nullopt with error set ("--title is 41 Shift-JIS bytes; at most 40 are allowed: ...") when
// Shift-JIS cannot hold it or it is too long. what names it in the error ("INPUT", "--title").
std::optional<std::string> BoxText(const std::string& utf8, std::size_t limit,
                                   std::string_view what, std::string& error);

// What reading the input found: a "note: INPUT: read as UTF-8 in Aozora Bunko's notation
// (--encoding shift-jis --notation zelvane to read it otherwise)" line when extras left a choice
// to the detection and it chose other than Shift-JIS or Zelvane's notation (naming only what it
// chose), then "warning: INPUT:LINE:COLUMN: ..." lines.
std::string ReportInput(const InputReport& report, const ConversionExtras& extras,
                        const std::string& shownInput);

// PrepareJob, the warnings about the input and ConvertWithExtras, with a job of its own: calls
// share nothing but context, so a batch runs several at once. Every message and warning goes to
// messages: the conversion's own, "warning: INPUT:LINE:COLUMN: ..." for what reading the input
// found.
ConversionOutcome ConvertOneInput(const ConversionOrder& order, const ConversionContext& context,
                                  ConversionMessages& messages);

}  // namespace zelvane
