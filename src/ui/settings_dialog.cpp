/*
 * Builds the format settings dialog from one table, kSettingControls, which ties each control's
 * design name to a field of the settings record and to a kind of control. Make and MakeGroup put
 * each widget they create into controls_ at its table row, so controls_ and the table always run
 * in step. SettingsToControls shows every row through Show. ControlsToSettings checks the path
 * rows first and then writes every row through Store, straight into the record's bytes. The
 * constructor builds the six tabs and connects the buttons, then loads the default settings file
 * (or the built-in defaults) and shows it. The palette keeps one picked colour, and clicking a
 * colour box gives that box the picked colour.
 */
#include "ui/settings_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/conversion_job.h"
#include "core/messages_text.h"
#include "platform/shift_jis_bytes.h"
#include "platform/translation.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"
#include "ui/form_texts.h"
#include "ui/sjis_qt.h"

namespace zelvane {
namespace {

namespace texts = form_texts;
using Kind = ControlKind;

// The dialog's own words beside the design's: UTF-8, in Japanese as the window is.
namespace own_texts {
constexpr const char* kApply = N_("&Apply");
// The hint shown beside the palette grid. The marked texts are translated through Tr when the
// widgets are made.
constexpr const char* kPaletteUse =
    N_("Choose a colour, then click each box that should take it. One colour can go to any "
       "number of boxes.");
constexpr const char* kPickedColor = N_("Picked colour: ");
constexpr const char* kNothingPicked = N_("none");
}  // namespace own_texts

// The dialog as a table, tab by tab in the order the tabs show them.
constexpr SettingControl kSettingControls[] = {
    // "タイトル"
    {"Edit1", "MainTitle.Text", Kind::kText},
    {"ComboBox1", "MainTitle.Font", Kind::kFont},
    {"CheckBox1", "MainTitle.Bold", Kind::kCheck},
    {"CheckBox2", "MainTitle.Italic", Kind::kCheck},
    {"TrackBar1", "MainTitle.Size", Kind::kTrackBar},
    {"RadioGroup1", "MainTitle.Align", Kind::kItem},
    {"Edit2", "SubTitle.Text", Kind::kText},
    {"ComboBox2", "SubTitle.Font", Kind::kFont},
    {"CheckBox3", "SubTitle.Bold", Kind::kCheck},
    {"CheckBox4", "SubTitle.Italic", Kind::kCheck},
    {"TrackBar2", "SubTitle.Size", Kind::kTrackBar},
    {"RadioGroup2", "SubTitle.Align", Kind::kItem},
    {"Edit3", "SubTitle2.Text", Kind::kText},
    {"ComboBox3", "SubTitle2.Font", Kind::kFont},
    {"CheckBox5", "SubTitle2.Bold", Kind::kCheck},
    {"CheckBox6", "SubTitle2.Italic", Kind::kCheck},
    {"TrackBar3", "SubTitle2.Size", Kind::kTrackBar},
    {"RadioGroup3", "SubTitle2.Align", Kind::kItem},
    {"TrackBar4", "RuleLength", Kind::kTrackBar, 5},
    {"RadioGroup4", "RuleAlign", Kind::kItem},
    // "色"
    {"Edit4", "MainTitle.Color", Kind::kColor},
    {"Edit5", "SubTitle.Color", Kind::kColor},
    {"Edit6", "SubTitle2.Color", Kind::kColor},
    {"Edit7", "TextColor", Kind::kColor},
    {"Edit8", "BgColor", Kind::kColor},
    {"Edit9", "LinkColor", Kind::kColor},
    {"Edit10", "ALinkColor", Kind::kColor},
    {"Edit11", "VLinkColor", Kind::kColor},
    {"Edit12", "Afterword.Color", Kind::kColor},
    {"Edit20", "BackgroundImage", Kind::kPath},
    // "リンク"
    {"Edit13", "Link1.Text", Kind::kText},
    {"ComboBox4", "Link1.Font", Kind::kFont},
    {"CheckBox7", "Link1.Bold", Kind::kCheck},
    {"CheckBox8", "Link1.Italic", Kind::kCheck},
    {"TrackBar6", "Link1.Size", Kind::kTrackBar},
    {"RadioGroup5", "Link1Place", Kind::kItem},
    {"RadioGroup6", "Link1.Align", Kind::kItem},
    {"Edit14", "Link1Target", Kind::kPath},
    {"Edit15", "Link2.Text", Kind::kText},
    {"ComboBox5", "Link2.Font", Kind::kFont},
    {"CheckBox9", "Link2.Bold", Kind::kCheck},
    {"CheckBox10", "Link2.Italic", Kind::kCheck},
    {"TrackBar7", "Link2.Size", Kind::kTrackBar},
    {"RadioGroup9", "Link2Place", Kind::kItem},
    {"RadioGroup10", "Link2.Align", Kind::kItem},
    {"Edit16", "Link2Target", Kind::kPath},
    {"CheckBox11", "LinkBreak", Kind::kCheck},
    {"Edit17", "TopLinkText", Kind::kText},
    {"Edit18", "NextLinkText", Kind::kText},
    {"Edit21", "PrevPageLinkText", Kind::kText},
    // "後書き"
    {"TrackBar5", "AfterwordRuleLength", Kind::kTrackBar, 5},
    {"Edit19", "Afterword.Text", Kind::kPath},
    {"ComboBox6", "Afterword.Font", Kind::kFont},
    {"CheckBox12", "Afterword.Bold", Kind::kCheck},
    {"CheckBox13", "Afterword.Italic", Kind::kCheck},
    {"TrackBar8", "Afterword.Size", Kind::kTrackBar},
    {"RadioGroup8", "Afterword.Align", Kind::kItem},
    // "本文"
    {"TrackBar9", "LinesPerPage", Kind::kTrackBar},
    {"TrackBar10", "CharsPerLine", Kind::kTrackBar},
    {"TrackBar11", "ColumnGap", Kind::kTrackBar, 1, -1},
    {"RadioGroup7", "BodyFont", Kind::kItem},
    {"CheckBox14", "SkipBlankLines", Kind::kCheck},
    {"CheckBox15", "NoRubyPlain", Kind::kCheck},
    {"RadioButton1", "FontSizeMode=0", Kind::kChoice},
    {"RadioButton2", "FontSizeMode=1", Kind::kChoice},
    {"TrackBar12", "FontSizePx", Kind::kTrackBar},
    {"TrackBar13", "FontSizeNoCss", Kind::kTrackBar},
    // "改ページ"
    {"CheckBox16", "PageBreak", Kind::kCheck},
    {"CSpinEdit1", "WindowWidth", Kind::kSpin},
    {"CSpinEdit2", "WindowHeight", Kind::kSpin},
    {"CheckBox17", "PageNumbers", Kind::kCheck},
    {"CheckBox18", "PageWindow", Kind::kCheck},
    {"CheckBox19", "PageWindowImages", Kind::kCheck},
};

// What storing does to a name a browse button can fill, by the kind of file its field names.
struct PathRule {
  // PathRuleOf compares this with the field's TextForm to pick the rule for a path row.
  TextForm form;
  // Each entry is written in lower case with its dot, because ExtensionIsOneOf compares it against
  // the lowered extension of the name.
  std::span<const std::string_view> extensions;  // the accepted ones; empty: any name
  std::string_view missingExtension;             // added to a name without one
  std::string_view refusal;                      // the message for another extension
  bool foldBackSlashes;                          // "\" becomes "/"
};

// Lower case only: a typed ".PNG" is lowered before the comparison, so it still matches.
constexpr std::string_view kImageExtensions[] = {".gif", ".jpeg", ".jpg", ".png"};
constexpr std::string_view kTextExtensions[] = {".txt"};

// The first row also serves as the fallback when PathRuleOf finds no rule for a field's form, and
// it accepts any name.
constexpr PathRule kPathRules[] = {
    {TextForm::kAny, {}, {}, {}, true},  // the link targets
    {TextForm::kImageFile, kImageExtensions, ".gif", texts::kBackgroundNotImage, true},
    // Back slashes stay in the afterword name.
    {TextForm::kAfterwordFile, kTextExtensions, ".txt", texts::kAfterwordNotText, false},
};

// Used as the box length for text and font rows, and for path rows whose field form is kAny.
constexpr int kTextLimit = 255;      // titles, link texts and targets, font boxes
constexpr int kFileNameLimit = 250;  // background and afterword names, room for an extension
// Passed to SpinEdit unchanged as the step, while the spin edit's minimum and maximum go through
// Shown.
constexpr int kWindowSizeStep = 10;  // the spin edits of the page window, in pixels

// The largest size_t value, which RowOf returns when no table row matches.
constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

// A linear search that needs an exact match on the whole setting string, including any "=N". For
// example, "FontSizeMode" alone finds no row, while "FontSizeMode=1" does.
std::size_t RowOf(std::string_view setting) {
  for (std::size_t row = 0; row < std::size(kSettingControls); ++row) {
    if (kSettingControls[row].setting == setting) return row;
  }
  return kNoRow;
}

// Drops the "=N" part before looking up the field, so "FontSizeMode=1" finds "FontSizeMode".
// Without an "=", find returns npos and substr keeps the whole name. The assert checks only in
// debug builds that the table names a real field.
const SettingField& FieldOf(const SettingControl& control) {
  const SettingField* field =
      FindSettingField(control.setting.substr(0, control.setting.find('=')));
  Q_ASSERT(field != nullptr);
  return *field;
}

// The N of a choice's "Field=N".
std::int32_t ChoiceValue(const SettingControl& control) {
  // For "FontSizeMode=1" the digits are "1", so the result is 1. If from_chars reads no digits,
  // value stays at its initial 0.
  const std::string_view digits = control.setting.substr(control.setting.find('=') + 1);
  std::int32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// Turns a stored value into a control position, using integer division that truncates toward zero.
// With scale 5 and offset 0, a stored 50 shows as 10. With scale 1 and offset -1, a stored 0 shows
// as 1.
std::int32_t Shown(const SettingControl& control, std::int32_t stored) {
  return (stored - control.offset) / control.scale;
}

// The inverse of Shown. A value comes back exactly only when it equals the offset plus a multiple
// of the scale. With scale 5, a stored 52 shows as 10 and is then stored back as 50.
std::int32_t Stored(const SettingControl& control, std::int32_t shown) {
  return shown * control.scale + control.offset;
}

// Any form without its own rule gets the first rule: any name, no extension check, back slashes
// folded.
const PathRule& PathRuleOf(const SettingField& field) {
  for (const PathRule& rule : kPathRules) {
    if (rule.form == field.form) return rule;
  }
  return kPathRules[0];
}

// Member("Link1", "Font") gives "Link1.Font", the style-member form the table uses.
std::string Member(std::string_view style, std::string_view member) {
  std::string name(style);
  name += '.';
  name += member;
  return name;
}

// Stores go straight to the field's place in the record: the dialog has made its own checks, and
// the reader's (SetSettingValue) would refuse what the dialog has always stored.
char* FieldBytes(TFormatSettings& settings, const SettingField& field) {
  // recordOffset is a byte offset from the start of the record, so the field is reached through a
  // char pointer.
  return reinterpret_cast<char*>(&settings) + field.recordOffset;
}

// Copies the four bytes with memcpy, so the field is written in place whatever its address
// alignment.
void StoreNumber(TFormatSettings& settings, const SettingField& field, std::int32_t value) {
  std::memcpy(FieldBytes(settings, field), &value, sizeof value);
}

// Zeros after the NUL; a text that does not fit leaves the field empty.
void StoreText(TFormatSettings& settings, const SettingField& field, std::string_view text) {
  char* bytes = FieldBytes(settings, field);
  std::memset(bytes, 0, field.width);
  // A text fits only if its terminating NUL fits as well. With width 256, a 255-byte text is
  // copied, while a 256-byte text leaves all 256 bytes zero.
  if (text.size() < field.width) std::memcpy(bytes, text.data(), text.size());
}

// Goes through a ColorText buffer, because TextToColor reads that type rather than a string_view.
RgbColor ColorOf(std::string_view text) {
  ColorText color{};
  color.Assign(text);
  return TextToColor(color);
}

template <typename Widget>
Widget& As(QWidget* widget) {
  return *static_cast<Widget*>(widget);
}

// Number fields are read through NumberValue and all other fields through TextValue. The unused
// one stays 0 or empty, so a control whose kind does not match its field's kind shows 0 or an
// empty text.
void Show(const SettingControl& control, QWidget* widget, const TFormatSettings& settings) {
  const SettingField& field = FieldOf(control);
  const bool number = field.kind == SettingKind::kNumber;
  const std::int32_t value = number ? NumberValue(field, settings) : 0;
  const std::string_view text = number ? std::string_view() : TextValue(field, settings);
  switch (control.kind) {
    case Kind::kText: As<SjisEdit>(widget).SetSjisText(text); break;
    case Kind::kPath: As<SjisEdit>(widget).SetSjisText(text); break;
    case Kind::kFont: As<FontBox>(widget).SetSjisText(text); break;
    case Kind::kColor: As<ColorSwatch>(widget).SetColor(ColorOf(text)); break;
    case Kind::kCheck: As<QCheckBox>(widget).setChecked(value != 0); break;
    case Kind::kTrackBar: As<TrackBar>(widget).SetPosition(Shown(control, value)); break;
    case Kind::kSpin: As<SpinEdit>(widget).SetValue(Shown(control, value)); break;
    case Kind::kItem: As<RadioGroup>(widget).SetItemIndex(value); break;
    // A ticked radio button cannot be unticked: ticking its partner does that.
    case Kind::kChoice:
      // For "FontSizeMode=1", this button is ticked only when the stored mode is 1.
      if (value == ChoiceValue(control)) As<QRadioButton>(widget).setChecked(true);
      break;
  }
}

// path: a kPath control's text as checked and completed.
void Store(const SettingControl& control, QWidget* widget, std::string_view path,
           TFormatSettings& settings) {
  const SettingField& field = FieldOf(control);
  // Both helpers write into the record through FieldBytes and bypass SetSettingValue, as the
  // comment above FieldBytes explains.
  auto number = [&](std::int32_t value) { StoreNumber(settings, field, value); };
  auto text = [&](std::string_view value) { StoreText(settings, field, value); };
  switch (control.kind) {
    case Kind::kText: text(As<SjisEdit>(widget).SjisText()); break;
    case Kind::kPath: text(path); break;
    case Kind::kFont: text(As<FontBox>(widget).SjisText()); break;
    // Colours are stored as the text ColorToText makes, the same form Show reads back through
    // ColorOf.
    case Kind::kColor: text(ColorToText(As<ColorSwatch>(widget).Color()).view()); break;
    case Kind::kCheck: number(As<QCheckBox>(widget).isChecked() ? 1 : 0); break;
    case Kind::kTrackBar: number(Stored(control, As<TrackBar>(widget).Position())); break;
    case Kind::kSpin: number(Stored(control, As<SpinEdit>(widget).Value())); break;
    case Kind::kItem: number(As<RadioGroup>(widget).ItemIndex()); break;
    // An unticked one leaves the field to its partner.
    case Kind::kChoice:
      if (As<QRadioButton>(widget).isChecked()) number(ChoiceValue(control));
      break;
  }
}

// The design's captions are Shift-JIS, so FromSjis converts them to QString before they are shown.
QLabel* Label(std::string_view sjis) {
  return new QLabel(FromSjis(sjis));
}

QPushButton* Button(std::string_view sjis) {
  return new QPushButton(FromSjis(sjis));
}

template <typename Widget>
Widget* Named(Widget* widget, std::string_view design) {
  // QLatin1String gets the length explicitly because a string_view need not end in a NUL. The
  // object name is the design name from the table.
  widget->setObjectName(QLatin1String(design.data(), static_cast<qsizetype>(design.size())));
  return widget;
}

// A track bar with its scale below: the numbers of the scale text spread along the bar.
QWidget* WithScale(QWidget* bar, std::string_view sjisScale) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(bar);
  auto* numbers = new QHBoxLayout;
  // SkipEmptyParts stops doubled spaces from making empty labels.
  const QStringList marks = FromSjis(sjisScale).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < marks.size(); ++i) {
    if (i > 0) numbers->addStretch(1);
    numbers->addWidget(new QLabel(marks.at(i)));
  }
  column->addLayout(numbers);
  return box;
}

QWidget* Row(std::initializer_list<QWidget*> widgets) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) row->addWidget(widget);
  // The closing stretch keeps the widgets packed to the left.
  row->addStretch(1);
  return box;
}

