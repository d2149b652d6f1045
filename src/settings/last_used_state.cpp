#include "settings/last_used_state.h"

#include "platform/files.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

// A line as a C library line reader with a 256-byte buffer returns it: at most 255 bytes, up to
// and including a line feed; nullopt at end of input.
std::optional<std::string> ReadLine(InputStream& input) {
  std::string line;
  while (line.size() < 255) {
    const int c = input.Read();
    if (c == kEndOfInput) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (line.empty()) return std::nullopt;
  line.pop_back();  // the line feed, or whatever byte came last
  // The edit box takes it as a C text: a NUL byte ends it.
  if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
  return line;
}

LastUsedState ReadState(InputStream& input) {
  LastUsedState state;
  for (auto& text : state.texts) text = ReadLine(input);
  for (bool& flag : state.flags) {
    const int c = input.Read();
    flag = c != kEndOfInput && c != 0;
  }
  return state;
}

}  // namespace

std::optional<LastUsedState> ReadLastUsedState(std::string_view sjisPath) {
  InputStream input;
  if (!input.Open(sjisPath, StreamMode::kRaw)) return std::nullopt;
  return ReadState(input);
}

LastUsedState ParseLastUsedState(std::string_view bytes) {
  InputStream input;
  input.OpenMemory(bytes, StreamMode::kRaw);
  return ReadState(input);
}

bool WriteLastUsedState(std::string_view sjisPath, const std::array<std::string, 3>& texts,
                        const std::array<bool, 4>& flags) {
  // Replaced whole or not at all, like the settings file: a full disk keeps the last request.
  return ReplaceFileAtomically(sjisPath, StreamMode::kRaw, [&](OutputStream& output) {
           for (const std::string& text : texts) {
             output.Write(text);
             output.WriteByte('\n');
           }
           for (const bool flag : flags) output.WriteByte(flag ? '\x01' : '\x00');
         }) == ReplaceResult::kReplaced;
}

}  // namespace zelvane
