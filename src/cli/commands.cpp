/*
 * Builds the command tree (convert, import, settings show and settings write) with CLI11, parses
 * one run's arguments, and hands the chosen command its checked options. RunCommandLine first
 * handles what the parser cannot: NUL bytes, the word "help", arguments after "--", and "--opt=".
 * It then parses and checks any left-over arguments level by level. The option texts land in a
 * Commands value that every command shares, so only the command that was parsed reads them.
 * CLI11's exceptions and left-over arguments are turned into this program's usage errors with the
 * name of the command involved.
 */
#include "cli/commands.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/convert_command.h"
#include "cli/convert_one.h"
#include "cli/import_command.h"
#include "cli/options.h"
#include "cli/settings_command.h"
#include "cli/usage.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// These texts are only marked with N_ here; they are passed through Tr where they are used.
constexpr const char* kProgramDescription =
    N_("Zelvane turns a Japanese plain-text file (Shift-JIS, .txt) into HTML pages that show the\n"
       "text in vertical writing, as in a printed book.\n");

constexpr const char* kProgramFooter =
    N_("Each command has its own help: zelvane convert --help, zelvane settings --help, ...\n"
       "Exit status: 0 success, 1 the conversion or a settings command reported a failure,\n"
       "2 usage error.\n");

constexpr const char* kSettingsFooter =
    N_("Exit status: 0 success, 1 a settings file could not be read or written, 2 usage error.\n");

constexpr const char* kConvertDescription =
    N_("Convert a text into HTML pages in vertical writing.\n"
       "\n"
       "INPUT is the text (\".txt\" is added when it has no extension); OUTPUT the page to write\n"
       "(.htm, .html, .shtm or .shtml; \".htm\" is added when it has none). With --out-dir, every\n"
       "INPUT is converted into DIR/BASE.htm, exactly as converting it alone would.\n");

constexpr const char* kConvertFooter = N_(
    "Settings: --settings FILE, --settings-text TEXT, else zelvane.ini in the working directory\n"
    "when it exists (a note says so), else the built-in defaults; then each --set in order.\n"
    "TEXT holds FIELD=VALUE lines as 'zelvane settings show' prints them (# comments and blank\n"
    "lines allowed); @FILE reads them from FILE.\n"
    "\n"
    "Completion messages go to standard output, failures to standard error, each failure\n"
    "followed by a 'reason:' line when the system gives one. A batch draws one progress line\n"
    "on a terminal and lists every failed input at the end.\n"
    "Exit status: 0 success, 1 a conversion reported a failure, 2 usage error.\n"
    "Examples:\n"
    "  zelvane convert novel.txt out/novel.htm --title 'My novel' --horizontal\n"
    "  zelvane convert texts/*.txt --out-dir out -j 4 --settings-text @look.txt\n");

constexpr const char* kImportDescription =
    N_("Write the Shift-JIS text in Zelvane's notation (CR LF line ends) of a text in any\n"
       "encoding and notation, for editing or for tools that read that form. Converting INPUT and\n"
       "converting OUTPUT give the same pages.\n");

constexpr const char* kSettingsDescription = N_("Show or write a settings file.\n");

constexpr const char* kSettingsShowDescription =
    N_("Print every setting as a FIELD=VALUE line.\n"
       "\n"
       "The settings of FILE, in record order; without FILE, the settings a conversion in this\n"
       "folder would use (a note on standard error says where they came from). The output reads\n"
       "back unchanged with --settings-text or --from-text.\n");

constexpr const char* kSettingsWriteDescription =
    N_("Write a settings file.\n"
       "\n"
       "FILE is written from the defaults, from --from FILE or from --from-text TEXT, with each\n"
       "--set applied in order. Values that could not be read back are refused, and a failed\n"
       "write never leaves FILE cut short.\n");

