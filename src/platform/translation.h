#pragma once
// The program's own messages (warnings, notes, reasons, help, the desktop program's texts) in the
// user's language: Japanese under a Japanese locale, English otherwise, from the catalogues msgfmt
// builds from po/. The design's own messages are not these: they stay as they are in every
// language.
//
//   StartTranslation();                          // once, first thing in main
//   std::puts(Tr("wrote"));                      // "wrote", or its Japanese under LANG=ja_JP.UTF-8
//   Tr("the cover {} is not a JPEG or PNG image", {"c.txt"})
#include <initializer_list>
#include <string>
#include <string_view>

namespace zelvane {

// Chooses the language from LC_ALL, LC_MESSAGES and LANG, and the catalogues from beside the
// program (as built: "locale/"; as installed: "../share/locale/"), else the installed folder.
// A Japanese locale the system has not generated still gives the Japanese catalogue.
void StartTranslation();

// Whether the environment asks for Japanese messages (what StartTranslation goes by).
bool JapaneseAsked();

// english in the user's language (english itself when no catalogue has it).
const char* Tr(const char* english);

// The same with each "{}" of english replaced by the next of arguments, in order.
std::string Tr(const char* english, std::initializer_list<std::string_view> arguments);

// The system's own message english (strerrordesc_np's, say) in the user's language, from the C
// library's catalogue; english itself when it has none.
const char* TrSystem(const char* english);

// Marks a message kept in a constant or a table, to be given to Tr where it is shown, so that
// scripts/check-catalogue.sh sees it too; english itself.
constexpr const char* N_(const char* english) {
  return english;
}

}  // namespace zelvane
