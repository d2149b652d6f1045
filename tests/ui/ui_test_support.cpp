/*
 * Helpers for the window tests that work outside the windows themselves. ScopedWorkingDirectory
 * switches the process folder and restores it on destruction. TypeText feeds a string to a widget,
 * and ComposerGrids runs the standard composer with a sink that keeps a raw copy of each finished
 * page grid. GridCellOf and CellHoldsCharacter then read cells from those copies. HasInk checks
 * rendered images, and ShownTexts turns recorded messages into UTF-8 strings.
 */
#include "ui/ui_test_support.h"

#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QInputMethodEvent>
#include <QRect>
#include <QTest>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "core/page_sink.h"
#include "test_support.h"
#include "classic/vertical/composer.h"

namespace zelvane::testing {

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& folder) {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) throw std::runtime_error("getcwd failed");
  previous_ = buffer;
  // The previous folder is saved before entering the new one; if entering fails, the constructor
  // throws, so no destructor runs.
  if (::chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  // A destructor cannot report failure by throwing, so the process stops if the saved folder
  // cannot be re-entered.
  if (::chdir(previous_.c_str()) != 0) std::abort();
}

void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    // A high surrogate followed by another unit is taken as one two-unit character; a trailing
    // lone surrogate is sent by itself.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    i += length;
    // Only printable ASCII (0x20 to 0x7E) goes as a key click; control characters and everything
    // beyond ASCII are committed through an input method event.
    if (character[0].unicode() >= 0x20 && character[0].unicode() < 0x7F) {
      QTest::keyClick(widget, character[0].toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(character);
      QApplication::sendEvent(widget, &commit);
    }
  }
}

namespace {

class GridCopies final : public StandardPageSink {
 public:
  explicit GridCopies(std::vector<std::string>& grids) : grids_(grids) {}
  WriterResult PageDone(const PageGrid& grid, int, int) override {
    // Each page is stored as one string holding the whole rows array byte for byte.
    grids_.emplace_back(&grid.rows[0][0], sizeof grid.rows);
    return kWriterSuccess;
  }
  WriterResult TextDone(int) override { return kWriterSuccess; }

 private:
  std::vector<std::string>& grids_;
};

}  // namespace

std::vector<std::string> ComposerGrids(const TFormatSettings& settings, std::string_view text) {
  std::vector<std::string> grids;
  const auto job = EmptyJob();
  GridCopies sink(grids);
  InputStream input;
  input.OpenMemory(text, StreamMode::kText);
  OutputStream out;
  out.OpenMemory(StreamMode::kText);
  // The composed output stays in memory and is discarded; the result comes only from the sink's
  // copies.
  ComposeStandardStream(settings, *job, input, out, "x.htm", &sink);
  out.Close();
  return grids;
}

std::string_view GridCellOf(const TFormatSettings& settings, const std::string& grid, int column,
                            int row) {
  // Columns count from the right, so with LinesPerPage 30, column 0 at row 2 starts at 2 *
  // kGridRowBytes + 29 * kCellBytes.
  return std::string_view(grid).substr(
      static_cast<std::size_t>(row * kGridRowBytes +
                               (settings.LinesPerPage - 1 - column) * kCellBytes),
      kCellBytes);
}

bool CellHoldsCharacter(std::string_view cell) {
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == ' ') continue;
    // The full-width space spans two bytes, so its second byte is skipped as well.
    if (cell.substr(i, 2) == kFullWidthSpace) {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

bool HasInk(const QImage& image, const QRect& rect, const QColor& background) {
  // Clipping keeps pixelColor inside the image; a rect wholly outside it finds no ink.
  const QRect inside = rect.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      const int difference = std::abs(pixel.red() - background.red()) +
                             std::abs(pixel.green() - background.green()) +
                             std::abs(pixel.blue() - background.blue());
      // The channel differences are summed and alpha is ignored, so a pixel off by 21 in each
      // channel (63) counts as ink.
      if (difference > 60) return true;
    }
  }
  return false;
}

namespace {

std::vector<std::string> TextsOf(const std::vector<RecordingMessages::Entry>& entries) {
  std::vector<std::string> texts;
  for (const auto& entry : entries) texts.push_back(Utf8(entry.text));
  return texts;
}

}  // namespace

std::vector<std::string> ShownTexts(const RecordingMessages& messages) {
  return TextsOf(messages.entries);
}

std::vector<std::string> ShownTexts(const RecordingBoxes& messages) {
  return TextsOf(messages.entries);
}

}  // namespace zelvane::testing
