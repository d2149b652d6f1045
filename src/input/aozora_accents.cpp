#include "input/aozora_accents.h"

#include <array>

namespace zelvane {
namespace {

struct Accented {
  std::string_view written;  // letters and mark, as the notation writes them
  std::string_view letter;   // UTF-8
};

// Longest first where one begins another (ae& before a&).
constexpr std::array kAccented = {
    Accented{"AE&", "Æ"}, Accented{"ae&", "æ"}, Accented{"OE&", "Œ"}, Accented{"oe&", "œ"},
    Accented{"!@", "¡"},  Accented{"?@", "¿"},  Accented{"s&", "ß"},  Accented{"A&", "Å"},
    Accented{"a&", "å"},  Accented{"A`", "À"},  Accented{"A'", "Á"},  Accented{"A^", "Â"},
    Accented{"A~", "Ã"},  Accented{"A:", "Ä"},  Accented{"A_", "Ā"},  Accented{"a`", "à"},
    Accented{"a'", "á"},  Accented{"a^", "â"},  Accented{"a~", "ã"},  Accented{"a:", "ä"},
    Accented{"a_", "ā"},  Accented{"C,", "Ç"},  Accented{"c,", "ç"},  Accented{"E`", "È"},
    Accented{"E'", "É"},  Accented{"E^", "Ê"},  Accented{"E:", "Ë"},  Accented{"E_", "Ē"},
    Accented{"e`", "è"},  Accented{"e'", "é"},  Accented{"e^", "ê"},  Accented{"e:", "ë"},
    Accented{"e_", "ē"},  Accented{"I`", "Ì"},  Accented{"I'", "Í"},  Accented{"I^", "Î"},
    Accented{"I:", "Ï"},  Accented{"I_", "Ī"},  Accented{"i`", "ì"},  Accented{"i'", "í"},
    Accented{"i^", "î"},  Accented{"i:", "ï"},  Accented{"i_", "ī"},  Accented{"N~", "Ñ"},
    Accented{"n~", "ñ"},  Accented{"O`", "Ò"},  Accented{"O'", "Ó"},  Accented{"O^", "Ô"},
    Accented{"O~", "Õ"},  Accented{"O:", "Ö"},  Accented{"O/", "Ø"},  Accented{"O_", "Ō"},
    Accented{"o`", "ò"},  Accented{"o'", "ó"},  Accented{"o^", "ô"},  Accented{"o~", "õ"},
    Accented{"o:", "ö"},  Accented{"o/", "ø"},  Accented{"o_", "ō"},  Accented{"U`", "Ù"},
    Accented{"U'", "Ú"},  Accented{"U^", "Û"},  Accented{"U:", "Ü"},  Accented{"U_", "Ū"},
    Accented{"u`", "ù"},  Accented{"u'", "ú"},  Accented{"u^", "û"},  Accented{"u:", "ü"},
    Accented{"u_", "ū"},  Accented{"Y'", "Ý"},  Accented{"y'", "ý"},  Accented{"y:", "ÿ"},
};

const Accented* AccentedAt(std::string_view text, std::size_t at) {
  for (const Accented& accented : kAccented) {
    if (text.compare(at, accented.written.size(), accented.written) == 0) return &accented;
  }
  return nullptr;
}

}  // namespace

bool AppendAccented(std::string_view text, std::string& out) {
  // The notation is ASCII through and through; 〔…〕 around Japanese are brackets.
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  bool any = false;
  for (std::size_t at = 0; at < text.size() && !any; ++at) any = AccentedAt(text, at) != nullptr;
  if (!any) return false;
  for (std::size_t at = 0; at < text.size();) {
    if (const Accented* accented = AccentedAt(text, at)) {
      out += accented->letter;
      at += accented->written.size();
    } else {
      out += text[at];
      ++at;
    }
  }
  return true;
}

}  // namespace zelvane
