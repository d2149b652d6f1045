#include "modern/epub/epub_metadata.h"

#include <algorithm>

#include "modern/epub/epub_pieces.h"

namespace zelvane {
namespace {

// Marks between the parts of the events, so that "ab" + Ruby differs from "a" + Ruby("b"...).
enum EventMark : unsigned char {
  kGaijiMark = 0x01,
  kRubyMark = 0x02,
  kFieldMark = 0x03,
  kImageMark = 0x04,
  kLeftRubyMark = 0x05,
  kLinkMark = 0x06,
  kLineEndMark = 0x0A,
  kPageBreakMark = 0x0C,
  kOpenMark = 0x0E,
  kCloseMark = 0x0F,
};

// Days since 1970-01-01 to the civil date (the proleptic Gregorian calendar).
void CivilFromDays(std::int64_t days, CivilTime& time) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
}

void AppendDigits(std::string& text, int value, int width) {
  std::string digits = std::to_string(value);
  if (digits.size() < static_cast<std::size_t>(width)) {
    text.append(static_cast<std::size_t>(width) - digits.size(), '0');
  }
  text += digits;
}

// The bytes of the blank (ASCII blank, tab, full-width space) utf8 starts with, or ends with
// when atEnd; 0 when there is none.
std::size_t BlankBytes(std::string_view utf8, bool atEnd) {
  constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // 　
  if (utf8.empty()) return 0;
  const char edge = atEnd ? utf8.back() : utf8.front();
  if (edge == ' ' || edge == '\t') return 1;
  const bool ideographic =
      atEnd ? utf8.ends_with(kIdeographicSpace) : utf8.starts_with(kIdeographicSpace);
  return ideographic ? kIdeographicSpace.size() : 0;
}

}  // namespace

void TextDigest::HashByte(unsigned char byte) {
  // FNV-1a 128: xor the byte, multiply by 2^88 + 0x13B modulo 2^128, in two 64-bit halves.
  low_ ^= byte;
  const std::uint64_t lowLow = low_ & 0xFFFFFFFFull;
  const std::uint64_t lowHigh = low_ >> 32;
  const std::uint64_t productLow = lowLow * 0x13B;
  const std::uint64_t productMiddle = lowHigh * 0x13B + (productLow >> 32);
  const std::uint64_t newLow = (productMiddle << 32) | (productLow & 0xFFFFFFFFull);
  const std::uint64_t newHigh = high_ * 0x13B + (productMiddle >> 32) + (low_ << 24);
  high_ = newHigh;
  low_ = newLow;
}

void TextDigest::Hash(std::string_view bytes) {
  // HashByte's steps with the low half's product in one multiplication, the halves in registers:
  // the whole text goes through here.
  __extension__ typedef unsigned __int128 Product;
  std::uint64_t high = high_;
  std::uint64_t low = low_;
  for (const char c : bytes) {
    low ^= static_cast<unsigned char>(c);
    const Product product = static_cast<Product>(low) * 0x13B;
    high = high * 0x13B + static_cast<std::uint64_t>(product >> 64) + (low << 24);
    low = static_cast<std::uint64_t>(product);
  }
  high_ = high;
  low_ = low;
}

void TextDigest::Text(std::string_view utf8, SourcePosition at) {
  Hash(utf8);
  next_.Text(utf8, at);
}

void TextDigest::Gaiji(std::string_view utf8, std::string_view description, SourcePosition at) {
  HashByte(kGaijiMark);
  Hash(utf8);
  HashByte(kFieldMark);
  Hash(description);
  HashByte(kFieldMark);
  next_.Gaiji(utf8, description, at);
}

void TextDigest::Ruby(std::string_view base, std::string_view reading, SourcePosition at) {
  HashByte(kRubyMark);
  Hash(base);
  HashByte(kFieldMark);
  Hash(reading);
  HashByte(kFieldMark);
  next_.Ruby(base, reading, at);
}

void TextDigest::LeftRuby(std::string_view base, std::string_view right, std::string_view left,
                          SourcePosition at) {
  HashByte(kLeftRubyMark);
  Hash(base);
  HashByte(kFieldMark);
  Hash(right);
  HashByte(kFieldMark);
  Hash(left);
  HashByte(kFieldMark);
  next_.LeftRuby(base, right, left, at);
}

