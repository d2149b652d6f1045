#include "ui/setbox.h"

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

#include <cstring>
#include <initializer_list>
#include <string>

#include "core/conversion_job.h"
#include "core/messages_text.h"
#include "core/text_utils.h"
#include "ui/form_texts.h"
#include "settings/settings_file.h"
#include "ui/sjis_qt.h"

namespace zelvane {
namespace {

namespace texts = form_texts;

constexpr int kTextLimit = 255;      // titles, link texts and targets, font boxes
constexpr int kFileNameLimit = 250;  // background and afterword names, room for an extension

QLabel* Label(std::string_view sjis) { return new QLabel(FromSjis(sjis)); }

QCheckBox* CheckBox(std::string_view sjis) { return new QCheckBox(FromSjis(sjis)); }

QPushButton* Button(std::string_view sjis) { return new QPushButton(FromSjis(sjis)); }

// A track bar with its scale below: the numbers of the scale text spread along the bar.
QWidget* WithScale(TrackBar* bar, std::string_view sjisScale) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(bar);
  auto* numbers = new QHBoxLayout;
  const QStringList marks = FromSjis(sjisScale).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < marks.size(); ++i) {
    if (i > 0) numbers->addStretch(1);
    numbers->addWidget(new QLabel(marks.at(i)));
  }
  column->addLayout(numbers);
  return box;
}

// A track bar with the value its field gets shown beside it (position times factor).
QWidget* WithValue(TrackBar* bar, int factor = 1, int offset = 0) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(bar, 1);
  auto* value = new QLabel;
  value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto show = [value, factor, offset](int position) {
    value->setNum(position * factor + offset);
  };
  QObject::connect(bar, &QSlider::valueChanged, value, show);
  show(bar->value());
  row->addWidget(value);
  return box;
}

QWidget* Row(std::initializer_list<QWidget*> widgets) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* widget : widgets) row->addWidget(widget);
  row->addStretch(1);
  return box;
}

const std::vector<std::string_view>& PlaceItems() {
  static const std::vector<std::string_view> items = {texts::kLeft, texts::kCentre, texts::kRight};
  return items;
}

std::string LoweredAndCut(std::string_view extension) {
  std::string copy(extension);
  LowerAndCutAtSpace(copy.data());
  copy.resize(std::strlen(copy.c_str()));
  return copy;
}

bool ExtensionIsOneOf(std::string_view name, std::size_t dot,
                      std::initializer_list<std::string_view> wanted) {
  const std::string lowered = LoweredAndCut(name.substr(dot));
  for (const std::string_view extension : wanted) {
    if (lowered == extension) return true;
  }
  return false;
}

template <std::size_t N>
void StoreText(FixedText<N>& field, std::string_view text) {
  field.Clear();
  field.Assign(text);  // the caller has checked that it fits
}

void ShowStyle(const TTextStyle& style, SjisEdit* text, FontBox* font, QCheckBox* bold,
               QCheckBox* italic, TrackBar* size, RadioGroup* align) {
  text->SetSjisText(style.Text.view());
  size->SetPosition(style.Size);
  font->SetSjisText(style.Font.view());
  bold->setChecked(style.Bold != 0);
  italic->setChecked(style.Italic != 0);
  align->SetItemIndex(style.Align);
}

void StoreStyle(TTextStyle& style, SjisEdit* text, FontBox* font, QCheckBox* bold,
                QCheckBox* italic, TrackBar* size, RadioGroup* align) {
  StoreText(style.Text, text->SjisText());
  style.Size = size->Position();
  StoreText(style.Font, font->SjisText());
  style.Bold = bold->isChecked() ? 1 : 0;
  style.Italic = italic->isChecked() ? 1 : 0;
  style.Align = align->ItemIndex();
}

}  // namespace

std::size_t DialogExtensionStart(std::string_view name, bool slashRule, bool slashIsSeparator) {
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsLeadByte(c)) {
      ++i;
    } else if (c == '.') {
      dot = i;
    } else if (c == '\\' || c == ':' || (slashIsSeparator && c == '/')) {
      dot = std::string_view::npos;
    }
  }
  if (dot != std::string_view::npos && slashRule && dot + 1 < name.size() &&
      (name[dot + 1] == '/' || name[dot + 1] == '\\')) {
    return std::string_view::npos;
  }
  return dot;
}

