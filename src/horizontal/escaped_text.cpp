#include "horizontal/escaped_text.h"

#include <array>

#include "core/text_utils.h"
#include "vertical/ruby_skip.h"

namespace zelvane {
namespace {

constexpr std::string_view kDash = "\x81\x5C";  // "―", between base, reading and the rest

// A group is given up when its base runs past 21 bytes (10 full-width characters and the ":")
// or its reading past three bytes per base byte.
constexpr int kLongestBase = 21;

enum class RubyState { kNone, kBase, kReading };

// Bytes that are copied unchanged outside a ruby group: printable single bytes other than the
// escaped and the notation characters, and lead bytes (with their second byte).
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x100; ++c) {
    plain[c] = (c < 0x80 || (c >= 0xA0 && c <= 0xDF) || IsLeadByte(static_cast<unsigned char>(c)));
  }
  for (const unsigned char special : {'<', '>', '&', '"', '(', ':', ')'}) plain[special] = false;
  return plain;
}();

// Copies the longest run of plain bytes from the input's buffer; returns false when the next byte
// needs the byte-by-byte rules.
bool CopyPlainRun(InputStream& input, OutputStream& out) {
  const std::string_view bytes = input.Buffered();
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (!kPlainByte[c]) break;
    if (IsLeadByte(c)) {
      // A control byte after a lead byte (a CR the text mode drops) takes the careful path.
      if (i + 1 == bytes.size() || static_cast<unsigned char>(bytes[i + 1]) < 0x20) break;
      ++i;
    }
    ++i;
  }
  if (i == 0) return false;
  out.Write(bytes.substr(0, i));
  input.Skip(i);
  return true;
}

}  // namespace

void WriteEscapedText(const TFormatSettings& settings, InputStream& input, OutputStream& out,
                      bool rubyHandling) {
  RubyState state = RubyState::kNone;
  int base = 0;     // bytes after "(" up to and including ":"
  int reading = 0;  // bytes after ":" up to and including ")"
  for (;;) {
    if (state == RubyState::kNone && CopyPlainRun(input, out)) continue;
    const int read = input.Read();
    if (read == kEndOfInput) return;
    if (state == RubyState::kBase) {
      if (++base > kLongestBase) {
        state = RubyState::kNone;
        base = 0;
      }
    } else if (state == RubyState::kReading) {
      if (++reading > 3 * base - 2) {
        state = RubyState::kNone;
        reading = 0;
        base = 0;
      }
    }
    const auto c = static_cast<unsigned char>(read);
    if (c < 0x20) {
      if (c == 0x0A) {
        out.Write("<BR>\n");
      } else if (c == 0x0C) {
        out.Write("<br><br><br><br><br><br><br><br>\n");
      } else if (c == 0x09) {
        out.Write("\x81\x40");  // "　"
      }
      continue;
    }
    if (IsSingleByteCharacter(c)) {
      switch (c) {
        case '<':
          out.Write("&lt;");
          continue;
        case '>':
          out.Write("&gt;");
          continue;
        case '&':
          out.Write("&amp;");
          continue;
        case '"':
          out.Write("&quot;");
          continue;
        default:
          break;
      }
      if (rubyHandling) {
        const bool groupOpen = state != RubyState::kNone;
        if (c == '(') {
          state = RubyState::kBase;
          base = 0;
          continue;
        }
        if (c == ':' && groupOpen) {
          if (settings.NoRubyPlain != 0) {
            // base counts the ":", so this is ceil((base - 1) / 2) cells.
            const int baseCells = base / 2;
            if (SkipRubyText(input, baseCells) == kRubySkipEndOfInput) return;
            // Skipped, or given up with the input back at the ":" to show it as text.
            state = RubyState::kNone;
          } else {
            out.Write(kDash);
            state = RubyState::kReading;
            reading = 0;
          }
          continue;
        }
        if (c == ')' && groupOpen) {
          out.Write(kDash);
          state = RubyState::kNone;
          continue;
        }
      }
      out.WriteByte(static_cast<char>(c));
      continue;
    }
    if (IsLeadByte(c)) {
      const int trail = input.Read();
      out.WriteByte(static_cast<char>(c));
      if (trail == kEndOfInput) return;
      if (state == RubyState::kBase) {
        ++base;
      } else if (state == RubyState::kReading) {
        ++reading;
      }
      out.WriteByte(static_cast<char>(trail));
      continue;
    }
    // 0x80 and 0xFD..0xFF are no characters: nothing is written.
  }
}

}  // namespace zelvane