// The help of every command: its description, its synopsis in place of the generated usage
// line, then the options.
class CommandHelp final : public CLI::Formatter {
 public:
  // The option-name column of the help is 26 characters wide.
  explicit CommandHelp(std::string synopsis) : synopsis_(std::move(synopsis)) { column_width(26); }
  // The generated usage line is ignored; each help shows "Usage:" followed by the synopsis given
  // to this formatter.
  std::string make_usage(const CLI::App*, std::string) const override {
    return std::string(Tr("Usage:")) + "\n" + synopsis_;
  }
  // A command in a list of commands: its name and the first line of its description.
  std::string make_subcommand(const CLI::App* command) const override {
    const std::string& description = command->get_description();
    std::stringstream out;
    // When the description has no line break, find returns npos and substr keeps the whole
    // description.
    CLI::detail::format_help(out, command->get_name(),
                             description.substr(0, description.find('\n')), column_width_);
    return out.str();
  }

 private:
  std::string synopsis_;
};

CLI::App* AddCommand(CLI::App& parent, const char* name, const char* description,
                     std::string synopsis) {
  // The description is translated here, so the callers pass the N_-marked constants untranslated.
  CLI::App* command = parent.add_subcommand(name, Tr(description));
  // Each command gets its own formatter, so each help shows its own synopsis.
  command->formatter(std::make_shared<CommandHelp>(std::move(synopsis)));
  // A command's help flag is made before the option group is passed down.
  command->get_help_ptr()->group(Tr("Options"));
  command->group(Tr("Commands"));
  // Unknown options are reported in this program's words, after parsing.
  command->allow_extras();
  return command;
}