TForm2::TForm2(TFormatSettings& settings, MessageSink& messages, FileDialogs& dialogs,
               QWidget* owner)
    : QDialog(owner), settings_(settings), messages_(messages), dialogs_(dialogs) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(FromSjis(texts::kForm2Caption));

  PageControl1 = new QTabWidget;
  PageControl1->addTab(CreateTitleTab(), FromSjis(texts::kTabTitles));
  PageControl1->addTab(CreateColorTab(), FromSjis(texts::kTabColors));
  PageControl1->addTab(CreateLinkTab(), FromSjis(texts::kTabLinks));
  PageControl1->addTab(CreateAfterwordTab(), FromSjis(texts::kTabAfterword));
  PageControl1->addTab(CreateBodyTab(), FromSjis(texts::kTabBody));
  PageControl1->addTab(CreatePageBreakTab(), FromSjis(texts::kPageBreak));

  Button1 = Button(texts::kOk);
  Button2 = Button(texts::kCancel);
  Button8 = Button(texts::kLoadSettings);
  Button9 = Button(texts::kSaveSettings);
  Button1->setDefault(true);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {Button1, Button2, Button8, Button9}) buttons->addWidget(button);
  buttons->addStretch(1);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
  connect(Button8, &QPushButton::clicked, this, &TForm2::Button8Click);
  connect(Button9, &QPushButton::clicked, this, &TForm2::Button9Click);
  connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
  connect(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);
  connect(Button7, &QPushButton::clicked, this, &TForm2::Button7Click);
  connect(CheckBox16, &QCheckBox::toggled, this, &TForm2::CheckBox16Click);
  connect(CheckBox18, &QCheckBox::toggled, this, &TForm2::CheckBox18Click);
  for (ColorSwatch* swatch : {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12}) {
    connect(swatch, &ColorSwatch::Clicked, this, [this, swatch] { EditChange(swatch); });
  }
  connect(TabControl1, &QTabBar::currentChanged, this, &TForm2::TabControl1Change);
  DrawGrid1->SetDrawCell([this](QPainter& painter, int column, int row, const QRect& cell) {
    DrawGrid1DrawCell(painter, column, row, cell);
  });
  connect(DrawGrid1, &PaletteGrid::Clicked, this, &TForm2::DrawGrid1Click);

  // Creation: no colour picked; the default settings file, or the defaults without a word.
  PickedColor.reset();
  DefaultSettingsPath = ::zelvane::DefaultSettingsPath();
  if (!ReadSettingsFile(DefaultSettingsPath.view(), settings_).ok()) {
    ResetToDefaults(settings_);
    ResetPageDefaults(settings_);
  }
  SettingsToControls();
}