const std::vector<std::string_view>& PlaceItems() {
  // Built once. The order left, centre, right is what makes a radio group's item index 0, 1 or 2
  // the stored value.
  static const std::vector<std::string_view> items = {texts::kLeft, texts::kCentre, texts::kRight};
  return items;
}

bool ExtensionIsOneOf(std::string_view name, std::size_t dot,
                      std::span<const std::string_view> wanted) {
  // Takes the name from the dot onward, passes it through LoweredAndCut, and compares the result
  // exactly with each wanted extension.
  const std::string lowered = LoweredAndCut(name.substr(dot));
  for (const std::string_view extension : wanted) {
    if (lowered == extension) return true;
  }
  return false;
}

// Checks a name against its rule, then adds the missing extension and folds back slashes. False
// for a refused extension.
bool CompletePath(const PathRule& rule, std::string& name) {
  // Rules without extensions skip the check entirely. For the image rule, "back" becomes
  // "back.gif", "back.PNG" is accepted unchanged and "back.bmp" is refused. An empty name stays
  // empty, so a field can be cleared.
  if (!rule.extensions.empty()) {
    // Uses the slash rule with "/" not counted as a separator. In "../img/back" the last dot is
    // followed by "/", so no extension is found and the name becomes "../img/back.gif".
    const std::size_t dot = DialogExtensionStart(name, true, false);
    if (dot == std::string::npos) {
      if (!name.empty()) name += rule.missingExtension;
    } else if (!ExtensionIsOneOf(name, dot, rule.extensions)) {
      return false;
    }
  }
  // Folding comes after the check, so "a\b.gif" is checked with its back slash and then stored as
  // "a/b.gif". The afterword rule keeps its back slashes.
  if (rule.foldBackSlashes) ReplaceChar(name.data(), '\\', '/');
  return true;
}

}  // namespace

