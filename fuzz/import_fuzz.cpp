// Feeds arbitrary bytes to the importer: as found, as Shift-JIS, and as Unicode in Aozora Bunko
// notation and in a novel site's. The output is always valid Shift-JIS, the structure events
// always nest and links go only to the web or to a page of the text; an Aozora
// import never leaves a "(" the composers would drop, is never read as Aozora Bunko notation
// again, and importing it again changes nothing unless it holds a novel site's marks; a
// Shift-JIS text without notation and without "(" comes out as it went in, line ends apart.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "input/import.h"
#include "input/notation_check.h"
#include "platform/encoding.h"
#include "platform/streams.h"
#include "platform/transcoder.h"

namespace {

using namespace zelvane;

void Require(bool condition) {
  if (!condition) std::abort();
}

// Fails on a Close that does not end the innermost open structure, and on a link anywhere but to
// the web or to a page of the text.
class NestingCheck final : public TextEventSink {
 public:
  void Text(std::string_view, SourcePosition) override {}
  void Gaiji(std::string_view, std::string_view, SourcePosition) override {}
  void Ruby(std::string_view base, std::string_view, SourcePosition) override {
    Require(!base.empty());
  }
  void Link(std::string_view, std::string_view target, SourcePosition) override {
    std::string scheme(target.substr(0, 8));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Require(scheme.starts_with("http://") || scheme.starts_with("https://") ||
            target.starts_with("#page-"));
  }
  void LineEnd() override { RequireOnlyBlocksOpen(); }
  void PageBreak(PageBreakKind) override { RequireOnlyBlocksOpen(); }
  void Open(const Structure& structure) override {
    if (structure.block) RequireOnlyBlocksOpen();
    open_.push_back(structure);
  }
  void Close(const Structure& structure) override {
    Require(!open_.empty() && open_.back() == structure);
    open_.pop_back();
  }
  void Finish() { Require(open_.empty()); }

 private:
  void RequireOnlyBlocksOpen() {
    for (const Structure& structure : open_) Require(structure.block);
  }
  std::vector<Structure> open_;
};

struct Imported {
  std::string sjis;
  ImportResult result;
};

Imported Import(std::string_view bytes, const ImportOptions& options) {
  InputStream in;
  in.OpenMemory(bytes, StreamMode::kRaw);
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  NestingCheck nesting;
  Imported imported;
  imported.result = ImportText(in, out, options, &nesting);
  nesting.Finish();
  out.Close();
  imported.sjis = out.Captured();
  Require(SjisToUtf8(imported.sjis).has_value());
  Require(imported.result.warnings.kept().size() <= ImportWarnings::kKept);
  if (imported.result.detected.notation == TextNotation::kAozora) {
    InputStream written;
    written.OpenMemory(imported.sjis, StreamMode::kText);
    Require(CheckNotation(written).total() == 0);
    const Imported again = Import(imported.sjis, {EncodingChoice::kShiftJis, NotationChoice::kAuto});
    Require(again.result.detected.notation != TextNotation::kAozora);
    // A novel site's marks left as text ([newpage], 《《…》》) are that site's notation when read
    // again; any other import reads back as it was written.
    if (again.result.detected.notation == TextNotation::kZelvane) {
      Require(again.sjis == imported.sjis);
    }
  }
  return imported;
}

std::string WithLineFeeds(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      text += bytes[i];
    } else if (i + 1 == bytes.size() || bytes[i + 1] != '\n') {
      text += '\n';
    }
  }
  return text;
}

// glibc unloads an iconv conversion module when its last handle closes; these keep the modules
// the importer uses loaded from one run to the next, which makes the runs several times faster.
const Transcoder kKeepLoaded[] = {
    {"CP932", "UTF-32LE"}, {"UTF-8", "CP932"}, {"EUC-JISX0213", "UTF-32LE"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Import(bytes, {});
  const Imported asShiftJis = Import(bytes, {EncodingChoice::kShiftJis, NotationChoice::kAuto});
  if (asShiftJis.result.detected.notation == TextNotation::kZelvane &&
      bytes.find('(') == std::string_view::npos && SjisToUtf8(bytes).has_value()) {
    Require(asShiftJis.sjis == WithLineFeeds(bytes));
    Require(asShiftJis.result.warnings.total() == 0);
  }
  const EncodingChoice unicode = size % 2 == 0 ? EncodingChoice::kUtf8 : EncodingChoice::kUtf16;
  Import(bytes, {unicode, NotationChoice::kAozora});
  constexpr NotationChoice kSites[] = {NotationChoice::kKakuyomu, NotationChoice::kNarou,
                                       NotationChoice::kPixiv};
  Import(bytes, {unicode, kSites[size % 3]});
  return 0;
}
