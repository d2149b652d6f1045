#pragma once
// Characters an Aozora Bunko text writes as a note, ※［＃description、code］, because its
// encoding could not hold them. The code is a JIS X 0213 plane-row-cell (第3水準1-84-77,
// 第4水準2-93-21, or bare 1-2-22) or a code point (U+5466); iconv's EUC-JISX0213 gives the
// character of a plane-row-cell, so no table of our own is kept.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/transcoder.h"

namespace zelvane {

struct GaijiCharacter {
  std::u32string character;    // empty when the note gives no code
  std::u32string description;  // 「てへん＋劣」, or 二の字点
};

class GaijiReader {
 public:
  GaijiReader();
  // note is what stands between ［＃ and ］.
  //   Read(U"「てへん＋劣」、第3水準1-84-77") -> {U"挘", U"「てへん＋劣」"}
  //   Read(U"「口＋世」、U+5466、ページ数-行数") -> {U"呦", U"「口＋世」"}
  //   Read(U"「(月＋句)／火」、32-3")         -> {U"", U"「(月＋句)／火」"}
  GaijiCharacter Read(std::u32string_view note);
  // The same into read, whose room is kept from one note to the next.
  void Read(std::u32string_view note, GaijiCharacter& read);
  // The character at a JIS X 0213 plane (1, 2), row and cell (1..94): one code point, two for a
  // few (か゚ is 1-4-87), nothing where the standard leaves the cell empty.
  std::optional<std::u32string> JisX0213Character(int plane, int row, int cell);

 private:
  Transcoder fromJisX0213_;
  std::vector<std::u32string_view> parts_;
};

}  // namespace zelvane