std::span<const SettingControl> SettingControls() {
  // Exposes the same table that this dialog builds from, for use outside this file.
  return kSettingControls;
}

std::size_t DialogExtensionStart(std::string_view name, bool slashRule, bool slashIsSeparator) {
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Skips the trail byte of a double-byte character. A Shift-JIS trail byte can equal "\"
    // (0x5C), and without the skip it would wrongly clear the dot.
    if (IsShiftJisLeadByte(c)) {
      ++i;
    } else if (c == '.') {
      dot = i;
    } else if (c == '\\' || c == ':' || (slashIsSeparator && c == '/')) {
      // A separator after a dot means that dot belonged to a folder name. For example,
      // "my.dir\format" ends with no extension.
      dot = std::string_view::npos;
    }
  }
  // Only the last surviving dot is tested, and only the byte right after it.
  if (dot != std::string_view::npos && slashRule && dot + 1 < name.size() &&
      (name[dot + 1] == '/' || name[dot + 1] == '\\')) {
    return std::string_view::npos;
  }
  return dot;
}

TForm2::TForm2(TFormatSettings& settings, MessageSink& messages, FileDialogs& dialogs,
               QWidget* owner)
    : QDialog(owner),
      settings_(settings),
      messages_(messages),
      dialogs_(dialogs),
      controls_(std::size(kSettingControls), nullptr) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(FromSjis(texts::kForm2Caption));

  PageControl1 = Named(new QTabWidget, "PageControl1");
  PageControl1->addTab(CreateTitleTab(), FromSjis(texts::kTabTitles));
  PageControl1->addTab(CreateColorTab(), FromSjis(texts::kTabColors));
  PageControl1->addTab(CreateLinkTab(), FromSjis(texts::kTabLinks));
  PageControl1->addTab(CreateAfterwordTab(), FromSjis(texts::kTabAfterword));
  PageControl1->addTab(CreateBodyTab(), FromSjis(texts::kTabBody));
  PageControl1->addTab(CreatePageBreakTab(), FromSjis(texts::kPageBreak));
  // Checks in debug builds that the six tab builders made a widget for every row of the table.
  for (const QWidget* control : controls_) Q_ASSERT(control != nullptr);

  Button1 = Named(Button(texts::kOk), "Button1");
  Button2 = Named(Button(texts::kCancel), "Button2");
  Button8 = Named(Button(texts::kLoadSettings), "Button8");
  Button9 = Named(Button(texts::kSaveSettings), "Button9");
  ApplyButton = Named(new QPushButton(QString::fromUtf8(Tr(own_texts::kApply))), "ApplyButton");
  Button1->setDefault(true);
  auto* buttons = new QVBoxLayout;
  // The order of the button column: OK, cancel, apply, load, save, then a stretch.
  for (QPushButton* button : {Button1, Button2, ApplyButton, Button8, Button9}) {
    buttons->addWidget(button);
  }
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);
  // SetFixedSize fixes the dialog at its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Pairs each push button with its handler. Button3 to Button7 exist only after the tab builders
  // above have run.
  ConnectClicks(this, {{Button1, &TForm2::Button1Click},
                       {Button2, &TForm2::Button2Click},
                       {Button8, &TForm2::Button8Click},
                       {Button9, &TForm2::Button9Click},
                       {ApplyButton, &TForm2::ApplyClick},
                       {Button3, &TForm2::Button3Click},
                       {Button4, &TForm2::Button4Click},
                       {Button5, &TForm2::Button5Click},
                       {Button6, &TForm2::Button6Click},
                       {Button7, &TForm2::Button7Click}});
  // toggled fires on a programmatic setChecked as well as on a click, so showing the record also
  // reruns these enabling rules.
  connect(Control<QCheckBox>("PageBreak"), &QCheckBox::toggled, this, &TForm2::CheckBox16Click);
  connect(Control<QCheckBox>("PageWindow"), &QCheckBox::toggled, this, &TForm2::CheckBox18Click);
  // Every colour row gets its own lambda that passes its swatch, so one handler can serve all nine
  // boxes.
  for (std::size_t row = 0; row < controls_.size(); ++row) {
    if (kSettingControls[row].kind != Kind::kColor) continue;
    auto* swatch = &As<ColorSwatch>(controls_[row]);
    connect(swatch, &ColorSwatch::Clicked, this, [this, swatch] { EditChange(swatch); });
  }
  connect(TabControl1, &QTabBar::currentChanged, this, &TForm2::TabControl1Change);
  // The grid asks this callback to paint each cell, so the palette always follows the current
  // brightness tab.
  DrawGrid1->SetDrawCell([this](QPainter& painter, int column, int row, const QRect& cell) {
    DrawGrid1DrawCell(painter, column, row, cell);
  });
  connect(DrawGrid1, &PaletteGrid::Clicked, this, &TForm2::DrawGrid1Click);

  // Creation: no colour picked; the default settings file, or the defaults without a word.
  PickedColor.reset();
  // This must come after CreateColorTab, which creates PickedSample and PickedText.
  ShowPickedColor();
  // The qualifier selects the namespace function rather than the member variable of the same name.
  DefaultSettingsPath = ::zelvane::DefaultSettingsPath();
  // If the default file cannot be read, both reset calls run and no message is shown.
  if (!ReadSettingsFile(DefaultSettingsPath.view(), settings_).ok()) {
    ResetToDefaults(settings_);
    ResetPageDefaults(settings_);
  }
  SettingsToControls();
}

