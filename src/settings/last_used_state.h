#pragma once
// The last-used state file "setup.ini": the main window's three texts and four check boxes, as raw
// bytes (no line-end translation): each text followed by 0x0A, then one byte per check box (0x01
// ticked, 0x00 not) for the IE, NN, horizontal and no-furigana-for-Opera boxes, in that order.
//
//   "memo.txt\nout.htm\n\n\x01\x00\x01\x00"  ->  texts "memo.txt", "out.htm", "";
//                                                IE and horizontal ticked
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zelvane {

struct LastUsedState {
  // Edit1, Edit2, Edit3 (Shift-JIS); nullopt for a line the file did not hold, which leaves its
  // edit box as it was.
  std::array<std::optional<std::string>, 3> texts;
  // CheckBox1 (IE), CheckBox2 (NN), CheckBox3 (horizontal), CheckBox4 (Opera); a flag byte the
  // file did not hold reads as unticked.
  std::array<bool, 4> flags{};
};

// Each line is read as at most 255 bytes up to and including its line feed, and its last byte is
// dropped (a line of 255 bytes or more is therefore read in pieces, each losing its last byte,
// and a last line without line feed loses its last character). nullopt when the file cannot be
// opened.
std::optional<LastUsedState> ReadLastUsedState(std::string_view sjisPath);
// The same from bytes in memory.
LastUsedState ParseLastUsedState(std::string_view bytes);

// Creates or replaces the file; false when it cannot be written (the caller stays silent).
bool WriteLastUsedState(std::string_view sjisPath, const std::array<std::string, 3>& texts,
                        const std::array<bool, 4>& flags);

}  // namespace zelvane