QWidget* TForm2::CreateTitleTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  struct Group {
    std::string_view caption;
    SjisEdit** text;
    FontBox** font;
    QCheckBox** bold;
    QCheckBox** italic;
    TrackBar** size;
    RadioGroup** align;
  };
  const Group groups[] = {
      {texts::kMainTitleGroup, &Edit1, &ComboBox1, &CheckBox1, &CheckBox2, &TrackBar1,
       &RadioGroup1},
      {texts::kSubTitleGroup, &Edit2, &ComboBox2, &CheckBox3, &CheckBox4, &TrackBar2,
       &RadioGroup2},
      {texts::kSubTitle2Group, &Edit3, &ComboBox3, &CheckBox5, &CheckBox6, &TrackBar3,
       &RadioGroup3},
  };
  for (const Group& group : groups) {
    auto* box = new QGroupBox(FromSjis(group.caption));
    auto* grid = new QGridLayout(box);
    *group.text = new SjisEdit(kTextLimit);
    *group.font = new FontBox;
    *group.bold = CheckBox(texts::kBold);
    *group.italic = CheckBox(texts::kItalic);
    *group.size = new TrackBar(1, 7);
    *group.align = new RadioGroup(FromSjis(texts::kPlace), PlaceItems(), 1);
    grid->addWidget(Label(texts::kDocumentTitleLabel), 0, 0);
    grid->addWidget(*group.text, 0, 1, 1, 3);
    grid->addWidget(Label(texts::kFontLabel), 1, 0);
    grid->addWidget(*group.font, 1, 1, 1, 3);
    grid->addWidget(Row({*group.bold, *group.italic}), 2, 0, 1, 2);
    grid->addWidget(Label(texts::kSizeLabel), 2, 2);
    grid->addWidget(WithScale(*group.size, texts::kSizeScale), 2, 3);
    grid->addWidget(*group.align, 0, 4, 3, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(box);
  }
  auto* rule = new QGroupBox(FromSjis(texts::kRuleGroup));
  auto* grid = new QGridLayout(rule);
  TrackBar4 = new TrackBar(0, 20);
  RadioGroup4 = new RadioGroup(FromSjis(texts::kPlace), PlaceItems(), 3);
  grid->addWidget(Label(texts::kRuleLengthLabel), 0, 0);
  grid->addWidget(WithValue(TrackBar4, 5), 0, 1);
  grid->addWidget(RadioGroup4, 1, 0, 1, 2);
  layout->addWidget(rule);
  layout->addStretch(1);
  return page;
}

QWidget* TForm2::CreateColorTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* swatches = new QGridLayout;
  struct Swatch {
    std::string_view label;
    ColorSwatch** edit;
  };
  const Swatch list[] = {
      {texts::kMainTitleColor, &Edit4}, {texts::kSubTitleColor, &Edit5},
      {texts::kSubTitle2Color, &Edit6}, {texts::kTextColor, &Edit7},
      {texts::kBgColor, &Edit8},        {texts::kLinkColor, &Edit9},
      {texts::kALinkColor, &Edit10},    {texts::kVLinkColor, &Edit11},
      {texts::kAfterwordColor, &Edit12},
  };
  for (int i = 0; i < 9; ++i) {
    *list[i].edit = new ColorSwatch;
    (*list[i].edit)->setFixedWidth(48);
    swatches->addWidget(Label(list[i].label), i % 5, (i / 5) * 3);
    swatches->addWidget(*list[i].edit, i % 5, (i / 5) * 3 + 1);
  }
  swatches->setColumnMinimumWidth(2, 32);
  swatches->setColumnStretch(5, 1);
  layout->addLayout(swatches);

  auto* background = new QHBoxLayout;
  Edit20 = new SjisEdit(kFileNameLimit);
  Button6 = Button(texts::kBrowseBackground);
  background->addWidget(Label(texts::kBackgroundImageLabel));
  background->addWidget(Edit20, 1);
  background->addWidget(Button6);
  layout->addLayout(background);

  TabControl1 = new QTabBar;
  for (const std::string_view tab : {texts::kBrightness5, texts::kBrightness4,
                                     texts::kBrightness3, texts::kBrightness2,
                                     texts::kBrightness1, texts::kBrightness0}) {
    TabControl1->addTab(FromSjis(tab));
  }
  TabControl1->setCurrentIndex(0);
  TabControl1->setExpanding(false);
  DrawGrid1 = new PaletteGrid;
  Button7 = Button(texts::kFullColor);
  auto* palette = new QVBoxLayout;
  palette->setSpacing(0);
  palette->addWidget(TabControl1, 0, Qt::AlignLeft);
  palette->addWidget(DrawGrid1, 0, Qt::AlignLeft);
  auto* paletteRow = new QHBoxLayout;
  paletteRow->addLayout(palette);
  paletteRow->addWidget(Button7, 0, Qt::AlignBottom);
  paletteRow->addStretch(1);
  layout->addLayout(paletteRow);
  layout->addStretch(1);
  return page;
}