// Returns nullptr for a setting that has no row in the table.
QWidget* TForm2::Control(std::string_view setting) const {
  const std::size_t row = RowOf(setting);
  return row == kNoRow ? nullptr : controls_[row];
}

// The caption is used only by check boxes and radio buttons. Track bars and spin edits get the
// field's minimum and maximum converted to shown units.
QWidget* TForm2::Make(std::string_view setting, std::string_view caption) {
  const std::size_t row = RowOf(setting);
  Q_ASSERT(row != kNoRow);
  const SettingControl& control = kSettingControls[row];
  const SettingField& field = FieldOf(control);
  QWidget* made = nullptr;
  switch (control.kind) {
    case Kind::kText: made = new SjisEdit(kTextLimit); break;
    case Kind::kPath:
      // Link targets (form kAny) take up to kTextLimit, and file-name fields take kFileNameLimit.
      made = new SjisEdit(field.form == TextForm::kAny ? kTextLimit : kFileNameLimit);
      break;
    case Kind::kFont: made = new FontBox; break;
    case Kind::kColor: made = new ColorSwatch; break;
    case Kind::kCheck: made = new QCheckBox(FromSjis(caption)); break;
    case Kind::kTrackBar:
      made = new TrackBar(Shown(control, field.minimum), Shown(control, field.maximum));
      break;
    case Kind::kSpin:
      made = new SpinEdit(Shown(control, field.minimum), Shown(control, field.maximum),
                          kWindowSizeStep);
      break;
    case Kind::kChoice: made = new QRadioButton(FromSjis(caption)); break;
    // Radio groups need their items and columns, so only MakeGroup creates them.
    case Kind::kItem: Q_ASSERT(!"a radio group is made by MakeGroup"); break;
  }
  controls_[row] = Named(made, control.design);
  return made;
}

