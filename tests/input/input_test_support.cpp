#include "input_test_support.h"

#include <stdexcept>

#include "platform/encoding.h"
#include "platform/transcoder.h"

namespace zelvane::testing {

std::string StructureName(const Structure& s) {
  static constexpr const char* kDots[] = {"sesame",          "white-sesame",   "circle",
                                          "white-circle",    "triangle",       "white-triangle",
                                          "double-circle",   "bullseye",       "cross"};
  static constexpr const char* kLines[] = {"solid", "double", "chain", "dashed", "wavy"};
  const std::string side = s.leftSide ? "left-" : "";
  const std::string block = s.block ? "block-" : "";
  switch (s.kind) {
    case StructureKind::kEmphasisDots:
      return side + "dots:" + kDots[static_cast<int>(s.dots)];
    case StructureKind::kSideLine:
      return side + "line:" + kLines[static_cast<int>(s.line)];
    case StructureKind::kBold:
      return "bold";
    case StructureKind::kItalic:
      return "italic";
    case StructureKind::kHeading: {
      static constexpr const char* kForms[] = {"", "-run-in", "-window"};
      return "h" + std::to_string(s.headingLevel) + kForms[static_cast<int>(s.headingForm)];
    }
    case StructureKind::kUpright:
      return "upright";
    case StructureKind::kIndent:
      return std::string(s.block ? "block-" : "") + "indent" + std::to_string(s.indent) + "/" +
             std::to_string(s.wrapIndent);
    case StructureKind::kKaeriten: return "kaeriten";
    case StructureKind::kOkurigana: return "okurigana";
    case StructureKind::kAlignEnd: return block + "foot" + std::to_string(s.cells);
    case StructureKind::kLineLength: return block + "length" + std::to_string(s.cells);
    case StructureKind::kCentredPage: return block + "centred";
    case StructureKind::kFontSize:
      return block + "size" + (s.step > 0 ? "+" : "") + std::to_string(s.step);
    case StructureKind::kSuperscript: return "sup";
    case StructureKind::kSubscript: return "sub";
    case StructureKind::kSmallRight: return "small-right";
    case StructureKind::kSmallLeft: return "small-left";
    case StructureKind::kBox: return block + "box";
    case StructureKind::kHorizontal: return block + "horizontal";
    case StructureKind::kWarichu: return "warichu";
    case StructureKind::kNoteBreak: return "br";
    case StructureKind::kCaption: return block + "caption";
  }
  return "?";
}

void EventRecorder::PageBreak(PageBreakKind kind) {
  static constexpr const char* kNames[] = {"<page>", "<recto>", "<spread>", "<column>"};
  events += kNames[static_cast<int>(kind)];
}

Imported ImportBytes(std::string_view bytes, const ImportOptions& options) {
  Imported imported;
  InputStream in;
  in.OpenMemory(bytes, StreamMode::kRaw);
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  EventRecorder recorder;
  imported.result = ImportText(in, out, options, &recorder);
  out.Close();
  imported.sjis = out.Captured();
  imported.events = recorder.events;
  imported.badNesting = recorder.badNesting || !recorder.open.empty();
  return imported;
}

bool IsValidShiftJis(std::string_view bytes) { return SjisToUtf8(bytes).has_value(); }

std::string Utf16(std::string_view utf8, bool littleEndian, bool withMark) {
  Transcoder toUtf16("UTF-8", littleEndian ? "UTF-16LE" : "UTF-16BE");
  std::string out(utf8.size() * 4 + 4, '\0');
  const TranscodeStep step = toUtf16.Convert(utf8, out.data(), out.size());
  if (step.stop != TranscodeStop::kDone) throw std::runtime_error("test text is not UTF-8");
  out.resize(step.written);
  if (withMark) out.insert(0, littleEndian ? "\xFF\xFE" : "\xFE\xFF");
  return out;
}

}  // namespace zelvane::testing
