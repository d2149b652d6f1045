#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/progress_line.h"
#include "cli/terminal_messages.h"
#include "cli/usage.h"
#include "convert/front_end.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

struct BatchItem {
  std::string name;  // the input as given (UTF-8)
  std::string base;
  ConversionOrder order;
  bool refused = false;  // its names do not fit their boxes: not converted
  HeldMessages messages;
  ConversionOutcome outcome;
};

// The letters of the names a conversion writes beside BASE.htm (BASEs.htm, BASEy.htm, ...); the
// page folder of page-split mode is BASE/.
std::string DerivedLetters(const ConversionOrder& order, const TFormatSettings& settings) {
  std::string letters;
  if (settings.PageBreak) {
    letters += "fs";
    if (settings.PageWindow) letters += 'p';
  } else {
    if (order.ie || order.nn) letters += 's';
    if (order.ie) letters += 'i';
    if (order.nn) letters += 'n';
  }
  if (order.horizontal) letters += 'y';
  return letters;
}

// The usage error when two inputs would write the same file, else empty.
std::string FirstClash(const std::vector<BatchItem>& items, const TFormatSettings& settings,
                       const std::string& directory) {
  std::map<std::string, std::size_t> writer;  // a name written, and the input that writes it
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].refused) continue;
    std::vector<std::string> names = {items[i].base};
    for (const char letter : DerivedLetters(items[i].order, settings)) {
      names.push_back(items[i].base + letter);
    }
    for (const std::string& name : names) {
      const auto [it, added] = writer.emplace(name, i);
      if (!added && it->second != i) {
        return Tr("{} and {} would both write {}",
                  {items[it->second].name, items[i].name, directory + name + ".htm"});
      }
    }
  }
  return {};
}

// What a finished input prints at once, unless quiet: its warnings, its completion messages and
// the names it wrote.
void PrintFinished(const BatchItem& item, bool quiet) {
  if (quiet) return;
  std::fputs(item.messages.Warnings().c_str(), stderr);
  std::string lines = item.messages.Completions();
  for (const std::string& name : item.outcome.written) {
    lines += Tr("wrote {}", {SjisToUtf8Lossy(name)}) + "\n";
  }
  std::fputs(lines.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

std::string BatchBaseName(std::string_view utf8Input) {
  const std::size_t slash = utf8Input.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? utf8Input : utf8Input.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

int RunBatch(const ConvertOptions& options, const ConversionOrder& common,
             const ConversionContext& context) {
  std::string directory = *options.outDirectory;
  if (directory.empty()) return UsageError(Tr("--out-dir needs a folder name"), "convert");
  if (directory.back() != '/') directory.push_back('/');
  const auto sjisDirectory = Utf8ToSjis(directory);
  if (!sjisDirectory) {
    return UsageError(Tr("DIR cannot be written in Shift-JIS: {}", {*options.outDirectory}),
                      "convert");
  }

  std::vector<BatchItem> items(options.inputs.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    BatchItem& item = items[i];
    item.name = options.inputs[i];
    item.base = BatchBaseName(item.name);
    item.order = common;
    std::string error;
    const auto input = BoxText(item.name, kNameBoxLimit, "INPUT", error);
    const auto output =
        input ? BoxText(directory + item.base + ".htm", kNameBoxLimit, "OUTPUT", error)
              : std::nullopt;
    if (!input || !output) {
      item.refused = true;
      item.messages.AddFailure("zelvane: error: " + error);
      continue;
    }
    item.order.input = *input;
    item.order.output = *output;
  }
  if (const std::string clash = FirstClash(items, context.settings, directory); !clash.empty()) {
    return UsageError(clash, "convert");
  }
  // Each conversion makes the folder (all levels) as a single one does, and names it and the
  // system's reason when it cannot.

  std::size_t jobs = options.jobs != 0 ? options.jobs : std::thread::hardware_concurrency();
  jobs = std::clamp<std::size_t>(jobs, 1, items.size());
  const bool shown = !options.quiet && StandardErrorIsTerminal();
  ProgressLine progress(shown, items.size(), shown ? StandardErrorColumns() : 80);
  // Each conversion has its own job and messages and shares only context, which no one changes;
  // the lock guards the terminal and the progress line. In page-split mode every input copies
  // the same images into DIR/tool/: the copies write the same bytes at the same offsets, so the
  // files are whole once the last copy is done.
  std::mutex terminal;
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < items.size();) {
      BatchItem& item = items[i];
      {
        const std::lock_guard lock(terminal);
        progress.Started(item.name);
      }
      if (item.refused) {
        item.outcome.failed = true;
      } else {
        item.outcome = ConvertOneInput(item.order, context, item.messages);
      }
      const std::lock_guard lock(terminal);
      progress.Clear();
      PrintFinished(item, options.quiet);
      progress.Finished(item.name, item.outcome.inputBytes);
    }
  };
  std::vector<std::thread> workers;
  for (std::size_t k = 0; k < jobs; ++k) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  progress.Clear();

  std::size_t failed = 0;
  for (const BatchItem& item : items) failed += item.outcome.failed ? 1 : 0;
  if (failed == 0) return kExitSuccess;
  std::string summary =
      "zelvane: " +
      Tr("{} of {} inputs failed", {std::to_string(failed), std::to_string(items.size())}) + "\n";
  for (const BatchItem& item : items) {
    if (item.outcome.failed) summary += "failed: " + item.name + "\n" + item.messages.Failures();
  }
  std::fputs(summary.c_str(), stderr);
  return kExitFailure;
}

}  // namespace zelvane
