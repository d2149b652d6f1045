#pragma once
// Reading the characters of a text in one of the encodings people save Japanese texts in, block
// by block, with the bytes each character came from. Bytes that are no character of the encoding
// are handed on as one bad unit each (the longest start of a character they hold), never dropped.
// Every encoding comes as runs of characters in UTF-8 where it can: a call for each character
// would cost more than the rest of an import. Shift-JIS is code page 932 as iconv reads it.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelvane {

enum class TextEncoding : std::uint8_t {
  kShiftJis,  // code page 932
  kUtf8,
  kUtf16LittleEndian,
  kUtf16BigEndian,
};

class DecodedTextSink {
 public:
  virtual ~DecodedTextSink() = default;
  // One character and the bytes it was read from.
  virtual void Character(char32_t codePoint, std::string_view bytes) = 0;
  // count characters (at least one) as valid UTF-8, none of them CR or LF. Unless a sink takes
  // them at once, each comes to Character, with its UTF-8 as its bytes.
  virtual void Characters(std::string_view utf8, std::size_t count);
  // count characters (at least one) of Shift-JIS, none of them CR or LF, as sjis and as valid
  // UTF-8. Unless a sink takes them at once, each comes to Character with its Shift-JIS bytes.
  virtual void ShiftJisCharacters(std::string_view utf8, std::size_t count, std::string_view sjis);
  // Bytes that are no character: E3 81 41 in UTF-8 gives BadBytes(E3 81), then Character('A').
  virtual void BadBytes(std::string_view bytes) = 0;
};

// A byte-order mark at the start is not the decoder's business: the caller skips it.
//   TextDecoder decoder(TextEncoding::kUtf8);
//   decoder.Feed("\xE3\x81", sink);   // nothing yet: the character is cut
//   decoder.Feed("\x82", sink);       // Character(U+3042 あ, E3 81 82)
//   decoder.Finish(sink);
class TextDecoder {
 public:
  explicit TextDecoder(TextEncoding encoding);

  // The next bytes of the text. A character cut by the end of block waits for the next one.
  void Feed(std::string_view block, DecodedTextSink& sink);
  // The text ended: a character still cut is bad bytes.
  void Finish(DecodedTextSink& sink);

 private:
  // Decodes from the start of bytes; returns how many bytes it used. With more == true a
  // character cut by the end is left unread, else it is bad bytes.
  std::size_t Decode(std::string_view bytes, bool more, DecodedTextSink& sink);
  std::size_t DecodeUtf8(std::string_view bytes, bool more, DecodedTextSink& sink);
  std::size_t DecodeUtf16(std::string_view bytes, bool more, DecodedTextSink& sink);
  std::size_t DecodeShiftJis(std::string_view bytes, bool more, DecodedTextSink& sink);

  TextEncoding encoding_;
  std::string run_;    // UTF-16 and Shift-JIS: room for a block's characters as UTF-8
  std::string carry_;  // the start of a character cut by the end of the last block
};

}  // namespace zelvane
