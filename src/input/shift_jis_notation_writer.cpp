#include "input/shift_jis_notation_writer.h"

#include "input/notation_cells.h"
#include "platform/translation.h"

namespace zelvane {
namespace {

using Found = AozoraEvidence::Found;

constexpr std::string_view kDoubleAngleOpen = "\x81\x73";  // 《
constexpr std::string_view kMuchLessThan = "\x81\xE1";     // ≪
constexpr std::string_view kSharp = "\x81\xF2";            // ♯
constexpr std::string_view kSquareClose = "\x81\x6E";      // ］

// Outside a notation "(" is written full width; inside one "(", ":" and ")" are.
constexpr EncodeRules kTextRules{"("};
constexpr EncodeRules kNotationRules{"(:)"};

// The character that starts at utf8[at] (valid UTF-8); length gets its bytes.
char32_t CharacterAt(std::string_view utf8, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t k) {
    return static_cast<char32_t>(static_cast<unsigned char>(utf8[at + k]));
  };
  const char32_t lead = byte(0);
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (at + length > utf8.size()) length = utf8.size() - at;
  if (length == 1) return lead;
  char32_t c = lead & (0x3F >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) c = c << 6 | (byte(k) & 0x3F);
  return c;
}

}  // namespace

ShiftJisNotationWriter::ShiftJisNotationWriter(OutputStream& out, ImportWarnings& warnings)
    : out_(out), warnings_(warnings) {}

std::string_view ShiftJisNotationWriter::Encode(std::string_view utf8, const EncodeRules& rules,
                                                SourcePosition at, bool counted,
                                                std::string_view what, bool warn) {
  unmappable_.clear();
  const std::string_view sjis = encoder_.Encoded(utf8, unmappable_, rules);
  if (!warn) return sjis;
  for (const UnmappableCharacter& missing : unmappable_) {
    SourcePosition place = at;
    if (counted) place.column += missing.index;
    warnings_.Add(place, [&] {
      if (what.empty()) {
        return Tr("{} has no Shift-JIS form; written as {}",
                  {NameCharacter(missing.codePoint), missing.writtenAs});
      }
      return Tr("{} ({}) has no Shift-JIS form; written as {}",
                {NameCharacter(missing.codePoint), what, missing.writtenAs});
    });
  }
  return sjis;
}

void ShiftJisNotationWriter::AddText(std::string_view utf8, const EncodeRules& rules,
                                     SourcePosition at, bool counted, std::string_view what,
                                     bool warn) {
  const auto placeOf = [&](std::size_t characters) {
    SourcePosition place = at;
    if (counted) place.column += characters;
    return place;
  };
  // Runs without a mark to change are encoded whole.
  std::size_t done = 0;
  std::size_t doneCharacters = 0;
  const auto writeUpTo = [&](std::size_t end, std::size_t endCharacters) {
    if (end > done) {
      pending_ += Encode(utf8.substr(done, end - done), rules, placeOf(doneCharacters), counted,
                         what, warn);
    }
    done = end;
    doneCharacters = endCharacters;
  };
  if (evidence_.AddQuietRun(utf8)) {
    writeUpTo(utf8.size(), 0);
    FlushWhenFull();
    return;
  }
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++characters) {
    std::size_t length;
    const char32_t c = CharacterAt(utf8, i, length);
    const std::size_t next = i + length;
    if (c == U'＃' && evidence_.last() == U'［') {
      writeUpTo(i, characters);
      pending_ += kSharp;
      done = next;
      doneCharacters = characters + 1;
      warnings_.Add(placeOf(characters), [] {
        return std::string(Tr("＃ after ［ is written as ♯, so that it does not read as a note"));
      });
      Completed(evidence_.Add(U'♯'));
    } else if (c == U'】' && evidence_.Peek(c) == Found::kLegend) {
      writeUpTo(i, characters);
      pending_ += kSquareClose;
      done = next;
      doneCharacters = characters + 1;
      warnings_.Add(placeOf(characters), [] {
        return std::string(
            Tr("】 of a legend's heading left as text is written as ］, so that the text does "
               "not read as Aozora Bunko notation"));
      });
      Completed(evidence_.Add(U'］'));
    } else {
      // The code page writes U+2212 − as －, a dash of a rule.
      const Found found = evidence_.Add(c == U'\u2212' ? U'－' : c);
      if (c == U'《') {
        openMark_ = std::string::npos;
        if (evidence_.readingOpen()) {
          writeUpTo(i, characters);
          openMark_ = pending_.size();
          openMarkAt_ = placeOf(characters);
        }
      } else {
        if (found == Found::kReading) writeUpTo(next, characters + 1);
        Completed(found);
      }
    }
    i = next;
  }
  writeUpTo(utf8.size(), characters);
  FlushWhenFull();
}

