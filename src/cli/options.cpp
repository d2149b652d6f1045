#include "cli/options.h"

#include <array>
#include <utility>

namespace zelvane {
namespace {

constexpr std::array<std::pair<std::string_view, EncodingChoice>, 4> kEncodings = {{
    {"auto", EncodingChoice::kAuto},
    {"shift-jis", EncodingChoice::kShiftJis},
    {"utf-8", EncodingChoice::kUtf8},
    {"utf-16", EncodingChoice::kUtf16},
}};

constexpr std::array<std::pair<std::string_view, NotationChoice>, 3> kNotations = {{
    {"auto", NotationChoice::kAuto},
    {"zelvane", NotationChoice::kZelvane},
    {"aozora", NotationChoice::kAozora},
}};

template <typename Value, std::size_t N>
std::optional<Value> Find(const std::array<std::pair<std::string_view, Value>, N>& table,
                          std::string_view name) {
  for (const auto& [known, value] : table) {
    if (known == name) return value;
  }
  return std::nullopt;
}

template <typename Value, std::size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, Value>, N>& table,
                        Value value) {
  for (const auto& [name, known] : table) {
    if (known == value) return name;
  }
  return {};
}

}  // namespace

std::optional<EncodingChoice> ParseEncodingChoice(std::string_view name) {
  return Find(kEncodings, name);
}

std::optional<NotationChoice> ParseNotationChoice(std::string_view name) {
  return Find(kNotations, name);
}

std::string_view EncodingChoiceName(EncodingChoice encoding) {
  return NameOf(kEncodings, encoding);
}

std::string_view NotationChoiceName(NotationChoice notation) {
  return NameOf(kNotations, notation);
}

}  // namespace zelvane