// The order of items sets the stored value: the ticked item's index is what Store writes.
QWidget* TForm2::MakeGroup(std::string_view setting, std::string_view caption,
                           const std::vector<std::string_view>& items, int columns) {
  const std::size_t row = RowOf(setting);
  Q_ASSERT(row != kNoRow && kSettingControls[row].kind == Kind::kItem);
  auto* group = new RadioGroup(FromSjis(caption), items, columns);
  controls_[row] = Named(group, kSettingControls[row].design);
  return group;
}

// Puts a label beside the bar that shows the value as it will be stored, not the bar position.
// With scale 5, position 10 is shown as 50.
QWidget* TForm2::MakeWithValue(std::string_view setting) {
  QWidget* bar = Make(setting);
  const SettingControl& control = kSettingControls[RowOf(setting)];
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(bar, 1);
  auto* value = new QLabel;
  // Room for four digits keeps the bar from shifting as the number grows.
  value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // control refers into the static table, so capturing it by reference stays valid after this
  // function returns.
  auto show = [value, &control](int position) { value->setNum(Stored(control, position)); };
  connect(static_cast<TrackBar*>(bar), &QSlider::valueChanged, value, show);
  // valueChanged fires only on later changes, so the label is filled once here.
  show(static_cast<TrackBar*>(bar)->Position());
  row->addWidget(value);
  return box;
}

QWidget* TForm2::MakeWithScale(std::string_view setting, std::string_view scale) {
  return WithScale(Make(setting), scale);
}

// Uses grid rows row and row+1 and columns 0 to 3. Callers put their other widgets at column 4 or
// beyond, or from row+2 down.
void TForm2::AddFontRows(QGridLayout& grid, std::string_view style, int row) {
  grid.addWidget(Label(texts::kFontLabel), row, 0);
  grid.addWidget(Make(Member(style, "Font")), row, 1, 1, 3);
  grid.addWidget(Row({Make(Member(style, "Bold"), texts::kBold),
                      Make(Member(style, "Italic"), texts::kItalic)}),
                 row + 1, 0, 1, 2);
  grid.addWidget(Label(texts::kSizeLabel), row + 1, 2);
  grid.addWidget(MakeWithScale(Member(style, "Size"), texts::kSizeScale), row + 1, 3);
}

QWidget* TForm2::CreateTitleTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  const std::pair<std::string_view, std::string_view> styles[] = {
      {"MainTitle", texts::kMainTitleGroup},
      {"SubTitle", texts::kSubTitleGroup},
      {"SubTitle2", texts::kSubTitle2Group},
  };
  for (const auto& [style, caption] : styles) {
    auto* box = new QGroupBox(FromSjis(caption));
    auto* grid = new QGridLayout(box);
    grid->addWidget(Label(texts::kDocumentTitleLabel), 0, 0);
    grid->addWidget(Make(Member(style, "Text")), 0, 1, 1, 3);
    AddFontRows(*grid, style, 1);
    // The placement group spans rows 0 to 2 at column 4, beside the text and font rows.
    grid->addWidget(MakeGroup(Member(style, "Align"), texts::kPlace, PlaceItems(), 1), 0, 4, 3, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(box);
  }
  auto* rule = new QGroupBox(FromSjis(texts::kRuleGroup));
  auto* grid = new QGridLayout(rule);
  grid->addWidget(Label(texts::kRuleLengthLabel), 0, 0);
  grid->addWidget(MakeWithValue("RuleLength"), 0, 1);
  grid->addWidget(MakeGroup("RuleAlign", texts::kPlace, PlaceItems(), 3), 1, 0, 1, 2);
  layout->addWidget(rule);
  layout->addStretch(1);
  return page;
}