// A value option that takes one value an occurrence; the last occurrence wins.
CLI::Option* AddValue(CLI::App* command, const char* name, std::string& value, const char* help,
                      const char* valueName) {
  return command->add_option(name, value, help)
      ->type_name(valueName)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CLI::Option* AddOptional(CLI::App* command, const char* name, std::optional<std::string>& value,
                         const std::string& help, const char* valueName) {
  // The callback stores a value only when the option is given, so an absent option stays nullopt
  // and differs from an empty value. The lambda holds a reference to value, so value must outlive
  // parsing.
  return command
      ->add_option_function<std::string>(
          name, [&value](const std::string& given) { value = given; }, help)
      ->type_name(valueName)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

CLI::Option* AddRepeated(CLI::App* command, const char* name, std::vector<std::string>& values,
                         const char* help, const char* valueName) {
  // Each occurrence takes exactly one value, so "--set A=1 B=2" leaves B=2 as a positional
  // argument.
  return command->add_option(name, values, help)->type_name(valueName)->allow_extra_args(false);
}

// The texts of the options as typed, checked once parsing is over.
struct ParsedTexts {
  // One vector serves every command's INPUT, OUTPUT and FILE positionals, because at most one
  // command is parsed in a run.
  std::vector<std::string> positionals;
  std::string encoding = "auto";
  std::string notation = "auto";
  // -j stays text so that ParseJobs can refuse a bad value with this program's own message.
  std::optional<std::string> jobs;
  std::optional<std::string> from;
  std::optional<std::string> fromText;
};

struct Commands {
  CLI::App program{Tr(kProgramDescription), "zelvane"};
  CLI::App* convert = nullptr;
  CLI::App* import = nullptr;
  CLI::App* settings = nullptr;
  CLI::App* show = nullptr;
  CLI::App* write = nullptr;
  ConvertOptions convertOptions;
  ParsedTexts texts;
  std::vector<std::string> assignments;  // --set of settings write
};

void AddReadingOptions(CLI::App* command, ParsedTexts& texts) {
  AddValue(command, "--encoding", texts.encoding,
           Tr("how the input is encoded: auto (default), shift-jis, utf-8 or utf-16"), "ENC");
  AddValue(command, "--notation", texts.notation,
           Tr("its notation: auto (default), zelvane ((base:reading)), aozora, kakuyomu, narou or "
              "pixiv"),
           "NOTATION");
}

void DefineCommands(Commands& c) {
  CLI::App& program = c.program;
  program.formatter(std::make_shared<CommandHelp>(Synopsis("")));
  // Set first: the commands and the help flag take the option group as they are made.
  program.option_defaults()->group(Tr("Options"));
  program.set_help_flag("-h,--help", Tr("print this help and exit"));
  program.set_version_flag("--version", "zelvane " ZELVANE_VERSION,
                           Tr("print the version and exit"));
  program.allow_extras();
  // One command a run: a file named "settings" or "import" stays a file name.
  program.require_subcommand(0, 1);

  CLI::App* convert = c.convert =
      AddCommand(program, "convert", kConvertDescription, Synopsis("convert"));
  ConvertOptions& o = c.convertOptions;
  convert->footer(Tr(kConvertFooter));
  // The empty group keeps the positional out of the options list; the synopsis shows it instead.
  convert->add_option("INPUT", c.texts.positionals)->group("");
  AddValue(convert, "--title", o.title, Tr("browser title (at most 40 Shift-JIS bytes)"), "TEXT");
  convert->add_flag("--ie", o.ie,
                    Tr("also write the Internet Explorer file (OUTPUT base + \"i\")"));
  convert->add_flag("--nn", o.nn,
                    Tr("also write the Netscape file (OUTPUT base + \"n\"); with --ie or --nn,\n"
                       "OUTPUT sends each browser to its file and the standard file is\n"
                       "OUTPUT base + \"s\" (page-split mode, --set PageBreak=1: one file a\n"
                       "page in the folder OUTPUT base; OUTPUT opens the reading window)"));
  convert->add_flag("--opera-no-ruby", o.operaNoRuby,
                    Tr("send Opera to the standard file, without furigana (with --ie or --nn)"));
  convert->add_flag("--horizontal", o.horizontal,
                    Tr("also write the horizontal file (OUTPUT base + \"y\")"));
  convert->add_flag("--modern", o.extras.modern,
                    Tr("also write the modern edition (OUTPUT base + \"m\")"));
  convert->add_flag("--epub", o.extras.epub,
                    Tr("also write an EPUB 3 book (OUTPUT base + \".epub\")"));
  convert->add_flag("--epub-kobo", o.extras.koboBook,
                    Tr("also write the book for Kobo's reader (OUTPUT base + \".kepub.epub\")"));
  AddValue(convert, "--author", o.extras.author,
           Tr("the author the book and the modern edition name (default: the one an\n"
              "Aozora Bunko text's header names)"),
           "TEXT");
  AddOptional(convert, "--cover", o.cover,
              Tr("the EPUB book's cover, a JPEG or PNG image (default: one drawn from\n"
                 "the title and author)"),
              "IMAGE");
  AddReadingOptions(convert, c.texts);
  convert->add_flag("--force", o.extras.force,
                    Tr("with --encoding, convert even a file that does not look like text in\n"
                       "the encoding given"));
  convert->add_flag("--open", o.open,
                    Tr("open the result in the desktop's browser (xdg-open) after a success"));
  AddOptional(convert, "--settings", o.settingsFile, Tr("read the format settings from FILE"),
              "FILE");
  AddOptional(convert, "--settings-text", o.settingsText,
              Tr("the format settings as TEXT: FIELD=VALUE lines as 'settings show' prints\n"
                 "them; @FILE reads them from FILE"),
              "TEXT");
  AddRepeated(convert, "--set", o.assignments,
              Tr("override one setting; repeatable, applied in order\n"
                 "(LinesPerPage=20, BgColor=#FFFFEE, MainTitle.Text=題名, ...)"),
              "FIELD=VALUE");
  AddOptional(convert, "--tool-folder", o.toolFolder,
              Tr("folder of the six navigation images (default: toolm/ in the working\n"
                 "directory when it exists, else the copy beside the program)"),
              "DIR");
  AddOptional(convert, "--out-dir", o.outDirectory,
              Tr("convert every INPUT into DIR/BASE.htm (a batch)"), "DIR");
  AddOptional(convert, "-j", c.texts.jobs,
              Tr("conversions at once in a batch (default: one a processor core)"), "N");
  convert->add_flag("-q,--quiet", o.quiet,
                    Tr("print no completion messages, notes, warnings or progress (failures\n"
                       "still print)"));
  AddValue(convert, "--warnings", o.warnings,
           Tr("summary (default: the first places of each kind, then their count) or\n"
              "all (every place)"),
           "WHICH");

  CLI::App* import = c.import =
      AddCommand(program, "import", kImportDescription, Synopsis("import"));
  import->add_option("INPUT", c.texts.positionals)->group("");
  AddReadingOptions(import, c.texts);

  CLI::App* settings = c.settings =
      AddCommand(program, "settings", kSettingsDescription, Synopsis("settings"));
  // Zero subcommands is accepted here, so that a bare "settings" reaches the dedicated message in
  // RunCommandLine.
  settings->require_subcommand(0, 1);
  c.show = AddCommand(*settings, "show", kSettingsShowDescription, Synopsis("settings show"));
  c.show->add_option("FILE", c.texts.positionals)->group("");
  c.write = AddCommand(*settings, "write", kSettingsWriteDescription, Synopsis("settings write"));
  c.write->add_option("FILE", c.texts.positionals)->group("");
  AddOptional(c.write, "--from", c.texts.from, Tr("start from the settings file FILE"), "FILE");
  AddOptional(c.write, "--from-text", c.texts.fromText,
              Tr("start from TEXT: FIELD=VALUE lines as 'settings show' prints\n"
                 "them; @FILE reads them from FILE"),
              "TEXT");
  AddRepeated(c.write, "--set", c.assignments,
              Tr("override one setting; repeatable, applied in order"), "FIELD=VALUE");

  // Set last: a command takes its footer from the one above it when it is made.
  program.footer(Tr(kProgramFooter));
  for (CLI::App* command : {c.import, c.settings, c.show, c.write}) {
    // Import can only fail with a usage error, so its footer lists just that exit status.
    command->footer(command == c.import ? Tr("Exit status: 2 usage error.\n")
                                        : Tr(kSettingsFooter));
  }
}

// The first argument CLI11 left over; nullopt when there is none.
std::optional<std::string> LeftOver(const CLI::App* command) {
  // These are the arguments this command level kept because extras are allowed.
  const std::vector<std::string> rest = command->remaining();
  if (rest.empty()) return std::nullopt;
  return rest.front();
}

// A left-over argument in this program's words.
std::string DescribeLeftOver(const std::string& argument) {
  if (argument.starts_with('-')) return Tr("unknown option {}", {argument});
  return Tr("unexpected argument {}", {argument});
}

// "--title: 1 required TEXT missing" -> "option --title needs a value", "Could not convert:
// --ie = x" -> "option --ie does not take the value "x"". CLI11's other words stay as it
// writes them.
std::string DescribeParseError(const CLI::ParseError& error) {
  const std::string what = error.what();
  // Only a mismatch whose text mentions "missing" is reworded. The option name is everything
  // before the first colon.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
      what.find("missing") != std::string::npos) {
    const std::size_t colon = what.find(':');
    if (colon != std::string::npos) return Tr("option {} needs a value", {what.substr(0, colon)});
  }
  constexpr std::string_view kNotConverted = "Could not convert: ";
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr &&
      what.starts_with(kNotConverted)) {
    // The search starts after the prefix, and the value starts three characters past " = ".
    const std::size_t equals = what.find(" = ", kNotConverted.size());
    if (equals != std::string::npos) {
      return Tr("option {} does not take the value \"{}\"",
                {what.substr(kNotConverted.size(), equals - kNotConverted.size()),
                 what.substr(equals + 3)});
    }
  }
  return what;
}

