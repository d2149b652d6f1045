#pragma once
// The main window (TForm1): the input and output names, the browser title, the four check boxes of
// the extra files, and the convert, settings and exit buttons. It owns the settings record and the
// conversion job for the whole run and remembers its texts and boxes in "setup.ini" in the
// working directory of the start. Only the exit button saves; closing by the frame saves nothing.
#include <QWidget>

#include <memory>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/messages.h"
#include "ui/form_controls.h"
#include "ui/form_dialogs.h"

class QCheckBox;
class QPushButton;

namespace zelvane {

class TForm2;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // Fixes ToolFolder and SetupIniPath against the working directory, then LoadLastUsedState.
  TForm1(MessageSink& messages, FileDialogs& dialogs);
  ~TForm1() override;

  void LoadLastUsedState(std::string_view sjisPath);
  void SaveLastUsedState(std::string_view sjisPath);

  void Button1Click();  // "変換(&C)"
  void Button2Click();  // "書式設定(&S)"
  void Button3Click();  // browse for the input file
  void Button4Click();  // browse for the output file
  void Button5Click();  // "終了(&E)"

  // The records of the run.
  TFormatSettings FormatSettings{};
  std::unique_ptr<TConversionJob> ConversionJob;
  // The format settings dialog, created right after this window (CreateForms).
  TForm2* Form2 = nullptr;

  // The controls, in tab order.
  SjisEdit* Edit1;
  QPushButton* Button3;
  SjisEdit* Edit2;
  QPushButton* Button4;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox4;
  SjisEdit* Edit3;
  QCheckBox* CheckBox3;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button5;

 private:
  // Makes the folder of a typed name the working directory (a failure is ignored), runs the
  // dialog and puts the picked full path into the edit.
  void Browse(SjisEdit* edit, bool save);

  MessageSink& messages_;
  FileDialogs& dialogs_;
};

// Start-up: the main window (its paths and last-used state), then the format settings dialog,
// which fills the main window's settings record from the default settings file.
std::unique_ptr<TForm1> CreateForms(MessageSink& messages, FileDialogs& dialogs);

// The folder part of a typed name, cut at its last separator ("\" outside double-byte characters,
// or "/"); nullopt when it has none. "texts/memo.txt" -> "texts"; "/memo.txt" -> "/".
std::optional<std::string> FolderOfTypedName(std::string_view sjisName);

}  // namespace zelvane