QWidget* TForm2::CreateLinkTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  struct Group {
    std::string_view caption;
    std::string_view browse;
    SjisEdit** text;
    FontBox** font;
    QCheckBox** bold;
    QCheckBox** italic;
    TrackBar** size;
    RadioGroup** place;
    RadioGroup** align;
    SjisEdit** target;
    QPushButton** button;
  };
  const Group groups[] = {
      {texts::kLink1Group, texts::kBrowseLink1, &Edit13, &ComboBox4, &CheckBox7, &CheckBox8,
       &TrackBar6, &RadioGroup5, &RadioGroup6, &Edit14, &Button3},
      {texts::kLink2Group, texts::kBrowseLink2, &Edit15, &ComboBox5, &CheckBox9, &CheckBox10,
       &TrackBar7, &RadioGroup9, &RadioGroup10, &Edit16, &Button4},
  };
  for (const Group& group : groups) {
    auto* box = new QGroupBox(FromSjis(group.caption));
    auto* grid = new QGridLayout(box);
    *group.text = new SjisEdit(kTextLimit);
    *group.font = new FontBox;
    *group.bold = CheckBox(texts::kBold);
    *group.italic = CheckBox(texts::kItalic);
    *group.size = new TrackBar(1, 7);
    *group.place = new RadioGroup(FromSjis(texts::kLinkPlace),
                                  {texts::kDocumentStart, texts::kDocumentEnd}, 1);
    *group.align = new RadioGroup(FromSjis(texts::kPlace), PlaceItems(), 1);
    *group.target = new SjisEdit(kTextLimit);
    *group.button = Button(group.browse);
    grid->addWidget(Label(texts::kLinkTextLabel), 0, 0);
    grid->addWidget(*group.text, 0, 1, 1, 3);
    grid->addWidget(Label(texts::kFontLabel), 1, 0);
    grid->addWidget(*group.font, 1, 1, 1, 3);
    grid->addWidget(Row({*group.bold, *group.italic}), 2, 0, 1, 2);
    grid->addWidget(Label(texts::kSizeLabel), 2, 2);
    grid->addWidget(WithScale(*group.size, texts::kSizeScale), 2, 3);
    grid->addWidget(Label(texts::kLinkTargetLabel), 3, 0);
    auto* target = new QHBoxLayout;
    target->addWidget(*group.target, 1);
    target->addWidget(*group.button);
    grid->addLayout(target, 3, 1, 1, 3);
    grid->addWidget(*group.place, 0, 4, 4, 1);
    grid->addWidget(*group.align, 0, 5, 4, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(box);
  }
  CheckBox11 = CheckBox(texts::kLinkBreak);
  layout->addWidget(CheckBox11);
  auto* inside = new QGroupBox(FromSjis(texts::kInDocumentLinksGroup));
  auto* form = new QFormLayout(inside);
  Edit17 = new SjisEdit(kTextLimit);
  Edit18 = new SjisEdit(kTextLimit);
  Edit21 = new SjisEdit(kTextLimit);
  form->addRow(Label(texts::kTopLinkLabel), Edit17);
  form->addRow(Label(texts::kNextLinkLabel), Edit18);
  form->addRow(Label(texts::kPrevPageLinkLabel), Edit21);
  layout->addWidget(inside);
  layout->addStretch(1);
  return page;
}

QWidget* TForm2::CreateAfterwordTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  TrackBar5 = new TrackBar(0, 20);
  Edit19 = new SjisEdit(kFileNameLimit);
  Button5 = Button(texts::kBrowseAfterword);
  ComboBox6 = new FontBox;
  CheckBox12 = CheckBox(texts::kBold);
  CheckBox13 = CheckBox(texts::kItalic);
  TrackBar8 = new TrackBar(1, 7);
  RadioGroup8 = new RadioGroup(FromSjis(texts::kIndent), {texts::kIndentNone, texts::kIndentOn}, 2);
  grid->addWidget(Label(texts::kRuleLengthLabel), 0, 0);
  grid->addWidget(WithValue(TrackBar5, 5), 0, 1, 1, 3);
  grid->addWidget(Label(texts::kAfterwordFileLabel), 1, 0);
  auto* file = new QHBoxLayout;
  file->addWidget(Edit19, 1);
  file->addWidget(Button5);
  grid->addLayout(file, 1, 1, 1, 3);
  grid->addWidget(Label(texts::kFontLabel), 2, 0);
  grid->addWidget(ComboBox6, 2, 1, 1, 3);
  grid->addWidget(Row({CheckBox12, CheckBox13}), 3, 0, 1, 2);
  grid->addWidget(Label(texts::kSizeLabel), 3, 2);
  grid->addWidget(WithScale(TrackBar8, texts::kSizeScale), 3, 3);
  grid->addWidget(RadioGroup8, 4, 0, 1, 4);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(5, 1);
  return page;
}

