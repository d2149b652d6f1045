#pragma once
// Helpers shared by the tests: Shift-JIS literals from UTF-8 source, temporary folders, files,
// the cells of the page grid, composing a text in memory and golden files.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "classic/vertical/page_grid.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/fixed_text.h"
#include "platform/streams.h"

namespace zelvane::testing {

// The Shift-JIS bytes of a UTF-8 text (for readable test tables; production code keeps bytes).
std::string Sjis(std::string_view utf8);
// The UTF-8 text of Shift-JIS bytes, for failure messages.
std::string Utf8(std::string_view sjis);

// Puts the Shift-JIS form of utf8 into a settings or job field; throws when it does not fit.
template <std::size_t N>
void SetText(FixedText<N>& field, std::string_view utf8) {
  if (!field.Assign(Sjis(utf8))) throw std::runtime_error("test text does not fit its field");
}

// piece, times over: Repeat("ab", 3) == "ababab".
std::string Repeat(std::string_view piece, int times);

// A CR LF before every line feed, as a text-mode stream writes text.
std::string WithCrLf(std::string_view text);

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  // Full path with a trailing "/" (ASCII, so it is the same in UTF-8 and Shift-JIS).
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + std::string(name); }

 private:
  std::string path_;
};

void WriteFileBytes(const std::string& utf8Path, std::string_view bytes);
std::string ReadFileBytes(const std::string& utf8Path);
bool PathExists(const std::string& utf8Path);

// A conversion record with every byte zero, as at start-up (on the heap: it is large).
inline std::unique_ptr<TConversionJob> EmptyJob() { return std::make_unique<TConversionJob>(); }

// The default settings with a page of linesPerPage columns of charsPerLine characters.
TFormatSettings PageSettings(int linesPerPage, int charsPerLine, int noRubyPlain = 0);

// What write(out) writes to a raw memory stream.
template <typename Write>
std::string CaptureOutput(Write write) {
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  write(out);
  out.Close();
  return out.Captured();
}

// ---- Cells of the page grid: four bytes, columns counted from the right --------------------

// A blank cell, " 　 ", and the full-width space that stands around every row of a page.
inline const std::string kBlankCell = " \x81\x40 ";
inline const std::string kFullWidthSpace = "\x81\x40";

// Centred cells of full-width characters: Cells("漢字") == " 漢  字 ".
std::string Cells(std::string_view utf8);
// A cell of one or two single-byte characters: Pair("a") == " a  ".
std::string Pair(std::string_view bytes);

// Writes a four-byte cell into grid at row, column (0 = rightmost), or reads one.
void PutGridCell(const TFormatSettings& settings, PageGrid& grid, int row, int column,
                 std::string_view cell);
std::string GridCell(const TFormatSettings& settings, const PageGrid& grid, int row, int column);

// Column of page rows of cells (0 = rightmost) read top to bottom, blank cells at its end left
// out: the rows {" あ  い ", " う  え "} give column 0 " い  え ".
std::string ColumnCells(const std::vector<std::string>& rows, int column);

// ---- Composing a text in memory ------------------------------------------------------------
// window and mode are the input stream's (see InputStream::OpenMemory): a window of 1 delivers
// every byte on its own.

struct StandardComposed {
  std::string output;  // a raw stream: line feeds as they are
  WriterResult result = kWriterSuccess;
  int pageCount = 0;
};
// The standard file of input for a fresh job.
StandardComposed ComposeStandardText(const TFormatSettings& settings, std::string_view input,
                                     std::size_t window = kWholeMemory,
                                     StreamMode mode = StreamMode::kText);

struct BrowserComposed {
  std::string ie, nn;  // raw streams; a file that is not wanted stays empty
  WriterResult result = kWriterSuccess;
};
// The IE and NN files of input for a fresh job.
BrowserComposed ComposeBrowserText(const TFormatSettings& settings, std::string_view input,
                                   int wantIE = 1, int wantNN = 1,
                                   std::size_t window = kWholeMemory,
                                   StreamMode mode = StreamMode::kText);

// ---- Fixtures and golden files -------------------------------------------------------------

// A valid PNG image of one grey pixel (70 bytes), made here: the tests of illustrations need
// real image bytes and no file from elsewhere.
std::string TinyPng();

// Source tree path of a test fixture: FixturePath("golden/a.txt").
std::string FixturePath(std::string_view relative);

// Copies the .txt files of fromFolder (a fixture folder) into folder.
void CopyTextFiles(const std::string& fromFolder, const TempFolder& folder);

// Where actual first differs from expected, with the bytes around it, for a failure message;
// empty when they are equal.
std::string DescribeDifference(std::string_view expected, std::string_view actual);
// Bytes readable in a failure message: Shift-JIS as UTF-8, control bytes escaped.
std::string Printable(std::string_view bytes);

// The three helpers below report through googletest and live in golden/golden_support.cpp, which
// only the googletest binary builds.

// Converts folder/input.txt into folder/novel.htm, titled with the Shift-JIS form of utf8Title,
// with the flags of request (its names are ignored), after PrepareJob against folder. A failed
// preparation and any message other than a completion fail the test. Returns RunConversion's
// result (-1 when the preparation failed).
int ConvertInFolder(const TFormatSettings& settings, TConversionJob& job, const TempFolder& folder,
                    std::string_view utf8Title, const ConversionRequest& request);

// Compares actual byte for byte with the file at relativePath under tests/golden/. A missing file
// fails the test; with ZELVANE_WRITE_GOLDEN=1 in the environment it is written instead (and the
// test skipped: it must be read against the design before it is committed). A file that differs
// is never written; the failure names the first differing byte offset with the bytes around it.
//   ExpectMatchesGolden(ReadFileBytes(folder / "novel.htm"), "plain/expected.htm");
void ExpectMatchesGolden(std::string_view actual, std::string_view relativePath);
// The same for a file at any path.
void ExpectMatchesExpectedFile(std::string_view actual, const std::string& expectedPath);

}  // namespace zelvane::testing