// Arranges the nine colour boxes in two label-and-box column pairs, with an empty spacer column
// between them.
QWidget* TForm2::CreateColorTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* swatches = new QGridLayout;
  const std::pair<std::string_view, std::string_view> list[] = {
      {texts::kMainTitleColor, "MainTitle.Color"},
      {texts::kSubTitleColor, "SubTitle.Color"},
      {texts::kSubTitle2Color, "SubTitle2.Color"},
      {texts::kTextColor, "TextColor"},
      {texts::kBgColor, "BgColor"},
      {texts::kLinkColor, "LinkColor"},
      {texts::kALinkColor, "ALinkColor"},
      {texts::kVLinkColor, "VLinkColor"},
      {texts::kAfterwordColor, "Afterword.Color"},
  };
  // Row is i % 5 and column is (i / 5) * 3. So i = 6 goes to row 1, with its label in column 3 and
  // its box in column 4, while i = 0 to 4 fill columns 0 and 1.
  for (int i = 0; i < 9; ++i) {
    QWidget* swatch = Make(list[i].second);
    swatch->setFixedWidth(48);
    swatches->addWidget(Label(list[i].first), i % 5, (i / 5) * 3);
    swatches->addWidget(swatch, i % 5, (i / 5) * 3 + 1);
  }
  swatches->setColumnMinimumWidth(2, 32);
  swatches->setColumnStretch(5, 1);
  layout->addLayout(swatches);

  auto* background = new QHBoxLayout;
  Button6 = Named(Button(texts::kBrowseBackground), "Button6");
  background->addWidget(Label(texts::kBackgroundImageLabel));
  background->addWidget(Make("BackgroundImage"), 1);
  background->addWidget(Button6);
  layout->addLayout(background);

  // The index of the current tab is the first argument PaletteColor receives, both when painting
  // and when clicking.
  TabControl1 = Named(new QTabBar, "TabControl1");
  for (const std::string_view tab :
       {texts::kBrightness5, texts::kBrightness4, texts::kBrightness3, texts::kBrightness2,
        texts::kBrightness1, texts::kBrightness0}) {
    TabControl1->addTab(FromSjis(tab));
  }
  TabControl1->setCurrentIndex(0);
  TabControl1->setExpanding(false);
  DrawGrid1 = Named(new PaletteGrid, "DrawGrid1");
  Button7 = Named(Button(texts::kFullColor), "Button7");
  auto* palette = new QVBoxLayout;
  palette->setSpacing(0);
  palette->addWidget(TabControl1, 0, Qt::AlignLeft);
  palette->addWidget(DrawGrid1, 0, Qt::AlignLeft);
  auto* use = new QLabel(QString::fromUtf8(Tr(own_texts::kPaletteUse)));
  use->setObjectName(QStringLiteral("PaletteUse"));
  use->setWordWrap(true);
  PickedSample = Named(new ColorSwatch, "PickedSample");
  PickedSample->setFixedWidth(48);
  // Mouse clicks pass through the sample to whatever is beneath, so the sample only displays the
  // picked colour.
  PickedSample->setAttribute(Qt::WA_TransparentForMouseEvents);
  PickedText = Named(new QLabel, "PickedText");
  auto* picked = new QHBoxLayout;
  picked->addWidget(new QLabel(QString::fromUtf8(Tr(own_texts::kPickedColor))));
  picked->addWidget(PickedSample);
  picked->addWidget(PickedText);
  picked->addStretch(1);
  auto* side = new QVBoxLayout;
  side->addWidget(use);
  side->addLayout(picked);
  side->addStretch(1);
  side->addWidget(Button7, 0, Qt::AlignLeft);
  auto* paletteRow = new QHBoxLayout;
  paletteRow->addLayout(palette);
  paletteRow->addLayout(side, 1);
  layout->addLayout(paletteRow);
  layout->addStretch(1);
  return page;
}

QWidget* TForm2::CreateLinkTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  struct Link {
    std::string_view style;  // "Link1": with "Link1Place" and "Link1Target"
    std::string_view caption;
    std::string_view browse;
    std::string_view design;
    // Points at the member that receives the created browse button: Button3 or Button4.
    QPushButton** button;
  };
  const Link links[] = {
      {"Link1", texts::kLink1Group, texts::kBrowseLink1, "Button3", &Button3},
      {"Link2", texts::kLink2Group, texts::kBrowseLink2, "Button4", &Button4},
  };
  for (const Link& link : links) {
    auto* box = new QGroupBox(FromSjis(link.caption));
    auto* grid = new QGridLayout(box);
    grid->addWidget(Label(texts::kLinkTextLabel), 0, 0);
    grid->addWidget(Make(Member(link.style, "Text")), 0, 1, 1, 3);
    AddFontRows(*grid, link.style, 1);
    grid->addWidget(Label(texts::kLinkTargetLabel), 3, 0);
    *link.button = Named(Button(link.browse), link.design);
    auto* target = new QHBoxLayout;
    // The target setting has no dot: "Link1" becomes "Link1Target", just as "Link1Place" is built
    // further down.
    target->addWidget(Make(std::string(link.style) + "Target"), 1);
    target->addWidget(*link.button);
    grid->addLayout(target, 3, 1, 1, 3);
    // The place group takes column 4 and the alignment group takes column 5. Both span the four
    // rows to the left of them.
    grid->addWidget(MakeGroup(std::string(link.style) + "Place", texts::kLinkPlace,
                              {texts::kDocumentStart, texts::kDocumentEnd}, 1),
                    0, 4, 4, 1);
    grid->addWidget(MakeGroup(Member(link.style, "Align"), texts::kPlace, PlaceItems(), 1), 0, 5, 4,
                    1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(box);
  }
  layout->addWidget(Make("LinkBreak", texts::kLinkBreak));
  auto* inside = new QGroupBox(FromSjis(texts::kInDocumentLinksGroup));
  auto* form = new QFormLayout(inside);
  form->addRow(Label(texts::kTopLinkLabel), Make("TopLinkText"));
  form->addRow(Label(texts::kNextLinkLabel), Make("NextLinkText"));
  form->addRow(Label(texts::kPrevPageLinkLabel), Make("PrevPageLinkText"));
  layout->addWidget(inside);
  layout->addStretch(1);
  return page;
}

