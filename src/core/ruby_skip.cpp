#include "core/ruby_skip.h"

#include "platform/shift_jis_bytes.h"

namespace zelvane {

SkipRubyOutcome SkipRubyText(InputStream& input, int baseCells) {
  const std::uint64_t colon = input.OffsetOfLastRead();
  int count = 0;
  for (;;) {
    const int c = input.Read();
    if (c == kEndOfInput) return kRubySkipEndOfInput;
    if (c == ')') return kRubySkipped;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) continue;
    if (IsSingleByteCharacter(byte)) {
      const int partner = input.Read();
      if (partner == kEndOfInput) return kRubySkipEndOfInput;
      if (!IsSingleByteCharacter(static_cast<unsigned char>(partner)) || partner == ')') {
        input.PushBack(partner);
      }
      ++count;
    } else if (IsShiftJisLeadByte(byte)) {
      if (input.Read() == kEndOfInput) return kRubySkipEndOfInput;
      ++count;
    }
    // 0x80 and 0xFD..0xFF take no cell here.
    if (count > 3 * baseCells) {
      input.Seek(colon);
      return kRubySkipGaveUp;
    }
  }
}

}  // namespace zelvane