QWidget* TForm2::CreateBodyTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* grid = new QGridLayout;
  TrackBar9 = new TrackBar(1, 30);
  TrackBar10 = new TrackBar(10, 30);
  TrackBar11 = new TrackBar(1, 10);
  grid->addWidget(Label(texts::kLinesPerPageLabel), 0, 0);
  grid->addWidget(WithValue(TrackBar9), 0, 1);
  grid->addWidget(Label(texts::kCharsPerLineLabel), 1, 0);
  grid->addWidget(WithValue(TrackBar10), 1, 1);
  grid->addWidget(Label(texts::kColumnGapLabel), 2, 0);
  grid->addWidget(WithScale(TrackBar11, texts::kColumnGapScale), 2, 1);
  layout->addLayout(grid);
  RadioGroup7 = new RadioGroup(FromSjis(texts::kFontLabel), {texts::kGothic, texts::kMincho}, 2);
  layout->addWidget(RadioGroup7);
  CheckBox14 = CheckBox(texts::kSkipBlankLines);
  CheckBox15 = CheckBox(texts::kNoRubyPlain);
  layout->addWidget(CheckBox14);
  layout->addWidget(CheckBox15);
  auto* sizes = new QGroupBox(FromSjis(texts::kFontSizeGroup));
  auto* sizeGrid = new QGridLayout(sizes);
  RadioButton1 = new QRadioButton(FromSjis(texts::kFontSizeDefault));
  RadioButton2 = new QRadioButton(FromSjis(texts::kFontSizeSpecified));
  TrackBar12 = new TrackBar(5, 25);
  TrackBar13 = new TrackBar(1, 6);
  sizeGrid->addWidget(RadioButton1, 0, 0, 1, 2);
  sizeGrid->addWidget(RadioButton2, 1, 0, 1, 2);
  sizeGrid->addWidget(Label(texts::kFontSizePxLabel), 2, 0);
  sizeGrid->addWidget(WithValue(TrackBar12), 2, 1);
  sizeGrid->addWidget(Label(texts::kFontSizeNoCssLabel), 3, 0);
  sizeGrid->addWidget(WithValue(TrackBar13), 3, 1);
  layout->addWidget(sizes);
  layout->addStretch(1);
  return page;
}

QWidget* TForm2::CreatePageBreakTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  CheckBox16 = CheckBox(texts::kPageBreak);
  CSpinEdit1 = new SpinEdit(100, 1500, 10);
  CSpinEdit2 = new SpinEdit(100, 1000, 10);
  CheckBox17 = CheckBox(texts::kPageNumbers);
  CheckBox18 = CheckBox(texts::kPageWindow);
  CheckBox19 = CheckBox(texts::kPageWindowImages);
  grid->addWidget(CheckBox16, 0, 0, 1, 2);
  grid->addWidget(Label(texts::kWindowWidthLabel), 1, 0);
  grid->addWidget(CSpinEdit1, 1, 1);
  grid->addWidget(Label(texts::kWindowHeightLabel), 2, 0);
  grid->addWidget(CSpinEdit2, 2, 1);
  grid->addWidget(CheckBox17, 3, 0, 1, 2);
  grid->addWidget(CheckBox18, 4, 0, 1, 2);
  grid->addWidget(CheckBox19, 5, 0, 1, 2);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(6, 1);
  return page;
}