QWidget* TForm2::CreateAfterwordTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(Label(texts::kRuleLengthLabel), 0, 0);
  grid->addWidget(MakeWithValue("AfterwordRuleLength"), 0, 1, 1, 3);
  grid->addWidget(Label(texts::kAfterwordFileLabel), 1, 0);
  Button5 = Named(Button(texts::kBrowseAfterword), "Button5");
  auto* file = new QHBoxLayout;
  file->addWidget(Make("Afterword.Text"), 1);
  file->addWidget(Button5);
  grid->addLayout(file, 1, 1, 1, 3);
  AddFontRows(*grid, "Afterword", 2);
  // Two items in two columns: index 0 means no indent, 1 means indented.
  grid->addWidget(
      MakeGroup("Afterword.Align", texts::kIndent, {texts::kIndentNone, texts::kIndentOn}, 2), 4, 0,
      1, 4);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(5, 1);
  return page;
}

QWidget* TForm2::CreateBodyTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  grid->addWidget(Label(texts::kLinesPerPageLabel), 0, 0);
  grid->addWidget(MakeWithValue("LinesPerPage"), 0, 1);
  grid->addWidget(Label(texts::kCharsPerLineLabel), 1, 0);
  grid->addWidget(MakeWithValue("CharsPerLine"), 1, 1);
  grid->addWidget(Label(texts::kColumnGapLabel), 2, 0);
  grid->addWidget(MakeWithScale("ColumnGap", texts::kColumnGapScale), 2, 1);
  layout->addLayout(grid);
  layout->addWidget(MakeGroup("BodyFont", texts::kFontLabel, {texts::kGothic, texts::kMincho}, 2));
  layout->addWidget(Make("SkipBlankLines", texts::kSkipBlankLines));
  layout->addWidget(Make("NoRubyPlain", texts::kNoRubyPlain));
  auto* sizes = new QGroupBox(FromSjis(texts::kFontSizeGroup));
  auto* sizeGrid = new QGridLayout(sizes);
  // Both radio buttons end up in the same group box, so Qt's auto-exclusivity unticks one when the
  // other is ticked. Show and Store depend on that.
  sizeGrid->addWidget(Make("FontSizeMode=0", texts::kFontSizeDefault), 0, 0, 1, 2);
  sizeGrid->addWidget(Make("FontSizeMode=1", texts::kFontSizeSpecified), 1, 0, 1, 2);
  sizeGrid->addWidget(Label(texts::kFontSizePxLabel), 2, 0);
  sizeGrid->addWidget(MakeWithValue("FontSizePx"), 2, 1);
  sizeGrid->addWidget(Label(texts::kFontSizeNoCssLabel), 3, 0);
  sizeGrid->addWidget(MakeWithValue("FontSizeNoCss"), 3, 1);
  layout->addWidget(sizes);
  layout->addStretch(1);
  return page;
}

QWidget* TForm2::CreatePageBreakTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  // The enabling rules read this box and the PageWindow box, so both must exist before
  // SettingsToControls runs.
  grid->addWidget(Make("PageBreak", texts::kPageBreak), 0, 0, 1, 2);
  grid->addWidget(Label(texts::kWindowWidthLabel), 1, 0);
  grid->addWidget(Make("WindowWidth"), 1, 1);
  grid->addWidget(Label(texts::kWindowHeightLabel), 2, 0);
  grid->addWidget(Make("WindowHeight"), 2, 1);
  grid->addWidget(Make("PageNumbers", texts::kPageNumbers), 3, 0, 1, 2);
  grid->addWidget(Make("PageWindow", texts::kPageWindow), 4, 0, 1, 2);
  grid->addWidget(Make("PageWindowImages", texts::kPageWindowImages), 5, 0, 1, 2);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(6, 1);
  return page;
}

void TForm2::SettingsToControls() {
  // Shows the rows in table order, with each control taking the value of its own field.
  for (std::size_t row = 0; row < controls_.size(); ++row) {
    Show(kSettingControls[row], controls_[row], settings_);
  }
  // Enabling is set from the boxes as just shown, not from the record directly.
  CheckBox16Click();
  if (settings_.PageBreak != 0) CheckBox18Click();
}

int TForm2::ControlsToSettings() {
  // The names a browse button can fill are checked before anything is stored: first their
  // extensions, then their lengths (only a browse button can put a name longer than its box
  // takes; it must fit its field).
  std::vector<std::string> paths(controls_.size());
  for (std::size_t row = 0; row < controls_.size(); ++row) {
    if (kSettingControls[row].kind != Kind::kPath) continue;
    paths[row] = As<SjisEdit>(controls_[row]).SjisText();
    const PathRule& rule = PathRuleOf(FieldOf(kSettingControls[row]));
    // Stops at the first refused path row, before any field has been written.
    if (!CompletePath(rule, paths[row])) {
      messages_.ShowMessage(rule.refusal, MessageKind::kFailure);
      return 1;
    }
  }
  for (std::size_t row = 0; row < controls_.size(); ++row) {
    if (kSettingControls[row].kind != Kind::kPath) continue;
    // The terminating NUL needs a byte too, so a 256-byte name in a 256-byte field is refused
    // rather than silently dropped by StoreText.
    if (paths[row].size() >= FieldOf(kSettingControls[row]).width) {
      messages_.ShowMessage(std::string(messages::kNameTooLong) + paths[row],
                            MessageKind::kFailure);
      return 1;
    }
  }

  // Every row is stored in table order. A choice row writes only when its button is ticked.
  for (std::size_t row = 0; row < controls_.size(); ++row) {
    Store(kSettingControls[row], controls_[row], paths[row], settings_);
  }
  NormalizePageOptions(settings_);
  // The box follows the rule; the page-split boxes keep their ticks when the mode is off.
  if (settings_.PageBreak != 0) Control<QCheckBox>("NoRubyPlain")->setChecked(true);
  return 0;
}

