#pragma once
// Stand-ins for the dialogs and helpers shared by the window tests.
#include <QObject>
#include <QString>

class QWidget;

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_settings.h"
#include "platform/messages.h"
#include "ui/form_dialogs.h"

class QColor;
class QImage;
class QRect;

namespace zelvane::testing {

// File and colour dialogs that answer from queues (an empty queue cancels) and record each call.
class FakeDialogs final : public FileDialogs {
 public:
  struct Call {
    bool save;
    std::string filter;  // Shift-JIS, as the window passed it
    int filterIndex;
    QString startFolder;
  };
  std::optional<QString> OpenFile(QWidget*, std::string_view filter, int filterIndex,
                                  const QString& startFolder) override {
    calls.push_back({false, std::string(filter), filterIndex, startFolder});
    return Next(opened);
  }
  std::optional<QString> SaveFile(QWidget*, std::string_view filter, int filterIndex,
                                  const QString& startFolder) override {
    calls.push_back({true, std::string(filter), filterIndex, startFolder});
    return Next(saved);
  }
  std::optional<RgbColor> ChooseColor(QWidget*) override {
    if (colors.empty()) return std::nullopt;
    const auto color = colors.front();
    colors.pop_front();
    return color;
  }

  std::deque<std::optional<QString>> opened;
  std::deque<std::optional<QString>> saved;
  std::deque<std::optional<RgbColor>> colors;
  std::vector<Call> calls;

 private:
  static std::optional<QString> Next(std::deque<std::optional<QString>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto next = queue.front();
    queue.pop_front();
    return next;
  }
};

// The main window's boxes as RecordingMessages records them; a box of written files is recorded
// as a completion, with its files and page beside it.
class RecordingBoxes final : public MessageBoxes {
 public:
  void ShowMessage(std::string_view text, MessageKind kind) override {
    entries.push_back({std::string(text), kind, {}});
  }
  void ShowFailure(std::string_view text, const Failure& failure) override {
    entries.push_back({std::string(text), MessageKind::kFailure, failure});
  }
  void ShowWritten(std::string_view text, const std::vector<std::string>& files,
                   std::string_view page) override {
    entries.push_back({std::string(text), MessageKind::kCompletion, {}});
    written.push_back({entries.size() - 1, files, std::string(page)});
  }

  struct Written {
    std::size_t entry;  // in entries
    std::vector<std::string> files;
    std::string page;
  };
  std::vector<RecordingMessages::Entry> entries;
  std::vector<Written> written;
};

// Makes a folder the working directory for the lifetime of the object.
class ScopedWorkingDirectory {
 public:
  explicit ScopedWorkingDirectory(const std::string& folder);
  ~ScopedWorkingDirectory();
  ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
  ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

 private:
  std::string previous_;
};

// The recorded messages as UTF-8, for readable comparisons.
std::vector<std::string> ShownTexts(const RecordingMessages& messages);
std::vector<std::string> ShownTexts(const RecordingBoxes& messages);

// Types text into a widget as a user does: ASCII by key presses, everything else one character at
// a time as an input method commits it.
void TypeText(QWidget* widget, const QString& text);

// A window's control by its design name ("Button1"), for the controls that edit no setting; stops
// the tests when the window has none of that class.
template <typename Widget>
Widget* Named(const QObject& window, const char* design) {
  Widget* found = window.findChild<Widget*>(QLatin1String(design));
  if (found == nullptr) qFatal("no %s named %s", Widget::staticMetaObject.className(), design);
  return found;
}

// The grid of every page the standard composer completes for text under settings, copied by a
// page sink of the test's own (3782 bytes each, rows of cells, columns right to left).
std::vector<std::string> ComposerGrids(const TFormatSettings& settings, std::string_view text);
// The four bytes of the cell in column (0 the right-most) and row of such a grid.
std::string_view GridCellOf(const TFormatSettings& settings, const std::string& grid, int column,
                            int row);
// Whether the composer put a character in a cell: any byte but the blanks " " and "　".
bool CellHoldsCharacter(std::string_view cell);
// Whether a pixel in rect of image differs from background.
bool HasInk(const QImage& image, const QRect& rect, const QColor& background);

// A UTF-8 literal as screen text.
inline QString Screen(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace zelvane::testing