void TForm2::SettingsToControls() {
  TFormatSettings& s = settings_;
  ShowStyle(s.MainTitle, Edit1, ComboBox1, CheckBox1, CheckBox2, TrackBar1, RadioGroup1);
  ShowStyle(s.SubTitle, Edit2, ComboBox2, CheckBox3, CheckBox4, TrackBar2, RadioGroup2);
  ShowStyle(s.SubTitle2, Edit3, ComboBox3, CheckBox5, CheckBox6, TrackBar3, RadioGroup3);
  TrackBar4->SetPosition(s.RuleLength / 5);
  RadioGroup4->SetItemIndex(s.RuleAlign);

  Edit4->SetColor(TextToColor(s.MainTitle.Color));
  Edit5->SetColor(TextToColor(s.SubTitle.Color));
  Edit6->SetColor(TextToColor(s.SubTitle2.Color));
  Edit7->SetColor(TextToColor(s.TextColor));
  Edit8->SetColor(TextToColor(s.BgColor));
  Edit9->SetColor(TextToColor(s.LinkColor));
  Edit10->SetColor(TextToColor(s.ALinkColor));
  Edit11->SetColor(TextToColor(s.VLinkColor));
  Edit12->SetColor(TextToColor(s.Afterword.Color));
  Edit20->SetSjisText(s.BackgroundImage.view());

  ShowStyle(s.Link1, Edit13, ComboBox4, CheckBox7, CheckBox8, TrackBar6, RadioGroup6);
  RadioGroup5->SetItemIndex(s.Link1Place);
  Edit14->SetSjisText(s.Link1Target.view());
  ShowStyle(s.Link2, Edit15, ComboBox5, CheckBox9, CheckBox10, TrackBar7, RadioGroup10);
  RadioGroup9->SetItemIndex(s.Link2Place);
  Edit16->SetSjisText(s.Link2Target.view());
  CheckBox11->setChecked(s.LinkBreak != 0);
  Edit17->SetSjisText(s.TopLinkText.view());
  Edit18->SetSjisText(s.NextLinkText.view());
  Edit21->SetSjisText(s.PrevPageLinkText.view());

  TrackBar5->SetPosition(s.AfterwordRuleLength / 5);
  ShowStyle(s.Afterword, Edit19, ComboBox6, CheckBox12, CheckBox13, TrackBar8, RadioGroup8);

  TrackBar9->SetPosition(s.LinesPerPage);
  TrackBar10->SetPosition(s.CharsPerLine);
  TrackBar11->SetPosition(s.ColumnGap + 1);
  RadioGroup7->SetItemIndex(s.BodyFont);
  CheckBox14->setChecked(s.SkipBlankLines != 0);
  CheckBox15->setChecked(s.NoRubyPlain != 0);
  (s.FontSizeMode == 0 ? RadioButton1 : RadioButton2)->setChecked(true);
  TrackBar12->SetPosition(s.FontSizePx);
  TrackBar13->SetPosition(s.FontSizeNoCss);

  CheckBox16->setChecked(s.PageBreak != 0);
  CSpinEdit1->SetValue(s.WindowWidth);
  CSpinEdit2->SetValue(s.WindowHeight);
  CheckBox17->setChecked(s.PageNumbers != 0);
  CheckBox18->setChecked(s.PageWindow != 0);
  CheckBox19->setChecked(s.PageWindowImages != 0);

  CheckBox16Click();
  if (s.PageBreak != 0) CheckBox18Click();
}