std::string CommandName(const Commands& c, const CLI::App* command) {
  if (command == c.show) return "settings show";
  if (command == c.write) return "settings write";
  // The program itself has an empty name. convert, import and settings are named by their own
  // names.
  return command == &c.program ? "" : command->get_name();
}

// The command CLI11 chose, deepest first.
const CLI::App* Chosen(const Commands& c) {
  // show and write come before settings, because the parent is also marked parsed when one of its
  // subcommands is.
  for (const CLI::App* command : {c.show, c.write, c.convert, c.import, c.settings}) {
    if (command->parsed()) return command;
  }
  return &c.program;
}

std::optional<std::size_t> ParseJobs(const std::string& text) {
  std::size_t jobs = 0;
  // The whole text must be digits: "4x" fails the end check, and "" and "-2" fail in from_chars.
  // "0" and "1025" fall outside 1 to 1024.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > 1024) {
    return std::nullopt;
  }
  return jobs;
}

int RunConvert(Commands& c) {
  ConvertOptions& options = c.convertOptions;
  std::vector<std::string>& files = c.texts.positionals;
  // Only one settings source may be given; the two conflict.
  if (options.settingsFile && options.settingsText) {
    return UsageError(Tr("--settings and --settings-text cannot be used together"), "convert");
  }
  if (c.texts.jobs) {
    // -j is accepted only in a batch, and the check comes before the value is parsed.
    if (!options.outDirectory)
      return UsageError(Tr("-j is for a batch: give --out-dir DIR"), "convert");
    const auto jobs = ParseJobs(*c.texts.jobs);
    if (!jobs) {
      return UsageError(Tr("-j needs a whole number from 1 to 1024, not \"{}\"", {*c.texts.jobs}),
                        "convert");
    }
    options.jobs = *jobs;
  }
  if (options.outDirectory) {
    if (files.empty()) {
      return UsageError(Tr("convert --out-dir needs at least one INPUT"), "convert");
    }
    // In a batch every positional is an input; the output names come from DIR.
    options.inputs = files;
  } else {
    // Without --out-dir, exactly two positionals are needed: the input and the output.
    if (files.size() < 2) return UsageError(Tr("convert needs INPUT and OUTPUT"), "convert");
    if (files.size() > 2) {
      return UsageError(
          Tr("convert takes one INPUT and one OUTPUT; for several inputs give --out-dir DIR"),
          "convert");
    }
    options.inputs = {files[0]};
    options.output = files[1];
  }
  return RunConvertCommand(options);
}

