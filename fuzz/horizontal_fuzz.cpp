// Runs the horizontal writer over arbitrary text with settings taken from the first bytes, and
// checks what the escaped text may contain outside double-byte characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/shift_jis_bytes.h"
#include "classic/document/escaped_text.h"
#include "classic/horizontal/horizontal_writer.h"

namespace {

using namespace zelvane;

constexpr std::size_t kSettingBytes = 6;

void Require(bool condition) {
  if (!condition) std::abort();
}

// substr clips at the end of text, so a piece that runs past the end compares unequal.
bool StartsWith(std::string_view text, std::size_t at, std::string_view piece) {
  return text.substr(at, piece.size()) == piece;
}

// Outside the pairs a lead byte starts, the text may hold only the writer's own mark-up and
// entities, never a raw '>', '"' or control byte, no byte that is no character, and, with ruby
// handling on, no "(".
void CheckEscapedText(std::string_view text, bool rubyHandling) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsShiftJisLeadByte(c)) {
      // The trailing byte is not checked. A lead byte at the very end pushes i past the size,
      // which ends the loop.
      i += 2;
    } else if (c == '<') {
      if (StartsWith(text, i, "<BR>\n")) {
        i += 5;
      } else {
        // Any other tag, and a line feed that is not part of a break, ends the run.
        Require(StartsWith(text, i, "<br>"));
        i += 4;
        if (i < text.size() && text[i] == '\n') ++i;  // after the eighth break of a form feed
      }
    } else if (c == '&') {
      // These entities differ in their second byte, so at most one can match. A bare '&' leaves
      // length at zero and aborts.
      const std::string_view entities[] = {"&lt;", "&gt;", "&amp;", "&quot;"};
      std::size_t length = 0;
      for (const std::string_view entity : entities) {
        if (StartsWith(text, i, entity)) length = entity.size();
      }
      Require(length != 0);
      i += length;
    } else {
      Require(c >= 0x20 && c != '>' && c != '"' && c != 0x80 && c < 0xFD);
      Require(!rubyHandling || c != '(');
      ++i;
    }
  }
}

// Byte 0 holds the flags, bytes 1 to 3 the sizes and the rule, byte 4 the links and byte 5 the
// alignments. For example, bytes[1] = 30 gives FontSizePx 5 + 30 % 21 = 14, so the size always
// lies in 5 to 25.
TFormatSettings SettingsFrom(const std::uint8_t* bytes) {
  TFormatSettings settings = DefaultFormatSettings();
  const std::uint8_t flags = bytes[0];
  settings.NoRubyPlain = flags & 1;
  settings.BodyFont = (flags >> 1) & 1;
  settings.FontSizeMode = (flags >> 2) & 1;
  settings.LinkBreak = (flags >> 3) & 1;
  if (flags & 0x10) settings.MainTitle.Text.Assign("Main");
  if (flags & 0x20) settings.SubTitle2.Text.Assign("Sub");
  if (flags & 0x40) settings.TopLinkText.Assign("Top");
  if (flags & 0x80) settings.NextLinkText.Assign("Next");
  settings.FontSizePx = 5 + bytes[1] % 21;
  settings.FontSizeNoCss = 1 + bytes[2] % 6;
  settings.RuleLength = 5 * (bytes[3] % 21);
  // bytes[3] >> 5 is 0 to 7, so after % 3 the values 0 and 1 each come from three inputs and 2
  // from two.
  settings.RuleAlign = (bytes[3] >> 5) % 3;
  const std::uint8_t links = bytes[4];
  if (links & 1) {
    settings.Link1.Text.Assign("One");
    // The link targets vary between an absolute path and a URL, and between a drive path and a
    // relative name.
    settings.Link1Target.Assign((links & 2) ? "/out/one.htm" : "http://one.jp/");
  }
  if (links & 4) {
    settings.Link2.Text.Assign("Two");
    settings.Link2Target.Assign((links & 8) ? "C:/out/two.htm" : "two.htm");
  }
  settings.Link1Place = (links >> 4) % 3;
  settings.Link2Place = (links >> 6) % 3;
  settings.Link1.Align = bytes[5] % 3;
  settings.Link2.Align = (bytes[5] >> 2) % 3;
  settings.MainTitle.Align = (bytes[5] >> 4) % 3;
  if (bytes[5] & 0x40) settings.BackgroundImage.Assign("/out/img/bg.gif");
  if (bytes[5] & 0x80) settings.MainTitle.Bold = 1;
  return settings;
}

}  // namespace

// Inputs shorter than the six setting bytes are skipped. The whole document must be written and
// end whole, and the escaped text is then checked on its own, with ruby handling on and off.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingBytes) return 0;
  const TFormatSettings settings = SettingsFrom(data);
  const std::string_view text(reinterpret_cast<const char*>(data) + kSettingBytes,
                              size - kSettingBytes);
  auto job = std::make_unique<TConversionJob>();
  job->OutputPath.Assign("/out/novel.htm");

  {
    InputStream input;
    input.OpenMemory(text, StreamMode::kText);
    OutputStream out;
    out.OpenMemory(StreamMode::kText);
    // A text-mode stream writes line feeds as CR LF, so the document must end with "</html>\r\n".
    Require(WriteHorizontalDocument(settings, *job, "/out/novely.htm", input, out) == 0);
    out.Close();
    const std::string_view end = "</html>\r\n";
    const std::string& document = out.Captured();
    Require(document.size() >= end.size() &&
            document.compare(document.size() - end.size(), end.size(), end) == 0);
  }
  // Each pass opens its own input from the same view, because reading uses the stream up.
  for (const bool rubyHandling : {true, false}) {
    InputStream input;
    input.OpenMemory(text, StreamMode::kText);
    OutputStream out;
    // Raw output keeps line feeds as "\n", which is the form CheckEscapedText accepts after a
    // break.
    out.OpenMemory(StreamMode::kRaw);
    WriteEscapedText(settings, input, out, rubyHandling);
    out.Close();
    CheckEscapedText(out.Captured(), rubyHandling);
  }
  return 0;
}
