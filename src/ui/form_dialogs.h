#pragma once
// The common dialogs the windows run, behind small interfaces that tests replace: message boxes
// (caption "MsgBox", an OK button) through MessageSink, and the open, save and colour dialogs
// through FileDialogs.
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

#include "platform/messages.h"
#include "ui/palette.h"

class QWidget;

namespace zelvane {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // filter: "description|patterns|..." in Shift-JIS; filterIndex counts from 1. Each returns the
  // full path of the chosen file, or nullopt when the user cancels.
  virtual std::optional<QString> OpenFile(QWidget* owner, std::string_view sjisFilter,
                                          int filterIndex) = 0;
  // Does not ask before an existing file is replaced.
  virtual std::optional<QString> SaveFile(QWidget* owner, std::string_view sjisFilter,
                                          int filterIndex) = 0;
  // The colour the user confirms, or nullopt.
  virtual std::optional<RgbColor> ChooseColor(QWidget* owner) = 0;
};

// A filter "ﾃｷｽﾄ(*.txt)|*.txt|..." in Qt's form: each description without the patterns it names in
// parentheses, then the patterns that apply, separated by blanks: "ﾃｷｽﾄ (*.txt)";
// "HTML(*.htm,*.html)|*.htm;*.html" -> "HTML (*.htm *.html)".
QStringList QtNameFilters(std::string_view sjisFilter);

class QtFileDialogs final : public FileDialogs {
 public:
  std::optional<QString> OpenFile(QWidget* owner, std::string_view sjisFilter,
                                  int filterIndex) override;
  std::optional<QString> SaveFile(QWidget* owner, std::string_view sjisFilter,
                                  int filterIndex) override;
  // Starts from the colour chosen last.
  std::optional<RgbColor> ChooseColor(QWidget* owner) override;

 private:
  RgbColor last_color_{255, 255, 255};
};

// A modal box over the active window, caption "MsgBox", the text as plain text, an OK button; a
// failure that knows why it happened says so below its text.
class QtMessageBoxes final : public MessageSink {
 public:
  void ShowMessage(std::string_view text, MessageKind kind) override;
  void ShowFailure(std::string_view text, const Failure& failure) override;
};

}  // namespace zelvane
