#pragma once
// The common dialogs the windows run, behind small interfaces that tests replace: message boxes
// through MessageBoxes, and the open, save and colour dialogs through FileDialogs. None of them
// changes the working directory: a name typed or given on the command line keeps meaning what
// it meant.
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"
#include "ui/palette.h"

class QAbstractButton;
class QUrl;
class QWidget;

namespace zelvane {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // filter: "description|patterns|..." in Shift-JIS; filterIndex counts from 1; startFolder:
  // where the dialog opens, empty for the working directory. Each returns the full path of the
  // chosen file, or nullopt when the user cancels.
  virtual std::optional<QString> OpenFile(QWidget* owner, std::string_view sjisFilter,
                                          int filterIndex, const QString& startFolder) = 0;
  // Does not ask before an existing file is replaced.
  virtual std::optional<QString> SaveFile(QWidget* owner, std::string_view sjisFilter,
                                          int filterIndex, const QString& startFolder) = 0;
  // The colour the user confirms, or nullopt.
  virtual std::optional<RgbColor> ChooseColor(QWidget* owner) = 0;
};

// A filter "ﾃｷｽﾄ(*.txt)|*.txt|..." in Qt's form: each description without the patterns it names in
// parentheses, then the patterns that apply, separated by blanks: "ﾃｷｽﾄ (*.txt)";
// "HTML(*.htm,*.html)|*.htm;*.html" -> "HTML (*.htm *.html)".
QStringList QtNameFilters(std::string_view sjisFilter);

class QtFileDialogs final : public FileDialogs {
 public:
  std::optional<QString> OpenFile(QWidget* owner, std::string_view sjisFilter, int filterIndex,
                                  const QString& startFolder) override;
  std::optional<QString> SaveFile(QWidget* owner, std::string_view sjisFilter, int filterIndex,
                                  const QString& startFolder) override;
  // Starts from the colour chosen last.
  std::optional<RgbColor> ChooseColor(QWidget* owner) override;

 private:
  RgbColor last_color_{255, 255, 255};
};

// The desktop program's boxes: the design's messages, and the box that ends a conversion which
// wrote files.
class MessageBoxes : public MessageSink {
 public:
  // text: the design's completion messages (Shift-JIS); written: the files and folders written
  // (Shift-JIS, as WrittenFiles names them); page: the one the box offers to open, or empty.
  virtual void ShowWritten(std::string_view text, const std::vector<std::string>& written,
                           std::string_view page) = 0;
};

// What a box shows beside the design's text.
struct BoxDetails {
  std::vector<std::string> written;  // Shift-JIS
  std::string page;                  // Shift-JIS; empty: no open button
  Failure failure;                   // kNone: nothing known beyond the text
};

// A box titled with the program's name over owner, the design's text as its main text (plain
// text). A completion has the information icon and lists the files written below its text; a
// failure of the system (a file that could not be opened, created, written or replaced) has the
// critical icon, any other failure the warning icon, and below its text the file, as a full path,
// and the reason (FailureReason). A page adds an open button beside OK, which stays the default.
//   MakeMessageBox(Sjis("標準ファイル出力終了"), kCompletion, {{"/o/a.htm"}, "/o/a.htm", {}})
//     -> information icon, informative text "書き出したファイル：\n/o/a.htm", buttons OK and 開く
std::unique_ptr<QMessageBox> MakeMessageBox(std::string_view text, MessageKind kind,
                                            const BoxDetails& details, QWidget* owner);
// The open button of a box MakeMessageBox made, or nullptr when it has none.
QAbstractButton* OpenButtonOf(const QMessageBox& box);

// Modal boxes over the active window, made by MakeMessageBox; the open button hands the page to
// OpenUrl.
class QtMessageBoxes final : public MessageBoxes {
 public:
  void ShowMessage(std::string_view text, MessageKind kind) override;
  void ShowFailure(std::string_view text, const Failure& failure) override;
  void ShowWritten(std::string_view text, const std::vector<std::string>& written,
                   std::string_view page) override;

  std::function<bool(const QUrl&)> OpenUrl;  // QDesktopServices::openUrl unless a test sets it

 private:
  void Show(std::string_view text, MessageKind kind, const BoxDetails& details);
};

}  // namespace zelvane
