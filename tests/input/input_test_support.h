#pragma once
// What the input tests share: a sink that writes down the events it hears, importing bytes in
// memory, and texts in the other encodings.
#include <string>
#include <string_view>
#include <vector>

#include "input/import.h"
#include "input/text_events.h"

namespace zelvane::testing {

std::string StructureName(const Structure& structure);

// Writes down what it hears as one readable string: text as it is, R{base/reading} (and
// R{base/right/left:reading} for furigana on the left), I{file/WxH/caption/text} for an image,
// L{text/target} for a link,
// G{character/description}, ⏎ for a line end, <page>, <recto>, <spread>, <column>, and
// <name> … </name> around structure.
class EventRecorder final : public TextEventSink {
 public:
  void Text(std::string_view utf8, SourcePosition at) override {
    events += utf8;
    positions.push_back(at);
  }
  void Gaiji(std::string_view utf8, std::string_view description, SourcePosition at) override {
    events += "G{" + std::string(utf8) + "/" + std::string(description) + "}";
    positions.push_back(at);
  }
  void Ruby(std::string_view base, std::string_view reading, SourcePosition at) override {
    events += "R{" + std::string(base) + "/" + std::string(reading) + "}";
    positions.push_back(at);
  }
  void LeftRuby(std::string_view base, std::string_view right, std::string_view left,
                SourcePosition at) override {
    events += "R{" + std::string(base) + "/" + std::string(right) + "/left:" + std::string(left) +
              "}";
    positions.push_back(at);
  }
  void Image(const ImageNote& image) override {
    events += "I{" + std::string(image.file) + "/" + std::to_string(image.width) + "x" +
              std::to_string(image.height) + "/" + std::string(image.caption) + "/" +
              std::string(image.text) + "}";
    positions.push_back(image.at);
  }
  void Link(std::string_view text, std::string_view target, SourcePosition at) override {
    events += "L{" + std::string(text) + "/" + std::string(target) + "}";
    positions.push_back(at);
  }
  void LineEnd() override { events += "⏎"; }
  void PageBreak(PageBreakKind kind) override;
  void Open(const Structure& structure) override {
    events += "<" + StructureName(structure) + ">";
    open.push_back(structure);
  }
  // A Close must end the innermost open structure.
  void Close(const Structure& structure) override {
    if (open.empty() || !(open.back() == structure)) badNesting = true;
    if (!open.empty()) open.pop_back();
    events += "</" + StructureName(structure) + ">";
  }

  std::string events;
  std::vector<SourcePosition> positions;  // of each Text, Gaiji and Ruby
  std::vector<Structure> open;
  bool badNesting = false;
};

struct Imported {
  std::string sjis;    // what ImportText wrote (a raw stream: line feeds as they are)
  ImportResult result;
  std::string events;  // what the structure sink heard
  bool badNesting = false;
};
// Imports bytes held in memory, with an EventRecorder as structure sink.
Imported ImportBytes(std::string_view bytes, const ImportOptions& options = {});

// True when every byte belongs to a character code page 932 holds.
bool IsValidShiftJis(std::string_view bytes);

// The UTF-16 form of a UTF-8 text, with or without its byte-order mark.
std::string Utf16(std::string_view utf8, bool littleEndian, bool withMark);

// "line:column: message" for each kept warning, then "and N more" (ImportWarnings::Summary).
inline std::string Warnings(const Imported& imported) { return imported.result.warnings.Summary(); }

}  // namespace zelvane::testing
