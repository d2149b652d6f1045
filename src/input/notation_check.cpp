#include "input/notation_check.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "input/notation_cells.h"
#include "platform/encoding.h"
#include "platform/shift_jis_bytes.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

// c is a byte here, never kEndOfInput.
constexpr bool IsLead(int c) {
  return IsShiftJisLeadByte(static_cast<unsigned char>(c));
}
constexpr bool IsSingle(int c) {
  return IsSingleByteCharacter(static_cast<unsigned char>(c));
}

constexpr const char* kNoNotation =
    N_("\"(\" opens no furigana notation and is not shown; write （ for a parenthesis");

enum class NotationEnd {
  kWithReading,  // its ")" after a ":"
  kNoReading,    // its ")" with no ":" before it
  kBaseTooLong,  // an 11th cell of base
  kReadingTooLong,
  kEndOfInput,
};

class Checker {
 public:
  Checker(InputStream& input, bool keepAll) : input_(input), warnings_(keepAll) {}

  ImportWarnings Run() {
    for (;;) {
      SkipPlainText();
      const int c = input_.Read();
      if (c == kEndOfInput) break;
      if (c == '\n') {
        NewLine();
        continue;
      }
      if (c == '(') {
        if (!CheckNotationAt()) break;
        continue;
      }
      if (IsLead(c)) input_.Read();  // its trail byte, whatever it is, as the composers take it
      ++at_.column;
    }
    return std::move(warnings_);
  }

 private:
  // Passes over the buffered characters that take a cell and open nothing, as the loop in Run
  // would, but without a call for each byte: bytes from 0x20 up but "(", a lead byte only with
  // its trail there too and from 0x20 up (the text-mode filter changes nothing there).
  void SkipPlainText() {
    for (;;) {
      const std::string_view bytes = input_.Buffered();
      std::size_t i = 0;
      std::uint64_t columns = 0;
      while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c == '(') break;
        if (IsLead(c)) {
          if (i + 1 >= bytes.size() || static_cast<unsigned char>(bytes[i + 1]) < 0x20) break;
          i += 2;
        } else {
          ++i;
        }
        ++columns;
      }
      input_.Skip(i);
      at_.column += columns;
      if (i == 0 || i < bytes.size()) return;
    }
  }

  void NewLine() {
    ++at_.line;
    at_.column = 1;
  }

  // Right after a "(": false when the text ended inside the notation.
  bool CheckNotationAt() {
    const bool more = CheckMarkedNotation();
    input_.Unmark();
    return more;
  }

  bool CheckMarkedNotation() {
    const SourcePosition paren = at_;
    ++at_.column;
    const std::uint64_t after = input_.Mark();
    const SourcePosition afterAt = at_;
    std::string base;
    switch (ReadNotation(base)) {
      case NotationEnd::kWithReading: return true;
      case NotationEnd::kNoReading:
        warnings_.Add(paren, [] { return std::string(Tr(kNoNotation)); });
        return true;
      case NotationEnd::kEndOfInput:
        if (!inReading_) warnings_.Add(paren, [] { return std::string(Tr(kNoNotation)); });
        return false;
      case NotationEnd::kBaseTooLong:
        warnings_.Add(paren, [] { return std::string(Tr(kNoNotation)); });
        break;
      case NotationEnd::kReadingTooLong:
        warnings_.Add(paren, base.empty() ? WarningKind::kOther : WarningKind::kReadingTooLong,
                      [&] {
                        if (base.empty()) return std::string(Tr(kNoNotation));
                        return Tr(
                            "reading of \"{}\" is too long to stand beside its base and is "
                            "shown as text",
                            {SjisToUtf8Lossy(base)});
                      });
        break;
    }
    // The composers read everything after the "(" again, as text.
    input_.Seek(after);
    at_ = afterAt;
    return true;
  }

  // As the composers read a notation: control bytes take no cell (line feeds included), ":"
  // starts the reading, ")" ends it, any other byte starts a character cell.
  NotationEnd ReadNotation(std::string& base) {
    inReading_ = false;
    int baseCells = 0;
    int readingCells = 0;
    for (;;) {
      const int c = input_.Read();
      if (c == kEndOfInput) return NotationEnd::kEndOfInput;
      if (c == ')') {
        ++at_.column;
        return inReading_ ? NotationEnd::kWithReading : NotationEnd::kNoReading;
      }
      if (c < 0x20) {
        if (c == '\n') NewLine();
        continue;
      }
      ++at_.column;
      if (c == ':') {
        inReading_ = true;
        continue;
      }
      char cell[2] = {static_cast<char>(c), 0};
      std::size_t cellBytes = 1;
      if (IsSingle(c)) {
        const int partner = input_.Read();
        if (partner != kEndOfInput && IsSingle(partner) && partner != '(' && partner != ':' &&
            partner != ')') {
          cell[cellBytes++] = static_cast<char>(partner);
          ++at_.column;
        } else {
          input_.PushBack(partner);
        }
      } else if (IsLead(c)) {
        const int trail = input_.Read();
        if (trail == kEndOfInput) return NotationEnd::kEndOfInput;
        cell[cellBytes++] = static_cast<char>(trail);
      }
      if (!inReading_) {
        if (baseCells == kLongestRubyBase) return NotationEnd::kBaseTooLong;
        ++baseCells;
        base.append(cell, cellBytes);
      } else {
        if (readingCells == kRubyCellsPerBaseCell * baseCells) return NotationEnd::kReadingTooLong;
        ++readingCells;
      }
    }
  }

  InputStream& input_;
  ImportWarnings warnings_;
  SourcePosition at_;
  bool inReading_ = false;
};

}  // namespace

ImportWarnings CheckNotation(InputStream& sjis, bool keepAll) {
  return Checker(sjis, keepAll).Run();
}

}  // namespace zelvane
