#include "platform/translation.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/encoding.h"
#include "platform/program_path.h"

namespace zelvane {
namespace {

constexpr const char* kDomain = "zelvane";

// The folder (as the system names it) when it holds the Japanese catalogue.
std::optional<std::string> CatalogueIn(const std::string& sjisFolder) {
  std::optional<std::string> folder = SystemFileName(sjisFolder);
  struct stat info;
  if (!folder || ::stat((*folder + "ja/LC_MESSAGES/zelvane.mo").c_str(), &info) != 0) return {};
  return folder;
}

std::string CatalogueFolder() {
  if (const std::optional<std::string> program = ProgramFolder()) {
    for (const char* beside : {"locale/", "../share/locale/"}) {
      if (std::optional<std::string> folder = CatalogueIn(*program + beside)) return *folder;
    }
  }
  return ZELVANE_INSTALLED_LOCALE_FOLDER;
}

// The locale the environment asks messages in, as setlocale reads it.
std::string_view AskedLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

bool JapaneseAsked() {
  return AskedLocale().starts_with("ja");
}

void StartTranslation() {
  const char* chosen = std::setlocale(LC_MESSAGES, "");
  const bool japanese = JapaneseAsked();
  // A locale the system does not have leaves messages in "C", where gettext looks at no
  // catalogue: C.UTF-8 with LANGUAGE still reaches the Japanese one.
  if (japanese && (chosen == nullptr || std::string_view(chosen) == "C")) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
    const char* language = std::getenv("LANGUAGE");
    if (language == nullptr || *language == '\0') ::setenv("LANGUAGE", "ja", 1);
  }
  // The system's reasons (strerror) come in Japanese too, which plain ASCII would turn to "?".
  if (japanese && std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C.UTF-8");
  ::bindtextdomain(kDomain, CatalogueFolder().c_str());
  ::bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Tr(const char* english) {
  return ::dgettext(kDomain, english);
}

const char* TrSystem(const char* english) {
  return ::dgettext("libc", english);
}

std::string Tr(const char* english, std::initializer_list<std::string_view> arguments) {
  const std::string_view text = Tr(english);
  std::string result;
  auto argument = arguments.begin();
  std::size_t at = 0;
  for (std::size_t hole = text.find("{}"); hole != std::string_view::npos;
       hole = text.find("{}", at)) {
    result += text.substr(at, hole - at);
    if (argument != arguments.end()) result += *argument++;
    at = hole + 2;
  }
  result += text.substr(at);
  return result;
}

}  // namespace zelvane
