#include "input/text_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "input/shift_jis_encoder.h"
#include "platform/encoding.h"
#include "platform/shift_jis_bytes.h"
#include "platform/transcoder.h"
#include "input_test_support.h"
#include "test_support.h"

namespace zelvane {
namespace {

// Characters as UTF-8, bad units as [E3 81].
class Trace final : public DecodedTextSink {
 public:
  void Character(char32_t codePoint, std::string_view) override { AppendUtf8(codePoint, text); }
  void BadBytes(std::string_view bytes) override {
    text += "[";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(bytes[i]));
      text += (i > 0 ? " " : "") + std::string(hex);
    }
    text += "]";
  }
  std::string text;
};

std::string DecodeInPieces(TextEncoding encoding, std::string_view bytes,
                           std::initializer_list<std::size_t> cuts) {
  TextDecoder decoder(encoding);
  Trace trace;
  std::size_t from = 0;
  for (const std::size_t cut : cuts) {
    decoder.Feed(bytes.substr(from, cut - from), trace);
    from = cut;
  }
  decoder.Feed(bytes.substr(from), trace);
  decoder.Finish(trace);
  return trace.text;
}

using namespace std::string_literals;

struct DecodeCase {
  TextEncoding encoding;
  std::string bytes;
  std::string expected;
};

const DecodeCase kDecodeCases[] = {
    // UTF-8: the longest valid start of a character is one bad unit.
    {TextEncoding::kUtf8, "a\xE3\x81\x82", "aあ"},
    {TextEncoding::kUtf8, "\xF0\xA0\xAE\xB7", "𠮷"},
    {TextEncoding::kUtf8, "\xE3\x81" "A", "[E3 81]A"},
    {TextEncoding::kUtf8, "\xE3\x81", "[E3 81]"},              // cut by the end
    {TextEncoding::kUtf8, "\xC0\xAF", "[C0][AF]"},              // overlong
    {TextEncoding::kUtf8, "\xE0\x80\x80", "[E0][80][80]"},      // overlong
    {TextEncoding::kUtf8, "\xED\xA0\x80", "[ED][A0][80]"},      // a surrogate
    {TextEncoding::kUtf8, "\xF4\x90\x80\x80", "[F4][90][80][80]"},  // beyond U+10FFFF
    {TextEncoding::kUtf8, "\x80\xFF\xFE", "[80][FF][FE]"},
    {TextEncoding::kUtf8, "\xF0\xA0\xAE" "\xE3\x81\x82", "[F0 A0 AE]あ"},
    // UTF-16 in both byte orders: pairs of surrogates, and those without a partner.
    {TextEncoding::kUtf16LittleEndian, "\x42\x30" "A\0"s, "あA"},
    {TextEncoding::kUtf16LittleEndian, "\x42\xD8\xB7\xDF", "𠮷"},
    {TextEncoding::kUtf16LittleEndian, "\x42\xD8" "A\0"s, "[42 D8]A"},
    {TextEncoding::kUtf16LittleEndian, "\xB7\xDF" "A\0"s, "[B7 DF]A"},
    {TextEncoding::kUtf16LittleEndian, "\x42\xD8", "[42 D8]"},
    {TextEncoding::kUtf16LittleEndian, "A\0B"s, "A[42]"},  // an odd byte at the end
    {TextEncoding::kUtf16BigEndian, "\x30\x42\xD8\x42\xDF\xB7", "あ𠮷"},
    {TextEncoding::kUtf16BigEndian, "\xDF\xB7\xD8\x42", "[DF B7][D8 42]"},
    // Shift-JIS (code page 932): bytes it leaves empty, alone or as a pair.
    {TextEncoding::kShiftJis, "\x82\xA0\x5C\x7E\xB1", "あ\\~ｱ"},
    {TextEncoding::kShiftJis, "\x87\x90\xFA\x40\xF0\x40", "≒ⅰ\uE000"},
    {TextEncoding::kShiftJis, "\x80\xA0\xFD\xFE\xFF", "[80][A0][FD][FE][FF]"},
    {TextEncoding::kShiftJis, "\x85\x40" "a", "[85 40]a"},
    {TextEncoding::kShiftJis, "\x82\x20", "[82] "},
    {TextEncoding::kShiftJis, "\x82\x0A", "[82]\n"},
    {TextEncoding::kShiftJis, "a\x82", "a[82]"},  // a lead byte at the end
};

TEST(TextDecoder, DecodesCharactersAndHandsOnBadUnits) {
  for (const DecodeCase& c : kDecodeCases) {
    EXPECT_EQ(DecodeInPieces(c.encoding, c.bytes, {}), c.expected) << testing::Printable(c.bytes);
  }
}

TEST(TextDecoder, AnyCutIntoBlocksGivesTheSameCharacters) {
  for (const DecodeCase& c : kDecodeCases) {
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      EXPECT_EQ(DecodeInPieces(c.encoding, c.bytes, {cut}), c.expected)
          << testing::Printable(c.bytes) << " cut at " << cut;
    }
    TextDecoder decoder(c.encoding);
    Trace trace;
    for (const char byte : c.bytes) decoder.Feed(std::string_view(&byte, 1), trace);
    decoder.Finish(trace);
    EXPECT_EQ(trace.text, c.expected) << testing::Printable(c.bytes) << " byte by byte";
  }
}

