#pragma once
// The format settings dialog (TForm2): six tabs of controls over the one TFormatSettings record,
// the colour palette, and the buttons that store the controls or exchange settings files. Created
// hidden at start-up (it reads the default settings file then) and shown modally by the main
// window. Edits touch only the controls until "ＯＫ", the apply button or "書式書込" stores them;
// a "書式読込" load replaces the record at once. The palette works colour first: a cell (or the
// full-colour dialog) picks a colour, then each swatch clicked takes it. One table,
// SettingControls, binds each control to its field and drives both directions; the controls are
// addressed by the field they edit.
//
//   form.Control<TrackBar>("LinesPerPage")->SetPosition(20);
//   form.ControlsToSettings();   // settings.LinesPerPage == 20
#include <QDialog>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/format_settings.h"
#include "platform/fixed_text.h"
#include "platform/messages.h"
#include "ui/form_controls.h"
#include "ui/form_dialogs.h"
#include "ui/palette.h"

class QGridLayout;
class QLabel;
class QPainter;
class QPushButton;
class QTabBar;
class QTabWidget;

namespace zelvane {

// How a control shows the field it edits.
enum class ControlKind {
  kText,      // SjisEdit: the text as stored
  kPath,      // SjisEdit a browse button fills: checked, completed and folded when stored
  kFont,      // FontBox: the face list
  kColor,     // ColorSwatch: "#RRGGBB"
  kCheck,     // QCheckBox: ticked for 1
  kTrackBar,  // TrackBar: field = position * scale + offset
  kSpin,      // SpinEdit: field = value * scale + offset
  kItem,      // RadioGroup: field = item index
  kChoice,    // QRadioButton of "Field=N": ticked while the field holds N, stores N when ticked
};

// One row of the dialog's table: a control, by the design's name, and the field it edits, by the
// name --set takes.
//   {"TrackBar4", "RuleLength", ControlKind::kTrackBar, 5}   // position 12 is RuleLength 60
struct SettingControl {
  std::string_view design;   // "TrackBar4"
  std::string_view setting;  // "RuleLength", "MainTitle.Text", "FontSizeMode=1"
  ControlKind kind;
  std::int32_t scale = 1;
  std::int32_t offset = 0;
};

// Every control of the dialog that edits a field, tab by tab. Link1.Color and Link2.Color have
// none: the dialog leaves them as they are.
std::span<const SettingControl> SettingControls();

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

  // The control that edits a setting, addressed as in SettingControls ("LinesPerPage",
  // "FontSizeMode=1"); nullptr when none does, or when it is no Widget. The controls without a
  // field (buttons, tabs, the palette grid) carry their design names as object names.
  QWidget* Control(std::string_view setting) const;
  template <typename Widget>
  Widget* Control(std::string_view setting) const {
    return qobject_cast<Widget*>(Control(setting));
  }

  // Handlers.
  void Button1Click();  // "ＯＫ"
  void Button2Click();  // "キャンセル"
  void ApplyClick();    // stores the controls as OK does and stays open
  void Button8Click();  // "書式読込"
  void Button9Click();  // "書式書込"
  void Button3Click();  // browse for Link1Target
  void Button4Click();  // browse for Link2Target
  void Button5Click();  // browse for Afterword.Text
  void Button6Click();  // browse for BackgroundImage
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

 signals:
  // The record changed while the dialog stays open: applied, loaded from a file, or stored
  // before one was written.
  void SettingsChanged();

 private:
  QWidget* CreateTitleTab();
  QWidget* CreateColorTab();
  QWidget* CreateLinkTab();
  QWidget* CreateAfterwordTab();
  QWidget* CreateBodyTab();
  QWidget* CreatePageBreakTab();
  // The font box, and the bold and italic boxes with the size bar, of a text style in two rows
  // of grid from row on.
  void AddFontRows(QGridLayout& grid, std::string_view style, int row);

  // Makes the control of a setting as its table row and field say (caption for check boxes and
  // radio buttons) and files it under its row.
  QWidget* Make(std::string_view setting, std::string_view caption = {});
  QWidget* MakeGroup(std::string_view setting, std::string_view caption,
                     const std::vector<std::string_view>& items, int columns);
  // A track bar with the value its field gets beside it, or with a scale text below it.
  QWidget* MakeWithValue(std::string_view setting);
  QWidget* MakeWithScale(std::string_view setting, std::string_view scale);

  // A picked file's full path in Shift-JIS into the edit of setting; a name Shift-JIS cannot
  // hold is refused with a message.
  void Browse(int filterIndex, std::string_view setting);
  // The palette's picked colour beside it, or that none is picked.
  void ShowPickedColor();

  TFormatSettings& settings_;
  MessageSink& messages_;
  FileDialogs& dialogs_;
  std::vector<QWidget*> controls_;  // by the rows of SettingControls
  // The controls without a field.
  QTabWidget* PageControl1;
  QTabBar* TabControl1;
  PaletteGrid* DrawGrid1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* Button5;
  QPushButton* Button6;
  QPushButton* Button7;
  QPushButton* Button8;
  QPushButton* Button9;
  QPushButton* ApplyButton;
  ColorSwatch* PickedSample;
  QLabel* PickedText;
};

// The extension the dialog finds in a typed name: the position of the last "." that no "\" or
// ":" follows (double-byte characters are not split), or npos. With slashRule, a "." directly
// followed by "/" or "\" counts as none ("../img/back" has none); with slashIsSeparator, "/" ends
// a name like "\" (the full paths the save dialog returns).
std::size_t DialogExtensionStart(std::string_view name, bool slashRule, bool slashIsSeparator);

}  // namespace zelvane
