#pragma once
// The format settings dialog (TForm2): six tabs of controls over the one TFormatSettings record,
// the colour palette, and the buttons that store the controls or exchange settings files. Created
// hidden at start-up (it reads the default settings file then) and shown modally by the main
// window. Edits touch only the controls until "ＯＫ" or "書式書込" stores them; a "書式読込" load
// replaces the record at once.
#include <QDialog>

#include <optional>

#include "core/format_settings.h"
#include "platform/fixed_text.h"
#include "platform/messages.h"
#include "ui/form_controls.h"
#include "ui/form_dialogs.h"
#include "ui/palette.h"

class QCheckBox;
class QPainter;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTabWidget;

namespace zelvane {

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  // settings belongs to the main window and outlives the dialog.
  TForm2(TFormatSettings& settings, MessageSink& messages, FileDialogs& dialogs,
         QWidget* owner = nullptr);

  // Shows the whole record in the controls, then applies the page-split enabling rules.
  void SettingsToControls();
  // 0 stored, 1 refused (the background or afterword name is of the wrong kind; a message said
  // which). Checks first, so a refusal stores nothing.
  int ControlsToSettings();

  // Handlers.
  void Button1Click();  // "ＯＫ"
  void Button2Click();  // "キャンセル"
  void Button8Click();  // "書式読込"
  void Button9Click();  // "書式書込"
  void Button3Click();  // browse for Edit14
  void Button4Click();  // browse for Edit16
  void Button5Click();  // browse for Edit19
  void Button6Click();  // browse for Edit20
  void CheckBox16Click();
  void CheckBox18Click();
  // The palette.
  void EditChange(ColorSwatch* sender);
  void Button7Click();
  void TabControl1Change();
  void DrawGrid1DrawCell(QPainter& painter, int column, int row, const QRect& cell);
  void DrawGrid1Click();

  // State besides the controls.
  std::optional<RgbColor> PickedColor;
  FixedText<256> DefaultSettingsPath;

  // The controls, tab by tab.
  QTabWidget* PageControl1;
  // "タイトル"
  SjisEdit* Edit1;
  FontBox* ComboBox1;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  TrackBar* TrackBar1;
  RadioGroup* RadioGroup1;
  SjisEdit* Edit2;
  FontBox* ComboBox2;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  TrackBar* TrackBar2;
  RadioGroup* RadioGroup2;
  SjisEdit* Edit3;
  FontBox* ComboBox3;
  QCheckBox* CheckBox5;
  QCheckBox* CheckBox6;
  TrackBar* TrackBar3;
  RadioGroup* RadioGroup3;
  TrackBar* TrackBar4;
  RadioGroup* RadioGroup4;
  // "色"
  ColorSwatch* Edit4;
  ColorSwatch* Edit5;
  ColorSwatch* Edit6;
  ColorSwatch* Edit7;
  ColorSwatch* Edit8;
  ColorSwatch* Edit9;
  ColorSwatch* Edit10;
  ColorSwatch* Edit11;
  ColorSwatch* Edit12;
  SjisEdit* Edit20;
  QPushButton* Button6;
  QTabBar* TabControl1;
  PaletteGrid* DrawGrid1;
  QPushButton* Button7;
  // "リンク"
  SjisEdit* Edit13;
  FontBox* ComboBox4;
  QCheckBox* CheckBox7;
  QCheckBox* CheckBox8;
  TrackBar* TrackBar6;
  RadioGroup* RadioGroup5;
  RadioGroup* RadioGroup6;
  SjisEdit* Edit14;
  QPushButton* Button3;
  SjisEdit* Edit15;
  FontBox* ComboBox5;
  QCheckBox* CheckBox9;
  QCheckBox* CheckBox10;
  TrackBar* TrackBar7;
  RadioGroup* RadioGroup9;
  RadioGroup* RadioGroup10;
  SjisEdit* Edit16;
  QPushButton* Button4;
  QCheckBox* CheckBox11;
  SjisEdit* Edit17;
  SjisEdit* Edit18;
  SjisEdit* Edit21;
  // "後書き"
  TrackBar* TrackBar5;
  SjisEdit* Edit19;
  QPushButton* Button5;
  FontBox* ComboBox6;
  QCheckBox* CheckBox12;
  QCheckBox* CheckBox13;
  TrackBar* TrackBar8;
  RadioGroup* RadioGroup8;
  // "本文"
  TrackBar* TrackBar9;
  TrackBar* TrackBar10;
  TrackBar* TrackBar11;
  RadioGroup* RadioGroup7;
  QCheckBox* CheckBox14;
  QCheckBox* CheckBox15;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  TrackBar* TrackBar12;
  TrackBar* TrackBar13;
  // "改ページ"
  QCheckBox* CheckBox16;
  SpinEdit* CSpinEdit1;
  SpinEdit* CSpinEdit2;
  QCheckBox* CheckBox17;
  QCheckBox* CheckBox18;
  QCheckBox* CheckBox19;
  // Beside the tabs.
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button8;
  QPushButton* Button9;

 private:
  QWidget* CreateTitleTab();
  QWidget* CreateColorTab();
  QWidget* CreateLinkTab();
  QWidget* CreateAfterwordTab();
  QWidget* CreateBodyTab();
  QWidget* CreatePageBreakTab();
  // A picked file's full path in Shift-JIS into an edit; a name Shift-JIS cannot hold is refused
  // with a message.
  void Browse(int filterIndex, SjisEdit* edit);

  TFormatSettings& settings_;
  MessageSink& messages_;
  FileDialogs& dialogs_;
};

// The extension the dialog finds in a typed name: the position of the last "." that no "\" or
// ":" follows (double-byte characters are not split), or npos. With slashRule, a "." directly
// followed by "/" or "\" counts as none ("../img/back" has none); with slashIsSeparator, "/" ends
// a name like "\" (the full paths the save dialog returns).
std::size_t DialogExtensionStart(std::string_view name, bool slashRule, bool slashIsSeparator);

}  // namespace zelvane
