#include "document/escaped_text.h"

#include <array>

#include "core/text_utils.h"
#include "core/ruby_skip.h"

namespace zelvane {
namespace {

constexpr std::string_view kDash = "\x81\x5C";  // "―", between base, reading and the rest

// A group is given up when its base runs past 21 bytes (10 full-width characters and the ":")
// or its reading past three bytes per base byte.
constexpr int kLongestBase = 21;

enum class RubyState { kNone, kBase, kReading };

constexpr std::string_view kLineEnd = "<BR>\n";  // what a line feed of the text becomes

// What a byte is to a run copied outside a ruby group: copied unchanged (printable single bytes
// other than the escaped and the notation characters), the lead byte of a pair, a line feed, or
// the end of the run.
enum RunByte : unsigned char { kRunEnds, kRunSingle, kRunLead, kRunLineFeed };

constexpr std::array<unsigned char, 256> kRunByte = [] {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0x20; c < 0x100; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsLeadByte(byte)) {
      kinds[c] = kRunLead;
    } else if (IsSingleByteCharacter(byte)) {
      kinds[c] = kRunSingle;
    }
  }
  for (const unsigned char special : {'<', '>', '&', '"', '(', ':', ')'}) kinds[special] = kRunEnds;
  kinds['\n'] = kRunLineFeed;
  return kinds;
}();

// Copies the longest run of ordinary bytes and line feeds from the input's buffer; returns false
// when the next byte needs the byte-by-byte rules.
bool CopyPlainRun(InputStream& input, OutputStream& out) {
  const std::string_view bytes = input.Buffered();
  std::size_t start = 0;  // of the bytes not yet written
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char kind = kRunByte[static_cast<unsigned char>(bytes[i])];
    if (kind == kRunSingle) {
      ++i;
    } else if (kind == kRunLead && i + 1 < bytes.size() &&
               static_cast<unsigned char>(bytes[i + 1]) >= 0x20) {
      i += 2;  // a control byte after a lead byte (a CR the text mode drops) ends the run
    } else if (kind == kRunLineFeed) {
      out.Write(bytes.substr(start, i - start));
      out.Write(kLineEnd);
      start = ++i;
    } else {
      break;
    }
  }
  if (i == 0) return false;
  out.Write(bytes.substr(start, i - start));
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
        out.Write(kLineEnd);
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