int RunImport(Commands& c, EncodingChoice encoding, NotationChoice notation) {
  // import needs exactly two positionals, counting any file names given after "--".
  if (c.texts.positionals.size() != 2) {
    return UsageError(Tr("import needs INPUT and OUTPUT"), "import");
  }
  const ImportCommandOptions options{c.texts.positionals[0], c.texts.positionals[1], encoding,
                                     notation};
  return RunImportCommand(options);
}

int RunShow(Commands& c) {
  // Without FILE, ShowSettingsCommand receives nullopt.
  if (c.texts.positionals.size() > 1) {
    return UsageError(Tr("settings show takes at most one FILE"), "settings show");
  }
  std::optional<std::string> file;
  if (!c.texts.positionals.empty()) file = c.texts.positionals.front();
  return ShowSettingsCommand(file);
}

int RunWrite(Commands& c) {
  if (c.texts.positionals.size() != 1) {
    return UsageError(Tr("settings write needs one FILE"), "settings write");
  }
  // As with convert's settings sources, only one starting point may be given.
  if (c.texts.from && c.texts.fromText) {
    return UsageError(Tr("--from and --from-text cannot be used together"), "settings write");
  }
  return WriteSettingsCommand(c.texts.positionals.front(), c.texts.from, c.texts.fromText,
                              c.assignments);
}

}  // namespace

