#include "input/shift_jis_notation_writer.h"

#include "input/notation_cells.h"
#include "platform/shift_jis_bytes.h"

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
      return message + " has no Shift-JIS form; written as " + std::string(missing.writtenAs);
    });
  }
  return sjis;
}

void ShiftJisNotationWriter::AddAsText(std::string_view sjis) {
  std::size_t i = 0;
  while (i < sjis.size()) {
    const auto c = static_cast<unsigned char>(sjis[i]);
    if (IsShiftJisLeadByte(c) && i + 1 < sjis.size()) {
      const std::string_view pair = sjis.substr(i, 2);
      if (pair == kDoubleAngleOpen || pair == kSquareOpen) pending_ += kLeftoverMark;
      pending_ += pair;
      i += 2;
    } else {
      pending_ += sjis[i];
      ++i;
    }
  }
}

void ShiftJisNotationWriter::Text(std::string_view utf8, SourcePosition at) {
  pending_ += Encode(utf8, kTextRules, at, /*counted=*/true, {});
  FlushWhenFull();
}

void ShiftJisNotationWriter::Gaiji(std::string_view utf8, std::string_view description,
                                   SourcePosition at) {
  if (utf8.empty()) {  // the reader has said that the note gives no code
    pending_ += kGetaMark;
    return;
  }
  pending_ += Encode(utf8, kTextRules, at, /*counted=*/false, description);
  FlushWhenFull();
}

void ShiftJisNotationWriter::Ruby(std::string_view base, std::string_view reading,
                                  SourcePosition at) {
  // Written as a notation first, and taken back when it does not fit.
  const std::size_t start = pending_.size();
  pending_ += '(';
  pending_ += Encode(base, kNotationRules, at, /*counted=*/false, {});
  const std::size_t colon = pending_.size();
  pending_ += ':';
  pending_ += Encode(reading, kNotationRules, at, /*counted=*/false, {});
  const std::string_view written = pending_;
  const std::string_view sjisBase = written.substr(start + 1, colon - start - 1);
  const std::string_view sjisReading = written.substr(colon + 1);
  const int baseCells = NotationCells(sjisBase);
  const int readingCells = NotationCells(sjisReading);
  const bool baseFits = baseCells <= kLongestRubyBase;
  if (baseFits && readingCells <= kRubyCellsPerBaseCell * baseCells) {
    pending_ += ')';
    FlushWhenFull();
    return;
  }
  shown_.assign(sjisBase);
  shown_ += "\x81\x69";  // （
  shown_ += sjisReading;
  shown_ += "\x81\x6A";  // ）
  pending_.resize(start);
  AddAsText(shown_);
  warnings_.Add(at, [&] {
    const std::string asText = std::string(base) + "（" + std::string(reading) + "）";
    if (!baseFits) {
      return "furigana over \"" + std::string(base) + "\", a base longer than " +
             std::to_string(kLongestRubyBase) + " cells, is written as " + asText;
    }
    return "reading of \"" + std::string(base) +
           "\" is too long to stand beside its base; written as " + asText;
  });
  FlushWhenFull();
}

void ShiftJisNotationWriter::LineEnd() {
  pending_ += '\n';
  FlushWhenFull();
}

void ShiftJisNotationWriter::PageBreak(PageBreakKind) {
  pending_ += '\f';
  FlushWhenFull();
}

void ShiftJisNotationWriter::Flush() {
  out_.Write(pending_);
  pending_.clear();
}

}  // namespace zelvane