int TForm2::ControlsToSettings() {
  // The two names are checked before anything is stored.
  std::string background = Edit20->SjisText();
  const std::size_t backgroundDot = DialogExtensionStart(background, true, false);
  if (backgroundDot != std::string::npos &&
      !ExtensionIsOneOf(background, backgroundDot, {".gif", ".jpeg", ".jpg", ".png"})) {
    messages_.ShowMessage(texts::kBackgroundNotImage, MessageKind::kFailure);
    return 1;
  }
  std::string afterword = Edit19->SjisText();
  const std::size_t afterwordDot = DialogExtensionStart(afterword, true, false);
  if (afterwordDot != std::string::npos && !ExtensionIsOneOf(afterword, afterwordDot, {".txt"})) {
    messages_.ShowMessage(texts::kAfterwordNotText, MessageKind::kFailure);
    return 1;
  }
  if (!background.empty() && backgroundDot == std::string::npos) background += ".gif";
  if (!afterword.empty() && afterwordDot == std::string::npos) afterword += ".txt";
  // Only a browse button can put a name longer than its box takes; it must fit its field.
  const std::string link1Target = Edit14->SjisText();
  const std::string link2Target = Edit16->SjisText();
  const std::string* const names[] = {&background, &link1Target, &link2Target, &afterword};
  for (const std::string* name : names) {
    if (name->size() > FixedText<256>::kCapacity) {
      messages_.ShowMessage(std::string(messages::kNameTooLong) + *name, MessageKind::kFailure);
      return 1;
    }
  }

  TFormatSettings& s = settings_;
  StoreStyle(s.MainTitle, Edit1, ComboBox1, CheckBox1, CheckBox2, TrackBar1, RadioGroup1);
  s.MainTitle.Color = ColorToText(Edit4->Color());
  StoreStyle(s.SubTitle, Edit2, ComboBox2, CheckBox3, CheckBox4, TrackBar2, RadioGroup2);
  s.SubTitle.Color = ColorToText(Edit5->Color());
  StoreStyle(s.SubTitle2, Edit3, ComboBox3, CheckBox5, CheckBox6, TrackBar3, RadioGroup3);
  s.SubTitle2.Color = ColorToText(Edit6->Color());
  s.RuleLength = TrackBar4->Position() * 5;
  s.RuleAlign = RadioGroup4->ItemIndex();
  s.TextColor = ColorToText(Edit7->Color());
  s.BgColor = ColorToText(Edit8->Color());
  s.LinkColor = ColorToText(Edit9->Color());
  s.ALinkColor = ColorToText(Edit10->Color());
  s.VLinkColor = ColorToText(Edit11->Color());
  StoreText(s.BackgroundImage, background);
  ReplaceChar(s.BackgroundImage.bytes, '\\', '/');

  StoreStyle(s.Link1, Edit13, ComboBox4, CheckBox7, CheckBox8, TrackBar6, RadioGroup6);
  s.Link1Place = RadioGroup5->ItemIndex();
  StoreText(s.Link1Target, link1Target);
  ReplaceChar(s.Link1Target.bytes, '\\', '/');
  StoreStyle(s.Link2, Edit15, ComboBox5, CheckBox9, CheckBox10, TrackBar7, RadioGroup10);
  s.Link2Place = RadioGroup9->ItemIndex();
  StoreText(s.Link2Target, link2Target);
  ReplaceChar(s.Link2Target.bytes, '\\', '/');
  s.LinkBreak = CheckBox11->isChecked() ? 1 : 0;
  StoreText(s.TopLinkText, Edit17->SjisText());
  StoreText(s.NextLinkText, Edit18->SjisText());
  StoreText(s.PrevPageLinkText, Edit21->SjisText());

  StoreStyle(s.Afterword, Edit19, ComboBox6, CheckBox12, CheckBox13, TrackBar8, RadioGroup8);
  StoreText(s.Afterword.Text, afterword);  // with its ".txt"; back slashes stay
  s.Afterword.Color = ColorToText(Edit12->Color());
  s.AfterwordRuleLength = TrackBar5->Position() * 5;

  s.LinesPerPage = TrackBar9->Position();
  s.CharsPerLine = TrackBar10->Position();
  s.BodyFont = RadioGroup7->ItemIndex();
  s.ColumnGap = TrackBar11->Position() - 1;
  s.SkipBlankLines = CheckBox14->isChecked() ? 1 : 0;
  s.NoRubyPlain = CheckBox15->isChecked() ? 1 : 0;
  s.FontSizeMode = RadioButton2->isChecked() ? 1 : 0;
  s.FontSizePx = TrackBar12->Position();
  s.FontSizeNoCss = TrackBar13->Position();

  s.PageBreak = CheckBox16->isChecked() ? 1 : 0;
  s.PageNumbers = CheckBox17->isChecked() ? 1 : 0;
  s.PageWindow = CheckBox18->isChecked() ? 1 : 0;
  s.PageWindowImages = CheckBox19->isChecked() ? 1 : 0;
  s.WindowWidth = CSpinEdit1->Value();
  s.WindowHeight = CSpinEdit2->Value();

  NormalizePageOptions(s);
  // The box follows the rule; the page-split boxes keep their ticks when the mode is off.
  if (s.PageBreak != 0) CheckBox15->setChecked(true);
  return 0;
}