void ShiftJisNotationWriter::Follow(std::string_view utf8) {
  if (evidence_.AddQuietRun(utf8)) return;
  for (std::size_t i = 0, length = 0; i < utf8.size(); i += length) {
    const char32_t c = CharacterAt(utf8, i, length);
    const Found found = evidence_.Add(c);
    if (c == U'《') {
      openMark_ = std::string::npos;  // the last 《 is the notation's
    } else {
      Completed(found);
    }
  }
}

void ShiftJisNotationWriter::Completed(Found found) {
  if (openMark_ == std::string::npos) return;
  if (found == Found::kReading) {
    if (pending_.compare(openMark_, kDoubleAngleOpen.size(), kDoubleAngleOpen) == 0) {
      pending_.replace(openMark_, kMuchLessThan.size(), kMuchLessThan);
      warnings_.Add(openMarkAt_, [] {
        return std::string(
            Tr("《 left as text is written as ≪, so that what follows does not read as furigana"));
      });
    }
    openMark_ = std::string::npos;
  } else if (!evidence_.readingOpen()) {
    openMark_ = std::string::npos;
  }
}

void ShiftJisNotationWriter::Text(std::string_view utf8, SourcePosition at) {
  AddText(utf8, kTextRules, at, /*counted=*/true, {});
}

void ShiftJisNotationWriter::Gaiji(std::string_view utf8, std::string_view description,
                                   SourcePosition at) {
  if (utf8.empty()) {  // the reader has said that the note gives no code
    pending_ += kGetaMark;
    Completed(evidence_.Add(U'〓'));
    return;
  }
  AddText(utf8, kTextRules, at, /*counted=*/false, description);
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
    // The notation's own ( : ) are no evidence; only what they hold might be.
    evidence_.AddNotationMark('(');
    Follow(base);
    evidence_.AddNotationMark(':');
    Follow(reading);
    evidence_.AddNotationMark(')');
    FlushWhenFull();
    return;
  }
  pending_.resize(start);
  // Its characters have had their warnings.
  AddText(base, kNotationRules, at, /*counted=*/false, {}, /*warn=*/false);
  AddText("（", kNotationRules, at, /*counted=*/false, {}, /*warn=*/false);
  AddText(reading, kNotationRules, at, /*counted=*/false, {}, /*warn=*/false);
  AddText("）", kNotationRules, at, /*counted=*/false, {}, /*warn=*/false);
  warnings_.Add(at, baseFits ? WarningKind::kReadingTooLong : WarningKind::kOther, [&] {
    const std::string asText = std::string(base) + "（" + std::string(reading) + "）";
    if (!baseFits) {
      return Tr("furigana over \"{}\", a base longer than {} cells, is written as {}",
                {base, std::to_string(kLongestRubyBase), asText});
    }
    return Tr("reading of \"{}\" is too long to stand beside its base; written as {}",
              {base, asText});
  });
}

void ShiftJisNotationWriter::LineEnd() {
  pending_ += '\n';
  evidence_.EndLine();
  openMark_ = std::string::npos;
  FlushWhenFull();
}

void ShiftJisNotationWriter::PageBreak(PageBreakKind) {
  pending_ += '\f';
  Completed(evidence_.Add(U'\f'));
  FlushWhenFull();
}

void ShiftJisNotationWriter::FlushWhenFull() {
  if (pending_.size() < kPendingBytes) return;
  // A 《 whose reading is not decided yet stays, to be written as ≪ if it must.
  const std::size_t kept = openMark_ == std::string::npos ? pending_.size() : openMark_;
  out_.Write(std::string_view(pending_).substr(0, kept));
  pending_.erase(0, kept);
  if (openMark_ != std::string::npos) openMark_ = 0;
}

void ShiftJisNotationWriter::Flush() {
  out_.Write(pending_);
  pending_.clear();
  openMark_ = std::string::npos;
}

}  // namespace zelvane