// Characters that come as a run: valid UTF-8 with no line end, counted right.
class Runs final : public DecodedTextSink {
 public:
  void Character(char32_t codePoint, std::string_view) override {
    text += codePoint == '\n' ? "⏎" : codePoint == '\r' ? "↵" : "?";
  }
  void BadBytes(std::string_view) override { text += "[bad]"; }
  void Characters(std::string_view utf8, std::size_t count) override {
    std::size_t starts = 0;
    for (const char c : utf8) starts += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    if (starts != count) text += "[miscounted]";
    text += "{" + std::string(utf8) + "}";
  }
  void ShiftJisCharacters(std::string_view utf8, std::size_t count,
                          std::string_view sjis) override {
    if (Utf8ToSjis(utf8) != sjis) text += "[not its bytes]";
    Characters(utf8, count);
  }
  std::string text;
};

// Each character of Shift-JIS as iconv converts it alone; nullopt where it refuses it.
std::optional<std::string> IconvAlone(std::string_view sjis) {
  Transcoder iconv("CP932", "UTF-8");
  char out[16];
  const TranscodeStep step = iconv.Convert(sjis, out, sizeof out);
  if (step.stop != TranscodeStop::kDone || step.read != sjis.size()) return std::nullopt;
  return std::string(out, step.written);
}

TEST(TextDecoder, EveryShiftJisCharacterIsWhatIconvMakesOfIt) {
  // Each byte, and each lead byte with each byte after it, between two ASCII letters.
  for (int first = 0; first < 256; ++first) {
    const auto lead = static_cast<unsigned char>(first);
    for (int second = 0; second < (IsShiftJisLeadByte(lead) ? 256 : 1); ++second) {
      const auto trail = static_cast<unsigned char>(second);
      std::string character(1, static_cast<char>(lead));
      if (IsShiftJisLeadByte(lead)) character += static_cast<char>(trail);
      std::string expected = "a";
      if (const auto utf8 = IconvAlone(character)) {
        expected += *utf8;
      } else if (character.size() == 2 && !IsShiftJisTrailByte(trail)) {
        // The lead byte stands alone; the byte after it is read on its own.
        char hex[8];
        std::snprintf(hex, sizeof hex, "[%02X]", lead);
        expected += hex;
        const std::string alone(1, static_cast<char>(trail));
        if (const auto utf8 = IconvAlone(alone)) {
          expected += *utf8;
        } else {
          std::snprintf(hex, sizeof hex, "[%02X]", trail);
          expected += hex;
        }
      } else {
        char hex[16];
        if (character.size() == 2) {
          std::snprintf(hex, sizeof hex, "[%02X %02X]", lead, trail);
        } else {
          std::snprintf(hex, sizeof hex, "[%02X]", lead);
        }
        expected += hex;
      }
      expected += "b";
      EXPECT_EQ(DecodeInPieces(TextEncoding::kShiftJis, "a" + character + "b", {}), expected)
          << testing::Printable(character);
    }
  }
}

TEST(TextDecoder, UnicodeComesInRunsBetweenLineEnds) {
  const std::string sample = "漢字とかなとASCII too, 𠮷も。\r\nあ\nい\xE3\x81うえおかきくけこさしすせそ";
  for (const TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kUtf16LittleEndian}) {
    const std::string bytes =
        encoding == TextEncoding::kUtf8 ? sample : testing::Utf16(sample.substr(0, sample.find("あ")), true, false);
    TextDecoder decoder(encoding);
    Runs runs;
    decoder.Feed(bytes, runs);
    decoder.Finish(runs);
    if (encoding == TextEncoding::kUtf8) {
      EXPECT_EQ(runs.text,
                "{漢字とかなとASCII too, 𠮷も。}↵⏎{あ}⏎{い}[bad]{うえおかきくけこさしすせそ}");
    } else {
      EXPECT_EQ(runs.text, "{漢字とかなとASCII too, 𠮷も。}↵⏎");
    }
  }
}

TEST(TextDecoder, ShiftJisComesInRunsWithItsBytes) {
  const std::string sample = *Utf8ToSjis("漢字とかなとASCII too, ｶﾀｶﾅも。\r\nあ\nい") + "\x85\x40" +
                             *Utf8ToSjis("うえお") + "\x82";
  for (const bool more : {false, true}) {
    TextDecoder decoder(TextEncoding::kShiftJis);
    Runs runs;
    decoder.Feed(sample, runs);
    if (!more) decoder.Finish(runs);
    EXPECT_EQ(runs.text, std::string("{漢字とかなとASCII too, ｶﾀｶﾅも。}↵⏎{あ}⏎{い}[bad]{うえお}") +
                             (more ? "" : "[bad]"));
  }
}

TEST(TextDecoder, ShiftJisLongerThanOneConversionRunKeepsEveryPair) {
  // An odd start puts a pair across every boundary the decoder converts at.
  std::string bytes = "a";
  std::string expected = "a";
  for (int i = 0; i < 20000; ++i) {
    bytes += "\x82\xA0";
    expected += "あ";
  }
  EXPECT_EQ(DecodeInPieces(TextEncoding::kShiftJis, bytes, {}), expected);
  EXPECT_EQ(DecodeInPieces(TextEncoding::kShiftJis, bytes, {bytes.size() - 1}), expected);
}

}  // namespace
}  // namespace zelvane