void TextDigest::Image(const ImageNote& image) {
  HashByte(kImageMark);
  Hash(image.file);
  HashByte(kFieldMark);
  Hash(image.text);
  HashByte(kFieldMark);
  next_.Image(image);
}

void TextDigest::Link(std::string_view text, std::string_view target, SourcePosition at) {
  HashByte(kLinkMark);
  Hash(text);
  HashByte(kFieldMark);
  Hash(target);
  HashByte(kFieldMark);
  next_.Link(text, target, at);
}

void TextDigest::LineEnd() {
  HashByte(kLineEndMark);
  next_.LineEnd();
}

void TextDigest::PageBreak(PageBreakKind kind) {
  HashByte(kPageBreakMark);
  HashByte(static_cast<unsigned char>(kind));
  next_.PageBreak(kind);
}

void TextDigest::Open(const Structure& structure) {
  HashByte(kOpenMark);
  for (const int field :
       {static_cast<int>(structure.kind), static_cast<int>(structure.dots),
        static_cast<int>(structure.line), structure.leftSide ? 1 : 0, structure.headingLevel,
        structure.indent, structure.wrapIndent, structure.block ? 1 : 0}) {
    const auto value = static_cast<std::uint32_t>(field);
    for (int shift = 0; shift < 32; shift += 8)
      HashByte(static_cast<unsigned char>(value >> shift));
  }
  // Fields added later count only where they are set, so that a book's identifier stays.
  for (const int field :
       {static_cast<int>(structure.headingForm), structure.cells, structure.step}) {
    if (field == 0) continue;
    const auto value = static_cast<std::uint32_t>(field);
    for (int shift = 0; shift < 32; shift += 8)
      HashByte(static_cast<unsigned char>(value >> shift));
  }
  next_.Open(structure);
}

void TextDigest::Close(const Structure& structure) {
  HashByte(kCloseMark);
  next_.Close(structure);
}

std::array<std::uint64_t, 2> TextDigest::Fingerprint() const {
  return {high_, low_};
}

std::string_view WithoutBlanksAround(std::string_view utf8) {
  for (;;) {
    const std::size_t front = BlankBytes(utf8, /*atEnd=*/false);
    utf8.remove_prefix(front);
    const std::size_t back = BlankBytes(utf8, /*atEnd=*/true);
    utf8.remove_suffix(back);
    if (front == 0 && back == 0) return utf8;
  }
}

std::string BookIdentifier(const TextDigest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::array<std::uint64_t, 2> fingerprint = digest.Fingerprint();
  int nibbles[32];
  for (int i = 0; i < 32; ++i) {
    const std::uint64_t half = fingerprint[static_cast<std::size_t>(i / 16)];
    nibbles[i] = static_cast<int>((half >> (60 - 4 * (i % 16))) & 0xF);
  }
  nibbles[12] = 8;                      // version 8: defined by the application
  nibbles[16] = 8 | (nibbles[16] & 3);  // the variant of RFC 9562
  std::string identifier;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) identifier += '-';
    identifier += kHex[nibbles[i]];
  }
  return identifier;
}

CivilTime UtcCivilTime(std::int64_t secondsSince1970) {
  CivilTime time;
  std::int64_t days = secondsSince1970 / 86400;
  std::int64_t seconds = secondsSince1970 % 86400;
  if (seconds < 0) {
    seconds += 86400;
    --days;
  }
  CivilFromDays(days, time);
  time.hour = static_cast<int>(seconds / 3600);
  time.minute = static_cast<int>(seconds / 60 % 60);
  time.second = static_cast<int>(seconds % 60);
  return time;
}

std::string ModifiedTimeText(std::int64_t secondsSince1970) {
  // 0000-01-01T00:00:00Z and 9999-12-31T23:59:59Z.
  constexpr std::int64_t kEarliest = -62167219200;
  constexpr std::int64_t kLatest = 253402300799;
  const CivilTime time = UtcCivilTime(std::clamp(secondsSince1970, kEarliest, kLatest));
  const struct {
    int value;
    int width;
    char after;
  } fields[] = {{time.year, 4, '-'}, {time.month, 2, '-'},  {time.day, 2, 'T'},
                {time.hour, 2, ':'}, {time.minute, 2, ':'}, {time.second, 2, 'Z'}};
  std::string text;
  for (const auto& field : fields) {
    AppendDigits(text, field.value, field.width);
    text += field.after;
  }
  return text;
}

}  // namespace zelvane
