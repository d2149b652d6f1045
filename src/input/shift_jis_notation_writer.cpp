#include "input/shift_jis_notation_writer.h"

#include "input/notation_cells.h"

namespace zelvane {
namespace {

constexpr std::string_view kDoubleAngleOpen = "\x81\x73";  // 《
constexpr std::string_view kSquareOpen = "\x81\x6D";       // ［

// Outside a notation "(" is written full width, and 《 and ［ after kLeftoverMark; inside one
// "(", ":" and ")" are written full width.
constexpr EncodeRules kTextRules{"(", kLeftoverMark, {kDoubleAngleOpen, kSquareOpen}};
constexpr EncodeRules kNotationRules{"(:)", 0, {}};

}  // namespace

ShiftJisNotationWriter::ShiftJisNotationWriter(OutputStream& out, ImportWarnings& warnings)
    : out_(out), warnings_(warnings) {}

std::string_view ShiftJisNotationWriter::Encode(std::string_view utf8, const EncodeRules& rules,
                                                SourcePosition at, bool counted,
                                                std::string_view what) {
  unmappable_.clear();
  const std::string_view sjis = encoder_.Encoded(utf8, unmappable_, rules);
  for (const UnmappableCharacter& missing : unmappable_) {
    SourcePosition place = at;
    if (counted) place.column += missing.index;
    warnings_.Add(place, [&] {
      std::string message = NameCharacter(missing.codePoint);
      if (!what.empty()) message += " (" + std::string(what) + ")";
      return message + " has no Shift-JIS form; written as 〓";
    });
  }
  return sjis;
}

void ShiftJisNotationWriter::WriteAsText(std::string_view sjis) {
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < sjis.size()) {
    const auto c = static_cast<unsigned char>(sjis[i]);
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (lead && i + 1 < sjis.size()) {
      const std::string_view pair = sjis.substr(i, 2);
      if (pair == kDoubleAngleOpen || pair == kSquareOpen) {
        out_.Write(sjis.substr(start, i - start));
        out_.WriteByte(kLeftoverMark);
        start = i;
      }
      i += 2;
    } else {
      ++i;
    }
  }
  out_.Write(sjis.substr(start));
}

void ShiftJisNotationWriter::Text(std::string_view utf8, SourcePosition at) {
  out_.Write(Encode(utf8, kTextRules, at, /*counted=*/true, {}));
}

void ShiftJisNotationWriter::Gaiji(std::string_view utf8, std::string_view description,
                                   SourcePosition at) {
  if (utf8.empty()) {  // the reader has said that the note gives no code
    out_.Write(kGetaMark);
    return;
  }
  out_.Write(Encode(utf8, kTextRules, at, /*counted=*/false, description));
}

void ShiftJisNotationWriter::Ruby(std::string_view base, std::string_view reading,
                                  SourcePosition at) {
  base_.assign(Encode(base, kNotationRules, at, /*counted=*/false, {}));
  const std::string_view sjisBase = base_;
  const std::string_view sjisReading = Encode(reading, kNotationRules, at, /*counted=*/false, {});
  const int baseCells = NotationCells(sjisBase);
  const int readingCells = NotationCells(sjisReading);
  const bool baseFits = baseCells <= kLongestRubyBase;
  if (baseFits && readingCells <= kRubyCellsPerBaseCell * baseCells) {
    out_.WriteByte('(');
    out_.Write(sjisBase);
    out_.WriteByte(':');
    out_.Write(sjisReading);
    out_.WriteByte(')');
    return;
  }
  shown_.assign(sjisBase);
  shown_ += "\x81\x69";  // （
  shown_ += sjisReading;
  shown_ += "\x81\x6A";  // ）
  WriteAsText(shown_);
  warnings_.Add(at, [&] {
    const std::string asText = std::string(base) + "（" + std::string(reading) + "）";
    if (!baseFits) {
      return "furigana over \"" + std::string(base) + "\", a base longer than " +
             std::to_string(kLongestRubyBase) + " cells, is written as " + asText;
    }
    return "reading of \"" + std::string(base) +
           "\" is too long to stand beside its base; written as " + asText;
  });
}

void ShiftJisNotationWriter::LineEnd() { out_.WriteByte('\n'); }

void ShiftJisNotationWriter::PageBreak(PageBreakKind) { out_.WriteByte('\f'); }

}  // namespace zelvane