int RunCommandLine(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return UsageError(Tr("no command given"), "");
  // A program may pass what no shell can: the system would read a name only up to its NUL.
  for (const std::string_view argument : arguments) {
    // An argument with an embedded NUL is refused before any parsing.
    if (argument.find('\0') != std::string_view::npos) {
      return UsageError(Tr("an argument holds a NUL byte"), "");
    }
  }
  Commands c;
  DefineCommands(c);
  // "help" counts only as the first argument; anywhere else it is treated as a positional.
  if (arguments.front() == "help") {
    std::fputs(c.program.help().c_str(), stdout);
    return kExitSuccess;
  }
  // Everything after "--" is a file name, whatever it looks like.
  std::vector<std::string> reversed;
  // Names after "--" never reach the parser. They are added to the positionals only after every
  // check has passed.
  std::vector<std::string> after_dashes;
  bool dashes = false;
  for (const std::string_view argument : arguments) {
    if (dashes) {
      after_dashes.emplace_back(argument);
    } else if (argument == "--") {
      // After the first "--", every later argument is collected as a name, including another "--".
      dashes = true;
    } else if (argument.starts_with("--") && argument.find('=') == argument.size() - 1) {
      // CLI11 takes "--title=" for "--title" and the next argument for its value; it is
      // "--title" with an empty one.
      reversed.emplace_back(argument.substr(0, argument.size() - 1));
      // For example, "--title=" becomes "--title" followed by "". An argument whose first '=' is
      // not its last character, such as "--a=b=", is passed through unchanged.
      reversed.emplace_back();
    } else {
      reversed.emplace_back(argument);
    }
  }
  // CLI11's vector form of parse reads the arguments from the back, so the list is reversed first.
  std::reverse(reversed.begin(), reversed.end());
  try {
    c.program.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::fputs(c.program.help().c_str(), stdout);
    return kExitSuccess;
  } catch (const CLI::CallForAllHelp&) {
    std::fputs(c.program.help().c_str(), stdout);
    return kExitSuccess;
  } catch (const CLI::CallForVersion& version) {
    std::printf("%s\n", version.what());
    return kExitSuccess;
  } catch (const CLI::ParseError& error) {
    // After a parse error, Chosen finds the deepest command parsed so far, and that command is
    // named in the message.
    return UsageError(DescribeParseError(error), CommandName(c, Chosen(c)));
  }
  const CLI::App* chosen = Chosen(c);
  const std::string command = CommandName(c, chosen);
  // The walk goes from the chosen command up to the program, and the first level that has a
  // left-over argument is the one reported.
  for (const CLI::App* level = chosen; level != nullptr; level = level->get_parent()) {
    if (const auto leftOver = LeftOver(level)) {
      const bool option = leftOver->starts_with('-');
      // A bare word at the top level, with no command chosen, is an unknown command name.
      if (level == &c.program && chosen == &c.program && !option) {
        return UsageError(Tr("unknown command {}", {*leftOver}), "");
      }
      if (level == c.settings && chosen == c.settings && !option) {
        return UsageError(Tr("unknown settings command {}", {*leftOver}), "settings");
      }
      return UsageError(DescribeLeftOver(*leftOver), command);
    }
  }
  // "--" without a command gets its own message, because the names after it were never parsed.
  if (chosen == &c.program)
    return UsageError(dashes ? Tr("unexpected \"--\"") : Tr("no command given"), "");
  if (chosen == c.settings) return UsageError(Tr("settings needs show or write"), "settings");
  // Names given after "--" come after every positional the parser took.
  c.texts.positionals.insert(c.texts.positionals.end(), after_dashes.begin(), after_dashes.end());
  // Only convert and import read the encoding and notation; the settings commands ignore them.
  if (chosen == c.convert || chosen == c.import) {
    const auto encoding = ParseEncodingChoice(c.texts.encoding);
    if (!encoding) {
      return UsageError(
          Tr("--encoding must be auto, shift-jis, utf-8 or utf-16, not \"{}\"", {c.texts.encoding}),
          command);
    }
    const auto notation = ParseNotationChoice(c.texts.notation);
    if (!notation) {
      return UsageError(Tr("--notation must be auto, zelvane, aozora, kakuyomu, narou or pixiv, "
                           "not \"{}\"",
                           {c.texts.notation}),
                        command);
    }
    c.convertOptions.extras.encoding = *encoding;
    c.convertOptions.extras.notation = *notation;
  }
  if (chosen == c.convert) return RunConvert(c);
  if (chosen == c.import) {
    return RunImport(c, c.convertOptions.extras.encoding, c.convertOptions.extras.notation);
  }
  if (chosen == c.show) return RunShow(c);
  // Every other case has already returned, so only settings write is left.
  return RunWrite(c);
}

}  // namespace zelvane