void TForm2::Button1Click() {
  if (ControlsToSettings() == 0) accept();
}

void TForm2::Button2Click() { reject(); }

void TForm2::Button8Click() {
  const auto picked = dialogs_.OpenFile(this, texts::kSettingsFilter, 1);
  if (!picked) return;
  const auto path = ToSjis(*picked);
  if (!path) {
    messages_.ShowMessage(std::string(messages::kNotShiftJis) + ToSjisForMessage(*picked),
                          MessageKind::kFailure);
    return;
  }
  if (!ReadSettingsFile(*path, settings_).ok()) {
    messages_.ShowMessage(texts::kSettingsReadError, MessageKind::kFailure);
    return;
  }
  SettingsToControls();
}

void TForm2::Button9Click() {
  if (ControlsToSettings() != 0) return;
  const auto picked = dialogs_.SaveFile(this, texts::kSettingsFilter, 1);
  if (!picked) return;
  auto path = ToSjis(*picked);
  if (!path) {
    messages_.ShowMessage(std::string(messages::kNotShiftJis) + ToSjisForMessage(*picked),
                          MessageKind::kFailure);
    return;
  }
  // The dialog gives a full path: "/" ends a folder name here, so "my.dir/format" gets ".ini".
  if (DialogExtensionStart(*path, false, true) == std::string::npos) *path += ".ini";
  const SettingsWriteResult result = WriteSettingsFile(*path, settings_);
  if (!result.ok()) ShowSettingsWriteFailure(messages_, result);
}

void TForm2::Browse(int filterIndex, SjisEdit* edit) {
  PutPickedPath(dialogs_.OpenFile(this, texts::kBrowseFilter, filterIndex), *edit, messages_);
}

void TForm2::Button3Click() { Browse(2, Edit14); }
void TForm2::Button4Click() { Browse(2, Edit16); }
void TForm2::Button5Click() { Browse(3, Edit19); }
void TForm2::Button6Click() { Browse(1, Edit20); }

void TForm2::CheckBox16Click() {
  const bool pageBreak = CheckBox16->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{CheckBox17, CheckBox18, CSpinEdit1,
                                                          CSpinEdit2}) {
    SetEnabledWithTextColor(control, pageBreak);
  }
  SetEnabledWithTextColor(CheckBox19, pageBreak && CheckBox18->isChecked());
}

void TForm2::CheckBox18Click() { SetEnabledWithTextColor(CheckBox19, CheckBox18->isChecked()); }

void TForm2::EditChange(ColorSwatch* sender) {
  if (PickedColor) sender->SetColor(*PickedColor);
}

void TForm2::Button7Click() {
  if (const auto chosen = dialogs_.ChooseColor(this)) PickedColor = *chosen;
}

void TForm2::TabControl1Change() { DrawGrid1->update(); }

void TForm2::DrawGrid1DrawCell(QPainter& painter, int column, int row, const QRect& cell) {
  painter.fillRect(cell, Qt::white);
  if (const auto color = PaletteColor(TabControl1->currentIndex(), column, row)) {
    painter.fillRect(cell, QColor(color->red, color->green, color->blue));
  }
}

void TForm2::DrawGrid1Click() {
  if (const auto color = PaletteColor(TabControl1->currentIndex(), DrawGrid1->Col(),
                                      DrawGrid1->Row())) {
    PickedColor = *color;
  }
}

}  // namespace zelvane
