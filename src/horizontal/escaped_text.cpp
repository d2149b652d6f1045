#include "horizontal/escaped_text.h"

#include "core/text_utils.h"
#include "vertical/ruby_skip.h"

namespace zelvane {
namespace {

constexpr std::string_view kDash = "\x81\x5C";  // "―", between base, reading and the rest

// A group is given up when its base runs past 21 bytes (10 full-width characters and the ":")
// or its reading past three bytes per base byte.
constexpr int kLongestBase = 21;

enum class RubyState { kNone, kBase, kReading };

}  // namespace

void WriteEscapedText(const TFormatSettings& settings, InputStream& input, OutputStream& out,
                      bool rubyHandling) {
  RubyState state = RubyState::kNone;
  int base = 0;     // bytes after "(" up to and including ":"
  int reading = 0;  // bytes after ":" up to and including ")"
  for (;;) {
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
