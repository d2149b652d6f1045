#pragma once
// The main window (TForm1): the input and output names, the browser title, the check boxes of the
// extra files and editions, the convert, open, settings and exit buttons, and beside them the
// preview of the standard file. It owns the settings record and the conversion job for the whole
// run and remembers its texts and the design's four boxes in "setup.ini" in the working directory
// of the start, the two edition boxes in the user's QSettings file. Only the exit button saves;
// closing by the frame saves nothing. It never changes the working directory: the names in its
// boxes count from the folder the program works in, from start to end.
#include <QComboBox>
#include <QLineEdit>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "convert/conversion.h"
#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "platform/messages.h"
#include "ui/form_controls.h"
#include "ui/form_dialogs.h"

class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;

namespace zelvane {

class PagePreview;
class TForm2;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  // Fixes ToolFolder and SetupIniPath against the working directory, then LoadLastUsedState and
  // LoadEditionChoices.
  TForm1(MessageBoxes& messages, FileDialogs& dialogs);
  ~TForm1() override;

  void LoadLastUsedState(std::string_view sjisPath);
  void SaveLastUsedState(std::string_view sjisPath);
  // The two edition boxes, in the user's choices file (ChoicesFile in start_up.h):
  // ~/.config/zelvane/zelvane-gui.conf.
  void LoadEditionChoices();
  void SaveEditionChoices();

  // Puts a file the system names (a command-line argument, a dropped file) into the input box as
  // a typed name: refused with a message when Shift-JIS cannot hold it or the box cannot take its
  // length. False when refused. An input chosen so (or with the browse button) clears the
  // warnings shown and proposes its output name (ProposedOutputName), unless the output box
  // holds a name the user typed or picked for this same file, or typed while the input box was
  // empty: a name meant for the text before would have the next conversion write over its book.
  bool OpenInputFile(const QString& name);

  void Button1Click();  // "変換(&C)"
  void Button2Click();  // "書式設定(&S)": the dialog beside the preview
  void Button3Click();  // browse for the input file
  void Button4Click();  // browse for the output file
  void Button5Click();  // "終了(&E)"
  void Button6Click();  // "ブラウザで開く(&B)"

  // The input box changed, or the text in it: the line of what it holds and the preview follow.
  void InputChanged();
  // The preview composes again, after the settings changed.
  void RefreshPreview();

  // The choices of the edition boxes as the conversion takes them.
  ConversionExtras Extras() const;

  // The records of the run.
  TFormatSettings FormatSettings{};
  std::unique_ptr<TConversionJob> ConversionJob;
  // The format settings dialog, created right after this window (CreateForms).
  TForm2* Form2 = nullptr;

  // What the convert button runs and what opens a written page in the browser; tests put
  // recorders here.
  std::function<ConversionResult(const TFormatSettings&, TConversionJob&, const ConversionExtras&,
                                 MessageSink&, InputReport&)>
      Convert = ConvertWithExtras;
  std::function<bool(const QUrl&)> OpenUrl;
  // The page the open button shows (Shift-JIS), empty until a conversion wrote one.
  std::string WrittenPage;

  // The controls, in tab order.
  SjisEdit* Edit1;
  QPushButton* Button3;
  QLabel* InputKind;       // what the input box's file was found to be
  QComboBox* NotationBox;  // the notation to read it in: found by itself, or one chosen
  SjisEdit* Edit2;
  QPushButton* Button4;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox4;
  SjisEdit* Edit3;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox5;      // the modern edition
  QCheckBox* CheckBox6;      // the EPUB book
  QLineEdit* AuthorEdit;     // the author the modern edition and the book name (UTF-8)
  QListWidget* WarningList;  // the warnings of the last conversion, hidden when it had none
  QPushButton* Button1;
  QPushButton* Button6;
  QPushButton* Button2;
  QPushButton* Button5;
  PagePreview* Preview;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The constructor's steps, in the order it takes them.
  void CreateEditBoxes();
  void CreateCheckBoxes();
  void CreateWarningList();
  void CreateButtons();
  void LayOutWindow();
  void SetTabOrder();
  void TakeDropsOnTheWindow();
  void ConnectSignals();
  // The tool folder and "setup.ini" against the working directory, then the last-used state.
  void LoadStartState();
  // The names, boxes, warnings and buttons, one below the other, as wide as they need.
  QWidget* ControlColumn();

  // Runs the file dialog in the folder of the name the edit holds: the picked full path, or
  // nullopt.
  std::optional<QString> Browse(SjisEdit* edit, bool save);
  // A Shift-JIS name for the input box, chosen rather than typed.
  void ChooseInput(const std::string& sjisName);
  void OutputNamedByUser();
  void ShowWarnings(const InputReport& report);
  void WatchInput(const std::string& sjisName);

  MessageBoxes& messages_;
  FileDialogs& dialogs_;
  // The input file (full path) the output box's name was proposed, typed or picked for; empty
  // when it was typed with no input named.
  QString output_for_;
  QLabel* warning_label_;
  QFileSystemWatcher* watcher_;
};

// Start-up: the main window (its paths and last-used state), then the format settings dialog,
// which fills the main window's settings record from the default settings file; then the preview
// shows the text named in the input box.
std::unique_ptr<TForm1> CreateForms(MessageBoxes& messages, FileDialogs& dialogs);

// The main window's caption: the design's name of the program and the build's version.
QString MainWindowCaption();

// Where a dialog of size goes on screen so that it leaves keep uncovered: beside keep on its right
// or on its left, level with its top, within screen; of the two, the one that covers less of keep
// (the right one when both cover as little).
QPoint PlaceBeside(const QRect& keep, const QSize& size, const QRect& screen);

// The folder part of a typed name, cut at its last separator ("\" outside double-byte characters,
// or "/"); nullopt when it has none. "texts/memo.txt" -> "texts"; "/memo.txt" -> "/".
std::optional<std::string> FolderOfTypedName(std::string_view sjisName);

// Where a file dialog for a typed name opens: the name's folder, counted from the working
// directory, when it is a folder; else empty (the working directory).
QString DialogStartFolder(std::string_view sjisTypedName);

// The output name proposed for an input name: the same folder and base name with ".htm".
// "/home/u/novel.txt" -> "/home/u/novel.htm"; "memo" -> "memo.htm"; "a.b/c" -> "a.b/c.htm".
std::string ProposedOutputName(std::string_view sjisInputName);

// The text file a drop carries: the first of its names when that is a local file ending in
// ".txt" (in any case), else nullopt.
std::optional<QString> DroppedTextFile(const QMimeData& data);

}  // namespace zelvane
