// The format settings dialog driven through its controls and handlers: creation, the two name
// checks, storing on OK, the page-split rules, loading and saving settings files.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <set>

#include "core/format_settings.h"
#include "settings/settings_fields.h"
#include "settings/settings_file.h"
#include "test_support.h"
#include "ui/form_texts.h"
#include "ui/qtest_registry.h"
#include "ui/settings_dialog.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {
namespace {

bool SameSettings(const TFormatSettings& a, const TFormatSettings& b) {
  return MakeSettingsImage(a) == MakeSettingsImage(b);
}

// A dialog created in a fresh working directory, as at start-up.
struct Fixture {
  TempFolder folder;
  ScopedWorkingDirectory here{folder.path()};
  TFormatSettings settings{};
  RecordingMessages messages;
  FakeDialogs dialogs;
  std::unique_ptr<TForm2> form;

  Fixture() { Create(); }
  void Create() {
    form = std::make_unique<TForm2>(settings, messages, dialogs);
    form->show();  // shown, not modal, so that clicks land as a user's do
  }
};

TFormatSettings DefaultsAfterOk() {
  TFormatSettings settings = DefaultFormatSettings();
  settings.BgColor.Assign("#FFFFFF");
  return settings;
}

// The fields in which a record differs from the expected one: "Name=actual (expected ...)".
std::string Differences(const TFormatSettings& actual, const TFormatSettings& expected) {
  const std::vector<std::string> is = FormatSettingsAsLines(actual);
  const std::vector<std::string> want = FormatSettingsAsLines(expected);
  std::string differences;
  for (std::size_t i = 0; i < is.size(); ++i) {
    if (is[i] != want[i]) differences += " " + is[i] + " (expected " + want[i] + ")";
  }
  return differences;
}

std::string_view FieldName(const SettingControl& row) {
  return row.setting.substr(0, row.setting.find('='));
}

// A value of a row's field, in the text form --set takes, and what its control then holds in
// the same form: the text, "#RRGGBB", 0 or 1 for a tick, the position, value or item index.
struct Sample {
  std::string stored;
  std::string shown;
};

// The ends of a track bar or spin edit stand for the ends of the field; the middle goes through
// the row's scale and offset.
std::vector<Sample> Samples(const SettingControl& row, const SettingField& field,
                            const QWidget* control) {
  const std::string name = field.Name();
  switch (row.kind) {
    case ControlKind::kText: return {{name, name}, {Sjis("縦書き表"), Sjis("縦書き表")}};
    case ControlKind::kPath: {
      // "表" ends in 0x5C, which is no back slash to fold.
      std::string path = Sjis("表/") + name;
      if (field.form == TextForm::kImageFile) path += ".png";
      if (field.form == TextForm::kAfterwordFile) path += ".txt";
      return {{path, path}};
    }
    case ControlKind::kFont:
      return {{std::string(form_texts::kFontMincho), std::string(form_texts::kFontMincho)},
              {"Osaka", "Osaka"}};
    case ControlKind::kColor: return {{"#123456", "#123456"}, {"#FEDCBA", "#FEDCBA"}};
    case ControlKind::kCheck: return {{"0", "0"}, {"1", "1"}};
    case ControlKind::kChoice:
      return {{std::string(row.setting.substr(row.setting.find('=') + 1)), "1"}};
    case ControlKind::kItem: {
      std::vector<Sample> samples;
      for (int item = 0; item < qobject_cast<const RadioGroup*>(control)->Count(); ++item) {
        samples.push_back({std::to_string(item), std::to_string(item)});
      }
      return samples;
    }
    case ControlKind::kTrackBar:
    case ControlKind::kSpin: break;
  }
  int minimum = 0;
  int maximum = 0;
  if (const auto* bar = qobject_cast<const TrackBar*>(control)) {
    minimum = bar->minimum();
    maximum = bar->maximum();
  } else if (const auto* spin = qobject_cast<const SpinEdit*>(control)) {
    minimum = spin->minimum();
    maximum = spin->maximum();
  }
  const int middle = (minimum + maximum) / 2;
  return {{std::to_string(field.minimum), std::to_string(minimum)},
          {std::to_string(field.maximum), std::to_string(maximum)},
          {std::to_string(middle * row.scale + row.offset), std::to_string(middle)}};
}

// What a control holds, in the form of Sample::shown.
std::string Shown(const SettingControl& row, const QWidget* control) {
  switch (row.kind) {
    case ControlKind::kText:
    case ControlKind::kPath:
      if (const auto* edit = qobject_cast<const SjisEdit*>(control)) return edit->SjisText();
      break;
    case ControlKind::kFont:
      if (const auto* font = qobject_cast<const FontBox*>(control)) return font->SjisText();
      break;
    case ControlKind::kColor:
      if (const auto* swatch = qobject_cast<const ColorSwatch*>(control)) {
        return std::string(ColorToText(swatch->Color()).view());
      }
      break;
    case ControlKind::kCheck:
    case ControlKind::kChoice:
      if (const auto* box = qobject_cast<const QAbstractButton*>(control)) {
        return box->isChecked() ? "1" : "0";
      }
      break;
    case ControlKind::kTrackBar:
      if (const auto* bar = qobject_cast<const TrackBar*>(control)) {
        return std::to_string(bar->Position());
      }
      break;
    case ControlKind::kSpin:
      if (const auto* spin = qobject_cast<const SpinEdit*>(control)) {
        return std::to_string(spin->Value());
      }
      break;
    case ControlKind::kItem:
      if (const auto* group = qobject_cast<const RadioGroup*>(control)) {
        return std::to_string(group->ItemIndex());
      }
      break;
  }
  return "(a control of another kind)";
}

// Puts a Sample::shown into a control as a user would leave it.
void Put(const SettingControl& row, QWidget* control, const std::string& shown) {
  switch (row.kind) {
    case ControlKind::kText:
    case ControlKind::kPath: qobject_cast<SjisEdit*>(control)->SetSjisText(shown); break;
    case ControlKind::kFont: qobject_cast<FontBox*>(control)->SetSjisText(shown); break;
    case ControlKind::kColor: {
      ColorText text{};
      text.Assign(shown);
      qobject_cast<ColorSwatch*>(control)->SetColor(TextToColor(text));
      break;
    }
    case ControlKind::kCheck:
    case ControlKind::kChoice:
      qobject_cast<QAbstractButton*>(control)->setChecked(shown == "1");
      break;
    case ControlKind::kTrackBar:
      qobject_cast<TrackBar*>(control)->SetPosition(std::stoi(shown));
      break;
    case ControlKind::kSpin: qobject_cast<SpinEdit*>(control)->SetValue(std::stoi(shown)); break;
    case ControlKind::kItem:
      qobject_cast<RadioGroup*>(control)->SetItemIndex(std::stoi(shown));
      break;
  }
}

// A record as OK leaves it (page options by their rules) with field holding value, and the same
// record before the field was set. The page-split group needs "改ページ" and "改頁ウインドウ出力"
// on to hold a 1; "標準・横書きにルビを出力しない" needs "改ページ" off to hold a 0.
std::pair<TFormatSettings, TFormatSettings> RecordsFor(const SettingField& field,
                                                       const std::string& value) {
  TFormatSettings before = DefaultsAfterOk();
  TFormatSettings after = before;
  for (const bool pageBreak : {false, true}) {
    before = DefaultsAfterOk();
    before.PageBreak = pageBreak ? 1 : 0;
    before.PageWindow = pageBreak ? 1 : 0;
    NormalizePageOptions(before);
    after = before;
    if (!SetSettingValue(after, field, value).ok()) break;
    NormalizePageOptions(after);
    if (FormatSettingValue(field, after) == value) break;
  }
  return {before, after};
}

}  // namespace

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // No settings file: the defaults, silently, and the controls show them.
  void firstStartShowsDefaults() {
    Fixture f;
    QVERIFY(f.messages.entries.empty());
    QVERIFY(SameSettings(f.settings, DefaultFormatSettings()));
    QCOMPARE(f.settings.BgColor.view(), std::string_view("#ffffff"));
    QCOMPARE(f.form->DefaultSettingsPath.view(), std::string_view(f.folder / "zelvane.ini"));
    QVERIFY(!f.form->PickedColor);
    TForm2& d = *f.form;
    QCOMPARE(d.Control<SjisEdit>("MainTitle.Text")->text(), QString());
    const std::pair<const char*, int> positions[] = {
        {"MainTitle.Size", 7}, {"RuleLength", 12}, {"LinesPerPage", 15}, {"CharsPerLine", 15},
        {"ColumnGap", 1},      {"FontSizePx", 16}, {"FontSizeNoCss", 4},
    };
    for (const auto& [setting, position] : positions) {
      QCOMPARE(d.Control<TrackBar>(setting)->Position(), position);
    }
    QCOMPARE(d.Control<RadioGroup>("MainTitle.Align")->ItemIndex(), 1);
    QCOMPARE(d.Control<RadioGroup>("Link1.Align")->ItemIndex(), 2);
    QCOMPARE(d.Control<RadioGroup>("Link1Place")->ItemIndex(), 0);
    QCOMPARE(d.Control<ColorSwatch>("BgColor")->Color(), (RgbColor{255, 255, 255}));
    QCOMPARE(d.Control<ColorSwatch>("LinkColor")->Color(), (RgbColor{0, 0, 255}));
    QCOMPARE(d.Control<ColorSwatch>("VLinkColor")->Color(), (RgbColor{0x80, 0, 0x80}));
    QVERIFY(d.Control<QRadioButton>("FontSizeMode=0")->isChecked());
    QCOMPARE(d.Control<SpinEdit>("WindowWidth")->Value(), 600);
    QCOMPARE(d.Control<SpinEdit>("WindowHeight")->Value(), 400);
    QVERIFY(!d.Control("PageNumbers")->isEnabled());
    QCOMPARE(Named<QTabBar>(d, "TabControl1")->currentIndex(), 0);
    QCOMPARE(Named<QTabWidget>(d, "PageControl1")->currentIndex(), 0);

    // OK stores the same record, with the background colour now in upper case.
    d.Button1Click();
    QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    QVERIFY(SameSettings(f.settings, DefaultsAfterOk()));
  }

  void captionsAreTheDesignsTexts() {
    Fixture f;
    TForm2& d = *f.form;
    QCOMPARE(d.windowTitle(), Screen("書式設定"));
    const QStringList tabs = {Screen("タイトル"), Screen("色"),   Screen("リンク"),
                              Screen("後書き"),   Screen("本文"), Screen("改ページ")};
    for (int i = 0; i < tabs.size(); ++i) {
      QCOMPARE(Named<QTabWidget>(d, "PageControl1")->tabText(i), tabs[i]);
    }
    const QStringList palette = {Screen("明５"), Screen("明４"), Screen("明３"),
                                 Screen("明２"), Screen("明１"), Screen("明０")};
    for (int i = 0; i < palette.size(); ++i) {
      QCOMPARE(Named<QTabBar>(d, "TabControl1")->tabText(i), palette[i]);
    }
    const std::pair<const char*, const char*> buttons[] = {
        {"Button1", "ＯＫ"},        {"Button2", "キャンセル"},  {"Button8", "書式読込"},
        {"Button9", "書式書込"},    {"Button6", "参照(&G)..."}, {"Button3", "参照(&L)..."},
        {"Button4", "参照(&M)..."}, {"Button5", "参照(&T)..."}, {"Button7", "フルカラー(&F)"},
    };
    for (const auto& [design, caption] : buttons) {
      QCOMPARE(Named<QPushButton>(d, design)->text(), Screen(caption));
    }
    const std::pair<const char*, const char*> captions[] = {
        {"MainTitle.Bold", "太字"},
        {"MainTitle.Italic", "斜体"},
        {"LinkBreak", "同一位置の時の改行あり"},
        {"SkipBlankLines", "空行を出力しない"},
        {"NoRubyPlain", "標準・横書きにルビを出力しない"},
        {"PageBreak", "改ページ"},
        {"PageNumbers", "頁数出力"},
        {"PageWindow", "改頁ウインドウ出力"},
        {"PageWindowImages", "イメージ使用"},
        {"FontSizeMode=0", "デフォルト(Win:16px MacIE5:14px NoCSS:size4)"},
        {"FontSizeMode=1", "指定(各自の責任において変更して下さい)"},
    };
    for (const auto& [setting, caption] : captions) {
      QCOMPARE(d.Control<QAbstractButton>(setting)->text(), Screen(caption));
    }
    QCOMPARE(d.Control<RadioGroup>("Link1Place")->title(), Screen("文内位置"));
    QCOMPARE(d.Control<RadioGroup>("Afterword.Align")->title(), Screen("インデント"));
    QCOMPARE(d.Control<RadioGroup>("Afterword.Align")->Item(1)->text(), Screen("あり"));
    QCOMPARE(d.Control<RadioGroup>("MainTitle.Align")->Item(2)->text(), Screen("右側"));
    QCOMPARE(d.Control<RadioGroup>("BodyFont")->Item(1)->text(), Screen("明朝"));
    // Labels: every text the design gives is on the form.
    QStringList labels;
    for (const QLabel* label : d.findChildren<QLabel*>()) labels << label->text();
    for (const char* label : {"文書タイトル",
                              "フォント",
                              "サイズ",
                              "罫線長さ",
                              "メインタイトル色",
                              "読込済リンク色",
                              "後書文色",
                              "背景イメージ",
                              "リンク先",
                              "テキスト",
                              "文書頭へのリンク",
                              "次項へのリンク",
                              "前頁へのリンク",
                              "後書きファイル名",
                              "行数",
                              "文字数",
                              "段間",
                              "Win/Mac",
                              "CSS未対応",
                              "本文ウインドウ 幅",
                              "高さ",
                              "10"}) {
      QVERIFY2(labels.contains(Screen(label)), label);
    }
  }

  void rangesOfTheControls() {
    Fixture f;
    TForm2& d = *f.form;
    const struct {
      const char* setting;
      int minimum, maximum;
    } bars[] = {
        {"MainTitle.Size", 1, 7}, {"SubTitle.Size", 1, 7},        {"SubTitle2.Size", 1, 7},
        {"RuleLength", 0, 20},    {"AfterwordRuleLength", 0, 20}, {"Link1.Size", 1, 7},
        {"Link2.Size", 1, 7},     {"Afterword.Size", 1, 7},       {"LinesPerPage", 1, 30},
        {"CharsPerLine", 10, 30}, {"ColumnGap", 1, 10},           {"FontSizePx", 5, 25},
        {"FontSizeNoCss", 1, 6},
    };
    for (const auto& b : bars) {
      QCOMPARE(d.Control<TrackBar>(b.setting)->minimum(), b.minimum);
      QCOMPARE(d.Control<TrackBar>(b.setting)->maximum(), b.maximum);
    }
    QCOMPARE(d.Control<SpinEdit>("WindowWidth")->minimum(), 100);
    QCOMPARE(d.Control<SpinEdit>("WindowWidth")->maximum(), 1500);
    QCOMPARE(d.Control<SpinEdit>("WindowWidth")->singleStep(), 10);
    QCOMPARE(d.Control<SpinEdit>("WindowHeight")->maximum(), 1000);
    const std::pair<const char*, int> limits[] = {
        {"MainTitle.Text", 255},   {"SubTitle.Text", 255},  {"SubTitle2.Text", 255},
        {"Link1.Text", 255},       {"Link1Target", 255},    {"Link2.Text", 255},
        {"Link2Target", 255},      {"TopLinkText", 255},    {"NextLinkText", 255},
        {"PrevPageLinkText", 255}, {"Afterword.Text", 250}, {"BackgroundImage", 250},
    };
    for (const auto& [setting, limit] : limits) {
      QCOMPARE(d.Control<SjisEdit>(setting)->ByteLimit(), limit);
    }
    QCOMPARE(d.Control<RadioGroup>("RuleAlign")->Count(), 3);
    QCOMPARE(d.Control<RadioGroup>("Link2Place")->Count(), 2);
  }

  // The background name: no extension gets ".gif" (a "." right before "/" is no extension), an
  // image extension stays as typed, anything else is refused with nothing stored.
  void backgroundNames() {
    const struct {
      std::string typed;
      std::optional<std::string> stored;  // nullopt: refused
    } cases[] = {
        {"images/back", "images/back.gif"},
        {"../img/back", "../img/back.gif"},
        {"bg.PNG", "bg.PNG"},
        {"bg.jpeg", "bg.jpeg"},
        {"img\\back", "img/back.gif"},
        {"C:\\pic.dir\\back", "C:/pic.dir/back.gif"},
        {"back.gif x", "back.gif x"},
        {"", ""},
        {"a.bmp", std::nullopt},
        {"img.dir/back", std::nullopt},   // the "." is followed by "dir/back"
        {Sjis("画像.ソ"), std::nullopt},  // "ソ" ends in 0x5C, which is no separator
        {Sjis("素材ソ\\back"), Sjis("素材ソ/back.gif")},
    };
    for (const auto& c : cases) {
      Fixture f;
      f.form->Control<SjisEdit>("MainTitle.Text")->SetSjisText("title");
      f.form->Control<SjisEdit>("BackgroundImage")->SetSjisText(c.typed);
      const TFormatSettings before = f.settings;
      f.form->Button1Click();
      if (c.stored) {
        QVERIFY2(f.messages.entries.empty(), c.typed.c_str());
        QCOMPARE(f.settings.BackgroundImage.view(), std::string_view(*c.stored));
        QCOMPARE(f.settings.MainTitle.Text.view(), std::string_view("title"));
      } else {
        QCOMPARE(
            ShownTexts(f.messages),
            std::vector<std::string>{"背景ファイルがイメージでありません\n設定しなおして下さい"});
        QVERIFY(SameSettings(f.settings, before));
        QVERIFY(f.form->result() != QDialog::Accepted);
        QCOMPARE(f.form->Control<SjisEdit>("BackgroundImage")->SjisText(),
                 c.typed);  // the controls stay too
      }
    }
  }

  void afterwordNames() {
    const struct {
      std::string typed;
      std::optional<std::string> stored;
    } cases[] = {
        {"notes", "notes.txt"},
        {"notes.TXT", "notes.TXT"},
        {"dir\\notes", "dir\\notes.txt"},  // back slashes stay in the afterword name
        {"../notes", "../notes.txt"},
        {"notes.htm", std::nullopt},
        {"", ""},
    };
    for (const auto& c : cases) {
      Fixture f;
      f.form->Control<SjisEdit>("Afterword.Text")->SetSjisText(c.typed);
      f.form->Button1Click();
      if (c.stored) {
        QVERIFY2(f.messages.entries.empty(), c.typed.c_str());
        QCOMPARE(f.settings.Afterword.Text.view(), std::string_view(*c.stored));
      } else {
        QCOMPARE(
            ShownTexts(f.messages),
            std::vector<std::string>{"後書きファイルがテキストでありません\n設定しなおして下さい"});
        QVERIFY(SameSettings(f.settings, DefaultFormatSettings()));
      }
    }
  }

  // Every control reaches its field: change each, press OK, compare.
  void okStoresEveryControl() {
    Fixture f;
    TForm2& d = *f.form;
    const std::pair<const char*, std::string> texts[] = {
        {"MainTitle.Text", Sjis("縦書き")},
        {"SubTitle.Text", "sub"},
        {"SubTitle2.Text", "sub2"},
        {"Link1.Text", "home"},
        {"Link1Target", "..\\index.htm"},
        {"Link2.Text", "two"},
        {"Link2Target", "http://example.invalid/"},
        {"TopLinkText", Sjis("先頭へ")},
        {"NextLinkText", Sjis("次へ")},
        {"PrevPageLinkText", Sjis("前へ")},
    };
    for (const auto& [setting, text] : texts) d.Control<SjisEdit>(setting)->SetSjisText(text);
    d.Control<FontBox>("MainTitle.Font")->setCurrentIndex(1);
    d.Control<FontBox>("Link1.Font")->SetSjisText("Osaka");
    for (const char* setting : {"MainTitle.Bold", "SubTitle.Italic", "Link1.Italic", "LinkBreak",
                                "Afterword.Italic", "SkipBlankLines"}) {
      d.Control<QCheckBox>(setting)->setChecked(true);
    }
    const std::pair<const char*, int> positions[] = {
        {"MainTitle.Size", 3}, {"SubTitle2.Size", 1},      {"RuleLength", 20},
        {"Link1.Size", 5},     {"AfterwordRuleLength", 7}, {"Afterword.Size", 4},
        {"LinesPerPage", 20},  {"CharsPerLine", 30},       {"ColumnGap", 10},
        {"FontSizePx", 25},    {"FontSizeNoCss", 1},
    };
    for (const auto& [setting, position] : positions) {
      d.Control<TrackBar>(setting)->SetPosition(position);
    }
    const std::pair<const char*, int> items[] = {
        {"MainTitle.Align", 2}, {"RuleAlign", 0},       {"Link1Place", 1}, {"Link1.Align", 0},
        {"Link2Place", 1},      {"Afterword.Align", 1}, {"BodyFont", 1},
    };
    for (const auto& [setting, item] : items) d.Control<RadioGroup>(setting)->SetItemIndex(item);
    d.Control<QRadioButton>("FontSizeMode=1")->setChecked(true);
    d.Control<SpinEdit>("WindowWidth")->SetValue(800);
    d.Control<SpinEdit>("WindowHeight")->SetValue(100);
    d.Button1Click();
    QVERIFY(f.messages.entries.empty());

    TFormatSettings expected = DefaultsAfterOk();
    expected.MainTitle.Text.Assign(Sjis("縦書き"));
    expected.MainTitle.Font.Assign(form_texts::kFontGothic);
    expected.MainTitle.Bold = 1;
    expected.MainTitle.Size = 3;
    expected.MainTitle.Align = 2;
    expected.SubTitle.Text.Assign("sub");
    expected.SubTitle.Italic = 1;
    expected.SubTitle2.Text.Assign("sub2");
    expected.SubTitle2.Size = 1;
    expected.RuleLength = 100;
    expected.RuleAlign = 0;
    expected.Link1.Text.Assign("home");
    expected.Link1.Font.Assign("Osaka");
    expected.Link1.Italic = 1;
    expected.Link1.Size = 5;
    expected.Link1Place = 1;
    expected.Link1.Align = 0;
    expected.Link1Target.Assign("../index.htm");
    expected.Link2.Text.Assign("two");
    expected.Link2Place = 1;
    expected.Link2Target.Assign("http://example.invalid/");
    expected.LinkBreak = 1;
    expected.TopLinkText.Assign(Sjis("先頭へ"));
    expected.NextLinkText.Assign(Sjis("次へ"));
    expected.PrevPageLinkText.Assign(Sjis("前へ"));
    expected.AfterwordRuleLength = 35;
    expected.Afterword.Italic = 1;
    expected.Afterword.Size = 4;
    expected.Afterword.Align = 1;
    expected.LinesPerPage = 20;
    expected.CharsPerLine = 30;
    expected.ColumnGap = 9;
    expected.BodyFont = 1;
    expected.SkipBlankLines = 1;
    expected.FontSizeMode = 1;
    expected.FontSizePx = 25;
    expected.FontSizeNoCss = 1;
    expected.WindowWidth = 800;
    expected.WindowHeight = 100;
    QCOMPARE(FormatSettingsAsLines(f.settings), FormatSettingsAsLines(expected));

    // Shown again from the record, the controls hold the same.
    d.SettingsToControls();
    d.Button1Click();
    QCOMPARE(FormatSettingsAsLines(f.settings), FormatSettingsAsLines(expected));
  }

  // Every row of the table, both ways, for each sample value: the field shows in its control and
  // comes back unchanged; put in the control, the value reaches the field through the row's scale
  // and offset. Nothing else in the record moves but what the page rules move.
  void everyRowRoundTrips() {
    Fixture f;
    TForm2& d = *f.form;
    std::set<std::string_view> bound;
    std::set<const QWidget*> controls;
    for (const SettingControl& row : SettingControls()) {
      const std::string setting(row.setting);
      const SettingField* field = FindSettingField(FieldName(row));
      QVERIFY2(field != nullptr, setting.c_str());
      QWidget* control = d.Control(row.setting);
      QVERIFY2(control != nullptr, setting.c_str());
      QCOMPARE(control->objectName(), QString::fromLatin1(row.design.data(), row.design.size()));
      QVERIFY2(controls.insert(control).second, setting.c_str());
      bound.insert(FieldName(row));
      for (const Sample& sample : Samples(row, *field, control)) {
        const std::string what = setting + "=" + sample.stored;
        const auto [before, after] = RecordsFor(*field, sample.stored);
        QVERIFY2(FormatSettingValue(*field, after) == sample.stored, what.c_str());

        f.settings = after;
        d.SettingsToControls();
        QCOMPARE(Shown(row, control), sample.shown);
        QCOMPARE(d.ControlsToSettings(), 0);
        QVERIFY2(Differences(f.settings, after).empty(),
                 (what + " shown and stored:" + Differences(f.settings, after)).c_str());

        f.settings = before;
        d.SettingsToControls();
        Put(row, control, sample.shown);
        QCOMPARE(d.ControlsToSettings(), 0);
        QVERIFY2(Differences(f.settings, after).empty(),
                 (what + " put in the control:" + Differences(f.settings, after)).c_str());
      }
    }
    QVERIFY(f.messages.entries.empty());
    // Each field has its control, but the two link colours, which the dialog has no swatch for.
    for (const SettingField& field : SettingFields()) {
      const std::string name = field.Name();
      const bool unbound = name == "Link1.Color" || name == "Link2.Color";
      QVERIFY2(bound.contains(name) != unbound, name.c_str());
    }
    QVERIFY(d.Control("Link1.Color") == nullptr);
    QVERIFY(d.Control("FontSizeMode") == nullptr);
  }

  void columnGapIsTrackBarMinusOne() {
    for (const auto& [position, gap] : {std::pair{1, 0}, std::pair{10, 9}, std::pair{4, 3}}) {
      Fixture f;
      f.form->Control<TrackBar>("ColumnGap")->SetPosition(position);
      f.form->Button1Click();
      QCOMPARE(f.settings.ColumnGap, gap);
    }
  }

  // Ticking "改ページ" and pressing OK ticks "標準・横書きにルビを出力しない" as well.
  void pageBreakTicksNoRubyPlain() {
    Fixture f;
    QCheckBox* noRubyPlain = f.form->Control<QCheckBox>("NoRubyPlain");
    QCheckBox* pageBreak = f.form->Control<QCheckBox>("PageBreak");
    QVERIFY(!noRubyPlain->isChecked());
    Named<QTabWidget>(*f.form, "PageControl1")->setCurrentIndex(5);
    // On the box itself: a box's click area is its mark and its caption, not its whole width.
    QTest::mouseClick(pageBreak, Qt::LeftButton, {}, QPoint(4, pageBreak->height() / 2));
    QVERIFY(pageBreak->isChecked());
    f.form->Button1Click();
    QCOMPARE(f.settings.PageBreak, 1);
    QCOMPARE(f.settings.NoRubyPlain, 1);
    QVERIFY(noRubyPlain->isChecked());
  }

  // With "改ページ" off the page-split fields are cleared but their boxes keep their ticks; with
  // it on, "イメージ使用" needs "改頁ウインドウ出力".
  void pageOptionsFollowTheRules() {
    Fixture f;
    TForm2& d = *f.form;
    QCheckBox* pageBreak = d.Control<QCheckBox>("PageBreak");
    QCheckBox* pageNumbers = d.Control<QCheckBox>("PageNumbers");
    QCheckBox* pageWindow = d.Control<QCheckBox>("PageWindow");
    QCheckBox* pageWindowImages = d.Control<QCheckBox>("PageWindowImages");
    for (QCheckBox* box : {pageBreak, pageNumbers, pageWindow, pageWindowImages}) {
      box->setChecked(true);
    }
    // One OK after another, the boxes changed in between.
    const struct {
      bool pageBreak, pageWindow;
      int stored[5];  // PageBreak, PageNumbers, PageWindow, PageWindowImages, NoRubyPlain
    } steps[] = {
        {false, true, {0, 0, 0, 0, 0}},
        {true, false, {1, 1, 0, 0, 1}},
    };
    for (const auto& step : steps) {
      pageBreak->setChecked(step.pageBreak);
      pageWindow->setChecked(step.pageWindow);
      d.Button1Click();
      const TFormatSettings& s = f.settings;
      const int stored[] = {s.PageBreak, s.PageNumbers, s.PageWindow, s.PageWindowImages,
                            s.NoRubyPlain};
      for (int i = 0; i < 5; ++i) QCOMPARE(stored[i], step.stored[i]);
      QVERIFY(pageNumbers->isChecked() && pageWindowImages->isChecked());
      QCOMPARE(pageWindow->isChecked(), step.pageWindow);
    }
  }

  void enablingRules() {
    Fixture f;
    TForm2& d = *f.form;
    QCheckBox* pageBreak = d.Control<QCheckBox>("PageBreak");
    QCheckBox* pageWindow = d.Control<QCheckBox>("PageWindow");
    QWidget* pageWindowImages = d.Control("PageWindowImages");
    const QColor normal = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    QVERIFY(normal != grey);
    const struct {
      bool pageBreak, pageWindow;
      bool enabled, imagesEnabled;
    } cases[] = {
        {false, false, false, false},
        {false, true, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
      // Set the window box first, then click "改ページ" the way a user does.
      pageBreak->setChecked(!c.pageBreak);
      pageWindow->setChecked(c.pageWindow);
      pageBreak->click();
      for (const char* setting : {"PageNumbers", "PageWindow", "WindowWidth", "WindowHeight"}) {
        QWidget* control = d.Control(setting);
        QCOMPARE(control->isEnabled(), c.enabled);
        QCOMPARE(control->palette().color(QPalette::Active, QPalette::WindowText),
                 c.enabled ? normal : grey);
      }
      QCOMPARE(pageWindowImages->isEnabled(), c.imagesEnabled);
      QCOMPARE(pageWindowImages->palette().color(QPalette::Active, QPalette::WindowText),
               c.imagesEnabled ? normal : grey);
    }
    // "改頁ウインドウ出力" alone switches "イメージ使用".
    pageWindow->click();
    QVERIFY(!pageWindowImages->isEnabled());
    pageWindow->click();
    QVERIFY(pageWindowImages->isEnabled());
  }

  // A settings file may hold Link1Place 2: it loads, the group shows "文末", OK stores 1.
  void loadedLink1PlaceTwo() {
    TempFolder folder;
    TFormatSettings stored = DefaultFormatSettings();
    stored.Link1Place = 2;
    QVERIFY(WriteSettingsFile(folder / "zelvane.ini", stored).ok());
    ScopedWorkingDirectory here(folder.path());
    TFormatSettings settings{};
    RecordingMessages messages;
    FakeDialogs dialogs;
    TForm2 form(settings, messages, dialogs);
    QCOMPARE(settings.Link1Place, 2);
    QCOMPARE(form.Control<RadioGroup>("Link1Place")->ItemIndex(), 1);
    QVERIFY(form.Control<RadioGroup>("Link1Place")->Item(1)->isChecked());
    form.Button1Click();
    QCOMPARE(settings.Link1Place, 1);
  }

  // A default settings file that fails its checks gives the defaults, without a message.
  void brokenDefaultFileGivesDefaults() {
    TempFolder folder;
    WriteFileBytes(folder / "zelvane.ini", std::string(4876, '\x7F'));
    ScopedWorkingDirectory here(folder.path());
    TFormatSettings settings{};
    RecordingMessages messages;
    FakeDialogs dialogs;
    TForm2 form(settings, messages, dialogs);
    QVERIFY(messages.entries.empty());
    QVERIFY(SameSettings(settings, DefaultFormatSettings()));
  }

  // "書式書込": ".ini" is added to a name without extension; other extensions stay. The file
  // holds the controls, which were stored first.
  void saveNames() {
    const struct {
      std::string picked;  // relative to the folder
      std::string written;
    } cases[] = {
        {"format", "format.ini"},
        {"format.txt", "format.txt"},
        {"format.INI", "format.INI"},
        {"my.dir/format", "my.dir/format.ini"},
    };
    for (const auto& c : cases) {
      Fixture f;
      std::filesystem::create_directory(f.folder / "my.dir");
      f.form->Control<TrackBar>("LinesPerPage")->SetPosition(20);
      f.dialogs.saved.push_back(QString::fromStdString(f.folder / c.picked));
      f.form->Button9Click();
      QVERIFY(f.messages.entries.empty());
      QCOMPARE(f.settings.LinesPerPage, 20);  // stored before saving
      QVERIFY2(PathExists(f.folder / c.written), c.written.c_str());
      TFormatSettings read = DefaultFormatSettings();
      QVERIFY(ReadSettingsFile(f.folder / c.written, read).ok());
      QVERIFY(SameSettings(read, f.settings));
      QCOMPARE(f.dialogs.calls.back().filter, std::string(form_texts::kSettingsFilter));
      QVERIFY(f.dialogs.calls.back().save);
    }
  }

  // A refused check stops the save before the dialog; a cancelled dialog writes nothing.
  void saveRefusedOrCancelled() {
    Fixture f;
    f.form->Control<SjisEdit>("BackgroundImage")->SetSjisText("back.bmp");
    f.form->Button9Click();
    QVERIFY(f.dialogs.calls.empty());
    QCOMPARE(f.messages.entries.size(), std::size_t{1});
    f.form->Control<SjisEdit>("BackgroundImage")->SetSjisText("");
    f.form->Control<SjisEdit>("MainTitle.Text")->SetSjisText("kept");
    f.form->Button9Click();  // the queue is empty: cancelled
    QCOMPARE(f.dialogs.calls.size(), std::size_t{1});
    QCOMPARE(f.settings.MainTitle.Text.view(), std::string_view("kept"));
  }

  // A value the file cannot carry is refused with the settings file's own message.
  void saveOfUnstorableValue() {
    Fixture f;
    f.form->Control<TrackBar>("LinesPerPage")->SetPosition(13);
    f.dialogs.saved.push_back(QString::fromStdString(f.folder / "format.ini"));
    f.form->Button9Click();
    QCOMPARE(f.settings.LinesPerPage, 13);
    QVERIFY(!PathExists(f.folder / "format.ini"));
    QCOMPARE(f.messages.entries.size(), std::size_t{1});
    QVERIFY(ShownTexts(f.messages)[0].find("LinesPerPage") != std::string::npos);
  }

  // "書式読込" replaces the record at once and shows it; "キャンセル" does not undo that. A file
  // that fails leaves record and controls as they were.
  void loadReplacesTheRecordAtOnce() {
    Fixture f;
    TFormatSettings other = DefaultFormatSettings();
    other.LinesPerPage = 22;
    other.MainTitle.Text.Assign(Sjis("別の書式"));
    QVERIFY(WriteSettingsFile(f.folder / "other.ini", other).ok());
    WriteFileBytes(f.folder / "bad.ini", "short");

    f.form->Control<SjisEdit>("SubTitle.Text")->SetSjisText("unsaved");
    f.dialogs.opened = {QString::fromStdString(f.folder / "bad.ini")};
    f.form->Button8Click();
    QCOMPARE(ShownTexts(f.messages), std::vector<std::string>{"iniファイル読み込みエラー"});
    QCOMPARE(f.form->Control<SjisEdit>("SubTitle.Text")->SjisText(), std::string("unsaved"));
    QVERIFY(SameSettings(f.settings, DefaultFormatSettings()));

    f.dialogs.opened = {QString::fromStdString(f.folder / "other.ini")};
    f.form->Button8Click();
    QCOMPARE(f.messages.entries.size(), std::size_t{1});
    QCOMPARE(f.settings.LinesPerPage, 22);
    QCOMPARE(f.form->Control<TrackBar>("LinesPerPage")->Position(), 22);
    QCOMPARE(f.form->Control<SjisEdit>("MainTitle.Text")->text(), Screen("別の書式"));
    QCOMPARE(f.form->Control<SjisEdit>("SubTitle.Text")->text(), QString());
    f.form->Button2Click();
    QCOMPARE(f.form->result(), static_cast<int>(QDialog::Rejected));
    QCOMPARE(f.settings.LinesPerPage, 22);
    QCOMPARE(f.dialogs.calls[0].filter, std::string(form_texts::kSettingsFilter));
  }

  // The apply button stores the controls as OK does and says so, and the dialog stays open; a
  // refusal stores nothing and says nothing. Loading a file and saving one change the record
  // too, and say so.
  void applyStoresAndStaysOpen() {
    Fixture f;
    QSignalSpy changed(f.form.get(), &TForm2::SettingsChanged);
    auto* apply = Named<QPushButton>(*f.form, "ApplyButton");
    QCOMPARE(apply->text(), Screen("適用(&A)"));
    f.form->Control<TrackBar>("LinesPerPage")->SetPosition(12);
    f.form->Control<SjisEdit>("BackgroundImage")->SetSjisText("a.bmp");
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(changed.count(), 0);
    QVERIFY(SameSettings(f.settings, DefaultFormatSettings()));
    QCOMPARE(f.messages.entries.size(), std::size_t{1});

    f.form->Control<SjisEdit>("BackgroundImage")->SetSjisText("");
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.settings.LinesPerPage, 12);
    QVERIFY(f.form->isVisible());

    QVERIFY(WriteSettingsFile(f.folder / "other.ini", DefaultFormatSettings()).ok());
    f.dialogs.opened = {QString::fromStdString(f.folder / "other.ini")};
    f.form->Button8Click();
    QCOMPARE(changed.count(), 2);
    f.form->Control<TrackBar>("LinesPerPage")->SetPosition(14);
    f.dialogs.saved = {QString::fromStdString(f.folder / "saved.ini")};
    f.form->Button9Click();
    QCOMPARE(changed.count(), 3);
    QCOMPARE(f.settings.LinesPerPage, 14);
  }

  // Cancel keeps the edits in the controls (they are not refreshed on the next showing), and a
  // later OK stores them.
  void cancelKeepsTheControls() {
    Fixture f;
    f.form->show();
    f.form->Control<SjisEdit>("MainTitle.Text")->SetSjisText("draft");
    f.form->Button2Click();
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.settings.MainTitle.Text.view(), std::string_view(""));
    f.form->show();
    QCOMPARE(f.form->Control<SjisEdit>("MainTitle.Text")->SjisText(), std::string("draft"));
    f.form->Button1Click();
    QCOMPARE(f.settings.MainTitle.Text.view(), std::string_view("draft"));
  }

  // The browse buttons share one filter, each with its own filter index.
  void browseButtons() {
    Fixture f;
    TForm2& d = *f.form;
    const struct {
      const char* button;
      const char* setting;
      int filterIndex;
    } cases[] = {{"Button6", "BackgroundImage", 1},
                 {"Button3", "Link1Target", 2},
                 {"Button4", "Link2Target", 2},
                 {"Button5", "Afterword.Text", 3}};
    for (const auto& c : cases) {
      QPushButton* button = Named<QPushButton>(d, c.button);
      SjisEdit* edit = d.Control<SjisEdit>(c.setting);
      f.dialogs.opened = {Screen("/home/u/素材/file.x")};
      button->click();
      QCOMPARE(f.dialogs.calls.back().filter, std::string(form_texts::kBrowseFilter));
      QCOMPARE(f.dialogs.calls.back().filterIndex, c.filterIndex);
      QCOMPARE(edit->SjisText(), Sjis("/home/u/素材/file.x"));
      button->click();  // cancelled: the edit keeps its text
      QCOMPARE(edit->SjisText(), Sjis("/home/u/素材/file.x"));
    }
    // A name Shift-JIS cannot hold is refused with a message that names it.
    f.dialogs.opened = {Screen("/home/u/한.gif")};
    Named<QPushButton>(d, "Button6")->click();
    QCOMPARE(d.Control<SjisEdit>("BackgroundImage")->SjisText(), Sjis("/home/u/素材/file.x"));
    QCOMPARE(ShownTexts(f.messages),
             std::vector<std::string>{"Shift-JISで表せない文字があります：/home/u/?.gif"});
  }
};

ZELVANE_QTEST(SettingsDialogTest);

}  // namespace zelvane::testing

#include "settings_dialog_qtest.moc"