void TForm2::Button1Click() {
  // A refusal keeps the dialog open so the user can correct the name.
  if (ControlsToSettings() == 0) accept();
}

void TForm2::Button2Click() {
  reject();
}

void TForm2::ApplyClick() {
  // Stores without closing. The signal is sent only when the store succeeded.
  if (ControlsToSettings() == 0) emit SettingsChanged();
}

void TForm2::Button8Click() {
  // When no usable path comes back, the record and the controls stay as they were.
  const auto path =
      PickedSjisPath(dialogs_.OpenFile(this, texts::kSettingsFilter, 1, {}), messages_);
  if (!path) return;
  if (!ReadSettingsFile(*path, settings_).ok()) {
    messages_.ShowMessage(texts::kSettingsReadError, MessageKind::kFailure);
    return;
  }
  // A successful load replaces the record at once, and cancelling the dialog afterwards does not
  // undo it.
  SettingsToControls();
  emit SettingsChanged();
}

void TForm2::Button9Click() {
  // A refused store ends here, before any file is asked for.
  if (ControlsToSettings() != 0) return;
  emit SettingsChanged();  // stored, whether or not a file is written
  auto path = PickedSjisPath(dialogs_.SaveFile(this, texts::kSettingsFilter, 1, {}), messages_);
  if (!path) return;
  // The dialog gives a full path: "/" ends a folder name here, so "my.dir/format" gets ".ini".
  if (DialogExtensionStart(*path, false, true) == std::string::npos) *path += ".ini";
  // A failed write is reported, but the record stays stored.
  const SettingsWriteResult result = WriteSettingsFile(*path, settings_);
  if (!result.ok()) ShowSettingsWriteFailure(messages_, result);
}

void TForm2::Browse(int filterIndex, std::string_view setting) {
  // The filter index picks an entry from kBrowseFilter: 1 for the background image, 2 for link
  // targets, 3 for the afterword file.
  PutPickedPath(dialogs_.OpenFile(this, texts::kBrowseFilter, filterIndex, {}),
                *Control<SjisEdit>(setting), messages_);
}

void TForm2::Button3Click() {
  Browse(2, "Link1Target");
}
void TForm2::Button4Click() {
  Browse(2, "Link2Target");
}
void TForm2::Button5Click() {
  Browse(3, "Afterword.Text");
}
void TForm2::Button6Click() {
  Browse(1, "BackgroundImage");
}

void TForm2::CheckBox16Click() {
  // PageWindowImages is enabled only when both PageBreak and PageWindow are ticked. The other four
  // controls follow PageBreak alone.
  const bool pageBreak = Control<QCheckBox>("PageBreak")->isChecked();
  for (const std::string_view setting :
       {"PageNumbers", "PageWindow", "WindowWidth", "WindowHeight"}) {
    SetEnabledWithTextColor(Control(setting), pageBreak);
  }
  SetEnabledWithTextColor(Control("PageWindowImages"),
                          pageBreak && Control<QCheckBox>("PageWindow")->isChecked());
}

void TForm2::CheckBox18Click() {
  // Reads PageWindow alone. SettingsToControls calls this only when page breaks are on.
  SetEnabledWithTextColor(Control("PageWindowImages"),
                          Control<QCheckBox>("PageWindow")->isChecked());
}

void TForm2::EditChange(ColorSwatch* sender) {
  // With no colour picked, a click leaves the box unchanged. The new colour reaches the record
  // only when the controls are stored.
  if (PickedColor) sender->SetColor(*PickedColor);
}

void TForm2::Button7Click() {
  // Cancelling the colour dialog keeps the previous pick, and the display is refreshed in either
  // case.
  if (const auto chosen = dialogs_.ChooseColor(this)) PickedColor = *chosen;
  ShowPickedColor();
}

void TForm2::TabControl1Change() {
  // Repaints the grid so its cells show the newly chosen brightness tab.
  DrawGrid1->update();
}

void TForm2::DrawGrid1DrawCell(QPainter& painter, int column, int row, const QRect& cell) {
  // White first, so cells for which PaletteColor returns nothing show as white.
  painter.fillRect(cell, Qt::white);
  if (const auto color = PaletteColor(TabControl1->currentIndex(), column, row)) {
    painter.fillRect(cell, QColor(color->red, color->green, color->blue));
  }
}

void TForm2::DrawGrid1Click() {
  // Clicking an empty cell keeps the previous pick.
  if (const auto color =
          PaletteColor(TabControl1->currentIndex(), DrawGrid1->Col(), DrawGrid1->Row())) {
    PickedColor = *color;
  }
  ShowPickedColor();
}

void TForm2::ShowPickedColor() {
  // The sample is hidden when nothing is picked. The white given to it then is never shown.
  PickedSample->SetColor(PickedColor.value_or(RgbColor{255, 255, 255}));
  PickedSample->setVisible(PickedColor.has_value());
  PickedText->setText(PickedColor ? FromSjis(ColorToText(*PickedColor).view())
                                  : QString::fromUtf8(Tr(own_texts::kNothingPicked)));
}

}  // namespace zelvane
