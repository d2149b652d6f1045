// The format settings dialog driven through its controls and handlers: creation, the two name
// checks, storing on OK, the page-split rules, loading and saving settings files.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "core/format_settings.h"
#include "test_support.h"
#include "ui/form_texts.h"
#include "ui/qtest_registry.h"
#include "settings/settings_file.h"
#include "ui/setbox.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {
namespace {

// Compares two records by the images MakeSettingsImage builds from them, so every field in that
// image takes part without listing fields one by one; a mismatch does not say which field differs.
bool SameSettings(const TFormatSettings& a, const TFormatSettings& b) {
  return MakeSettingsImage(a) == MakeSettingsImage(b);
}

// A dialog created in a fresh working directory, as at start-up.
struct Fixture {
  // Member order matters: folder is built before here moves into it, and on destruction form goes
  // first and here is destroyed before folder.
  TempFolder folder;
  ScopedWorkingDirectory here{folder.path()};
  // Value-initialised; the dialog's constructor fills it, from the defaults when the folder holds
  // no settings file.
  TFormatSettings settings{};
  // Collects what the dialog would show, read back through entries and ShownTexts.
  RecordingMessages messages;
  // Tests queue paths in opened or saved and read calls afterwards; an empty queue acts as a
  // cancelled file dialog.
  FakeDialogs dialogs;
  // Built last because the dialog keeps references to settings, messages and dialogs, which are
  // declared earlier and so outlive it.
  std::unique_ptr<TForm2> form;

  Fixture() { Create(); }
  void Create() {
    // The constructor looks for zelvane.ini in the working directory, so the fixture changes into
    // its folder first.
    form = std::make_unique<TForm2>(settings, messages, dialogs);
    form->show();  // shown, not modal, so that clicks land as a user's do
  }
};

// The record OK is expected to store when nothing changed: the defaults hold the background colour
// "#ffffff", and OK writes it back as "#FFFFFF", so a comparison with plain defaults would fail.
TFormatSettings DefaultsAfterOk() {
  TFormatSettings settings = DefaultFormatSettings();
  settings.BgColor.Assign("#FFFFFF");
  return settings;
}

}  // namespace

// Each private slot runs as one QTest case, and each builds its own Fixture, so no dialog, record
// or file carries over from one case to the next.
class SetboxTest : public QObject {
  Q_OBJECT

 private slots:
  // No settings file: the defaults, silently, and the controls show them.
  void firstStartShowsDefaults() {
    // A missing settings file on a first start is not an error, so nothing is shown.
    Fixture f;
    QVERIFY(f.messages.entries.empty());
    QVERIFY(SameSettings(f.settings, DefaultFormatSettings()));
    QCOMPARE(f.settings.BgColor.view(), std::string_view("#ffffff"));
    // The default settings path is zelvane.ini in the working directory, here the fixture's
    // folder.
    QCOMPARE(f.form->DefaultSettingsPath.view(), std::string_view(f.folder / "zelvane.ini"));
    QVERIFY(!f.form->PickedColor);
    TForm2& d = *f.form;
    QCOMPARE(d.Edit1->text(), QString());
    // Positions are control values, which some fields reach through a scale: TrackBar4 at 20 later
    // stores a RuleLength of 100.
    QCOMPARE(d.TrackBar1->Position(), 7);
    QCOMPARE(d.RadioGroup1->ItemIndex(), 1);
    QCOMPARE(d.TrackBar4->Position(), 12);
    QCOMPARE(d.RadioGroup6->ItemIndex(), 2);
    QCOMPARE(d.RadioGroup5->ItemIndex(), 0);
    QCOMPARE(d.Edit8->Color(), (RgbColor{255, 255, 255}));
    QCOMPARE(d.Edit9->Color(), (RgbColor{0, 0, 255}));
    QCOMPARE(d.Edit11->Color(), (RgbColor{0x80, 0, 0x80}));
    QCOMPARE(d.TrackBar9->Position(), 15);
    QCOMPARE(d.TrackBar10->Position(), 15);
    // TrackBar11 at 1 stands for a ColumnGap of 0; see columnGapIsTrackBarMinusOne.
    QCOMPARE(d.TrackBar11->Position(), 1);
    QVERIFY(d.RadioButton1->isChecked());
    QCOMPARE(d.TrackBar12->Position(), 16);
    QCOMPARE(d.TrackBar13->Position(), 4);
    QCOMPARE(d.CSpinEdit1->Value(), 600);
    QCOMPARE(d.CSpinEdit2->Value(), 400);
    // CheckBox17 starts disabled because "改ページ" starts unticked; enablingRules covers each
    // combination.
    QVERIFY(!d.CheckBox17->isEnabled());
    QCOMPARE(d.TabControl1->currentIndex(), 0);
    QCOMPARE(d.PageControl1->currentIndex(), 0);

    // OK stores the same record, with the background colour now in upper case.
    d.Button1Click();
    // Button1Click is called directly, not through a click, and leaves the result Accepted.
    QCOMPARE(d.result(), static_cast<int>(QDialog::Accepted));
    QVERIFY(SameSettings(f.settings, DefaultsAfterOk()));
  }

  // Compares window title, tab texts, button captions and label texts with the design's texts,
  // each passed through Screen.
  void captionsAreTheDesignsTexts() {
    Fixture f;
    TForm2& d = *f.form;
    QCOMPARE(d.windowTitle(), Screen("書式設定"));
    const QStringList tabs = {Screen("タイトル"), Screen("色"),   Screen("リンク"),
                              Screen("後書き"),   Screen("本文"), Screen("改ページ")};
    // The six page tabs, compared by index, so their order is checked too.
    for (int i = 0; i < tabs.size(); ++i) QCOMPARE(d.PageControl1->tabText(i), tabs[i]);
    const QStringList palette = {Screen("明５"), Screen("明４"), Screen("明３"),
                                 Screen("明２"), Screen("明１"), Screen("明０")};
    // TabControl1 is a tab bar of its own with six palette tabs.
    for (int i = 0; i < palette.size(); ++i) QCOMPARE(d.TabControl1->tabText(i), palette[i]);
    // Pairs of button or box and expected text(); the "&" in a caption marks Qt's keyboard
    // mnemonic and is part of the text compared.
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {d.Button1, "ＯＫ"},
        {d.Button2, "キャンセル"},
        {d.Button8, "書式読込"},
        {d.Button9, "書式書込"},
        {d.Button6, "参照(&G)..."},
        {d.Button3, "参照(&L)..."},
        {d.Button4, "参照(&M)..."},
        {d.Button5, "参照(&T)..."},
        {d.Button7, "フルカラー(&F)"},
        {d.CheckBox1, "太字"},
        {d.CheckBox2, "斜体"},
        {d.CheckBox11, "同一位置の時の改行あり"},
        {d.CheckBox14, "空行を出力しない"},
        {d.CheckBox15, "標準・横書きにルビを出力しない"},
        {d.CheckBox16, "改ページ"},
        {d.CheckBox17, "頁数出力"},
        {d.CheckBox18, "改頁ウインドウ出力"},
        {d.CheckBox19, "イメージ使用"},
        {d.RadioButton1, "デフォルト(Win:16px MacIE5:14px NoCSS:size4)"},
        {d.RadioButton2, "指定(各自の責任において変更して下さい)"},
    };
    for (const auto& [control, caption] : captions) QCOMPARE(control->text(), Screen(caption));
    QCOMPARE(d.RadioGroup5->title(), Screen("文内位置"));
    QCOMPARE(d.RadioGroup8->title(), Screen("インデント"));
    QCOMPARE(d.RadioGroup8->Item(1)->text(), Screen("あり"));
    QCOMPARE(d.RadioGroup1->Item(2)->text(), Screen("右側"));
    QCOMPARE(d.RadioGroup7->Item(1)->text(), Screen("明朝"));
    // Labels: every text the design gives is on the form.
    QStringList labels;
    // Labels are gathered without order, so layout does not matter; only presence is checked, so
    // extra labels still pass.
    for (const QLabel* label : d.findChildren<QLabel*>()) labels << label->text();
    for (const char* label : {"文書タイトル", "フォント", "サイズ", "罫線長さ", "メインタイトル色",
                              "読込済リンク色", "後書文色", "背景イメージ", "リンク先", "テキスト",
                              "文書頭へのリンク", "次項へのリンク", "前頁へのリンク",
                              "後書きファイル名", "行数", "文字数", "段間", "Win/Mac",
                              "CSS未対応", "本文ウインドウ 幅", "高さ", "10"}) {
      QVERIFY2(labels.contains(Screen(label)), label);
    }
  }

  // Checks the ends of every bar and spin box and the limits of the edits, which bound what OK can
  // store.
  void rangesOfTheControls() {
    Fixture f;
    TForm2& d = *f.form;
    const struct {
      QSlider* bar;
      int minimum, maximum;
    } bars[] = {
        {d.TrackBar1, 1, 7},  {d.TrackBar2, 1, 7},    {d.TrackBar3, 1, 7},   {d.TrackBar4, 0, 20},
        {d.TrackBar5, 0, 20}, {d.TrackBar6, 1, 7},    {d.TrackBar7, 1, 7},   {d.TrackBar8, 1, 7},
        {d.TrackBar9, 1, 30}, {d.TrackBar10, 10, 30}, {d.TrackBar11, 1, 10}, {d.TrackBar12, 5, 25},
        {d.TrackBar13, 1, 6},
    };
    for (const auto& b : bars) {
      QCOMPARE(b.bar->minimum(), b.minimum);
      QCOMPARE(b.bar->maximum(), b.maximum);
    }
    QCOMPARE(d.CSpinEdit1->minimum(), 100);
    QCOMPARE(d.CSpinEdit1->maximum(), 1500);
    // Width moves in steps of 10 between 100 and 1500.
    QCOMPARE(d.CSpinEdit1->singleStep(), 10);
    QCOMPARE(d.CSpinEdit2->maximum(), 1000);
    const std::pair<SjisEdit*, int> limits[] = {
        {d.Edit1, 255},  {d.Edit2, 255},  {d.Edit3, 255},  {d.Edit13, 255}, {d.Edit14, 255},
        {d.Edit15, 255}, {d.Edit16, 255}, {d.Edit17, 255}, {d.Edit18, 255}, {d.Edit21, 255},
        {d.Edit19, 250}, {d.Edit20, 250},
    };
    // Edit19 and Edit20, the afterword and background names, report 250; the other edits 255.
    for (const auto& [edit, limit] : limits) QCOMPARE(edit->ByteLimit(), limit);
    // RadioGroup4 offers three choices and RadioGroup9 two.
    QCOMPARE(d.RadioGroup4->Count(), 3);
    QCOMPARE(d.RadioGroup9->Count(), 2);
  }

  // The background name: no extension gets ".gif" (a "." right before "/" is no extension), an
  // image extension stays as typed, anything else is refused with nothing stored.
  void backgroundNames() {
    const struct {
      std::string typed;
      // A table of typed names and what OK should store.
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
        {"img.dir/back", std::nullopt},  // the "." is followed by "dir/back"
        {Sjis("画像.ソ"), std::nullopt},   // "ソ" ends in 0x5C, which is no separator
        {Sjis("素材ソ\\back"), Sjis("素材ソ/back.gif")},
    };
    // A fresh fixture per case keeps the last case's record, messages and controls out.
    for (const auto& c : cases) {
      Fixture f;
      // A title is typed too, so a stored case shows the rest of the record was stored along with
      // the name.
      f.form->Edit1->SetSjisText("title");
      f.form->Edit20->SetSjisText(c.typed);
      // Copied before OK so a refusal can be shown to leave every field as it was.
      const TFormatSettings before = f.settings;
      f.form->Button1Click();
      if (c.stored) {
        QVERIFY2(f.messages.entries.empty(), c.typed.c_str());
        // Worked example: "img\\back" has its back slash turned into "/" and, lacking an
        // extension, gains ".gif", giving "img/back.gif".
        QCOMPARE(f.settings.BackgroundImage.view(), std::string_view(*c.stored));
        QCOMPARE(f.settings.MainTitle.Text.view(), std::string_view("title"));
      } else {
        QCOMPARE(ShownTexts(f.messages), std::vector<std::string>{
                                             "背景ファイルがイメージでありません\n設定しなおして下さい"});
        QVERIFY(SameSettings(f.settings, before));
        // A refused OK does not accept the dialog, so the user can correct the name.
        QVERIFY(f.form->result() != QDialog::Accepted);
        QCOMPARE(f.form->Edit20->SjisText(), c.typed);  // the controls stay too
      }
    }
  }

  // The afterword name is checked as the background name is, but with ".txt" added, back slashes
  // kept and an empty name left empty.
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
      // No title is typed here, so a refusal can be compared with plain defaults.
      f.form->Edit19->SetSjisText(c.typed);
      f.form->Button1Click();
      if (c.stored) {
        QVERIFY2(f.messages.entries.empty(), c.typed.c_str());
        QCOMPARE(f.settings.Afterword.Text.view(), std::string_view(*c.stored));
      } else {
        QCOMPARE(ShownTexts(f.messages), std::vector<std::string>{
                                             "後書きファイルがテキストでありません\n設定しなおして下さい"});
        // Refused: the record keeps the defaults the constructor loaded, as no settings file
        // exists.
        QVERIFY(SameSettings(f.settings, DefaultFormatSettings()));
      }
    }
  }

  // Every control reaches its field: change each, press OK, compare.
  void okStoresEveryControl() {
    // Every control is moved away from its default, then one OK stores them all.
    Fixture f;
    TForm2& d = *f.form;
    d.Edit1->SetSjisText(Sjis("縦書き"));
    // Index 1 of ComboBox1 stores form_texts::kFontGothic in MainTitle.Font.
    d.ComboBox1->setCurrentIndex(1);
    d.CheckBox1->setChecked(true);
    d.TrackBar1->SetPosition(3);
    d.RadioGroup1->SetItemIndex(2);
    d.Edit2->SetSjisText("sub");
    d.CheckBox4->setChecked(true);
    d.Edit3->SetSjisText("sub2");
    d.TrackBar3->SetPosition(1);
    d.TrackBar4->SetPosition(20);
    d.RadioGroup4->SetItemIndex(0);
    d.Edit13->SetSjisText("home");
    d.ComboBox4->SetSjisText("Osaka");
    d.CheckBox8->setChecked(true);
    d.TrackBar6->SetPosition(5);
    d.RadioGroup5->SetItemIndex(1);
    d.RadioGroup6->SetItemIndex(0);
    // A link target's back slashes are stored as "/": "..\\index.htm" becomes "../index.htm",
    // unlike the afterword name.
    d.Edit14->SetSjisText("..\\index.htm");
    d.Edit15->SetSjisText("two");
    d.RadioGroup9->SetItemIndex(1);
    d.Edit16->SetSjisText("http://example.invalid/");
    d.CheckBox11->setChecked(true);
    d.Edit17->SetSjisText(Sjis("先頭へ"));
    d.Edit18->SetSjisText(Sjis("次へ"));
    d.Edit21->SetSjisText(Sjis("前へ"));
    // TrackBar5 at 7 stores an AfterwordRuleLength of 35, and TrackBar4 at 20 a RuleLength of 100:
    // both bars step by 5.
    d.TrackBar5->SetPosition(7);
    d.CheckBox13->setChecked(true);
    d.TrackBar8->SetPosition(4);
    d.RadioGroup8->SetItemIndex(1);
    d.TrackBar9->SetPosition(20);
    d.TrackBar10->SetPosition(30);
    // TrackBar11 at 10 stores a ColumnGap of 9.
    d.TrackBar11->SetPosition(10);
    d.RadioGroup7->SetItemIndex(1);
    d.CheckBox14->setChecked(true);
    // Ticking RadioButton2 stores FontSizeMode 1.
    d.RadioButton2->setChecked(true);
    d.TrackBar12->SetPosition(25);
    d.TrackBar13->SetPosition(1);
    d.CSpinEdit1->SetValue(800);
    d.CSpinEdit2->SetValue(100);
    d.Button1Click();
    QVERIFY(f.messages.entries.empty());

    // Starting from DefaultsAfterOk, only the fields changed above need stating.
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
    // Compared as FormatSettingsAsLines lists, one text line per field, rather than as images.
    QCOMPARE(FormatSettingsAsLines(f.settings), FormatSettingsAsLines(expected));

    // Shown again from the record, the controls hold the same.
    d.SettingsToControls();
    d.Button1Click();
    QCOMPARE(FormatSettingsAsLines(f.settings), FormatSettingsAsLines(expected));
  }

  // Each pair is a bar position and the ColumnGap OK stores, one fixture per pair: 1 gives 0, 4
  // gives 3.
  void columnGapIsTrackBarMinusOne() {
    for (const auto& [position, gap] : {std::pair{1, 0}, std::pair{10, 9}, std::pair{4, 3}}) {
      Fixture f;
      f.form->TrackBar11->SetPosition(position);
      f.form->Button1Click();
      QCOMPARE(f.settings.ColumnGap, gap);
    }
  }

  // Ticking "改ページ" and pressing OK ticks "標準・横書きにルビを出力しない" as well.
  void pageBreakTicksNoRubyPlain() {
    Fixture f;
    QVERIFY(!f.form->CheckBox15->isChecked());
    // Page 5 is the "改ページ" tab; it is made current so the box is visible for the real mouse click.
    f.form->PageControl1->setCurrentIndex(5);
    // On the box itself: a box's click area is its mark and its caption, not its whole width.
    QTest::mouseClick(f.form->CheckBox16, Qt::LeftButton, {},
                      QPoint(4, f.form->CheckBox16->height() / 2));
    // The click went through Qt's event handling, so handlers tied to it ran as for a user.
    QVERIFY(f.form->CheckBox16->isChecked());
    f.form->Button1Click();
    QCOMPARE(f.settings.PageBreak, 1);
    QCOMPARE(f.settings.NoRubyPlain, 1);
    // The rule writes back into the control as well: CheckBox15 is ticked after OK.
    QVERIFY(f.form->CheckBox15->isChecked());
  }

  // With "改ページ" off the page-split fields are cleared but their boxes keep their ticks; with
  // it on, "イメージ使用" needs "改頁ウインドウ出力".
  void pageOptionsFollowTheRules() {
    Fixture f;
    TForm2& d = *f.form;
    d.CheckBox16->setChecked(true);
    d.CheckBox17->setChecked(true);
    d.CheckBox18->setChecked(true);
    d.CheckBox19->setChecked(true);
    // "改ページ" is unticked last, after the boxes that depend on it were ticked, so they hold ticks
    // while their fields must store 0.
    d.CheckBox16->setChecked(false);
    d.Button1Click();
    QCOMPARE(f.settings.PageBreak, 0);
    QCOMPARE(f.settings.PageNumbers, 0);
    QCOMPARE(f.settings.PageWindow, 0);
    QCOMPARE(f.settings.PageWindowImages, 0);
    QCOMPARE(f.settings.NoRubyPlain, 0);
    // OK clears only the stored fields; the ticks stay in the boxes.
    QVERIFY(d.CheckBox17->isChecked() && d.CheckBox18->isChecked() && d.CheckBox19->isChecked());

    d.CheckBox16->setChecked(true);
    // Second round, page break on and window off: numbers are stored, and PageWindowImages is 0
    // though CheckBox19 is still ticked.
    d.CheckBox18->setChecked(false);
    d.Button1Click();
    QCOMPARE(f.settings.PageBreak, 1);
    QCOMPARE(f.settings.PageNumbers, 1);
    QCOMPARE(f.settings.PageWindow, 0);
    QCOMPARE(f.settings.PageWindowImages, 0);
  }

  void enablingRules() {
    Fixture f;
    TForm2& d = *f.form;
    // Enabled and disabled text colours come from the application palette; checking they differ
    // keeps the colour checks below meaningful.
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
      d.CheckBox16->setChecked(!c.pageBreak);
      d.CheckBox18->setChecked(c.pageWindow);
      d.CheckBox16->click();
      for (QWidget* control : std::initializer_list<QWidget*>{d.CheckBox17, d.CheckBox18,
                                                              d.CSpinEdit1, d.CSpinEdit2}) {
        // State and text colour are checked together, so a disabled control drawn in the normal
        // colour fails.
        QCOMPARE(control->isEnabled(), c.enabled);
        QCOMPARE(control->palette().color(QPalette::Active, QPalette::WindowText),
                 c.enabled ? normal : grey);
      }
      // CheckBox19 is enabled only with both boxes ticked.
      QCOMPARE(d.CheckBox19->isEnabled(), c.imagesEnabled);
      QCOMPARE(d.CheckBox19->palette().color(QPalette::Active, QPalette::WindowText),
               c.imagesEnabled ? normal : grey);
    }
    // "改頁ウインドウ出力" alone switches "イメージ使用".
    d.CheckBox18->click();
    QVERIFY(!d.CheckBox19->isEnabled());
    d.CheckBox18->click();
    QVERIFY(d.CheckBox19->isEnabled());
  }

  // A settings file may hold Link1Place 2: it loads, the group shows "文末", OK stores 1.
  void loadedLink1PlaceTwo() {
    // Built by hand, not with Fixture, because the settings file must exist before the dialog is
    // constructed.
    TempFolder folder;
    TFormatSettings stored = DefaultFormatSettings();
    stored.Link1Place = 2;
    QVERIFY(WriteSettingsFile(folder / "zelvane.ini", stored).ok());
    ScopedWorkingDirectory here(folder.path());
    TFormatSettings settings{};
    RecordingMessages messages;
    FakeDialogs dialogs;
    TForm2 form(settings, messages, dialogs);
    // Loading keeps 2 in the record; only the radio group folds it into item 1.
    QCOMPARE(settings.Link1Place, 2);
    QCOMPARE(form.RadioGroup5->ItemIndex(), 1);
    QVERIFY(form.RadioGroup5->Item(1)->isChecked());
    form.Button1Click();
    // OK stores from the control, so 2 becomes 1.
    QCOMPARE(settings.Link1Place, 1);
  }

  // A default settings file that fails its checks gives the defaults, without a message.
  void brokenDefaultFileGivesDefaults() {
    TempFolder folder;
    // The dialog must fall back to the defaults silently, unlike "書式読込", which reports a bad file.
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
      // my.dir is made so the last case has a "." in a folder name, which must not count as an
      // extension.
      std::filesystem::create_directory(f.folder / "my.dir");
      f.form->TrackBar9->SetPosition(20);
      // The queued path is what the fake save dialog returns.
      f.dialogs.saved.push_back(QString::fromStdString(f.folder / c.picked));
      // The controls are stored in the record first, then a name is asked for, then the file is
      // written.
      f.form->Button9Click();
      QVERIFY(f.messages.entries.empty());
      QCOMPARE(f.settings.LinesPerPage, 20);  // stored before saving
      QVERIFY2(PathExists(f.folder / c.written), c.written.c_str());
      TFormatSettings read = DefaultFormatSettings();
      // Reading the written file back must give the stored record.
      QVERIFY(ReadSettingsFile(f.folder / c.written, read).ok());
      QVERIFY(SameSettings(read, f.settings));
      // The save dialog gets the settings filter and is marked as a save.
      QCOMPARE(f.dialogs.calls.back().filter, std::string(form_texts::kSettingsFilter));
      QVERIFY(f.dialogs.calls.back().save);
    }
  }

  // A refused check stops the save before the dialog; a cancelled dialog writes nothing.
  void saveRefusedOrCancelled() {
    Fixture f;
    f.form->Edit20->SetSjisText("back.bmp");
    // "back.bmp" is refused before any file dialog is called, with one message.
    f.form->Button9Click();
    QVERIFY(f.dialogs.calls.empty());
    QCOMPARE(f.messages.entries.size(), std::size_t{1});
    f.form->Edit20->SetSjisText("");
    f.form->Edit1->SetSjisText("kept");
    f.form->Button9Click();  // the queue is empty: cancelled
    QCOMPARE(f.dialogs.calls.size(), std::size_t{1});
    // Though the dialog was cancelled, the controls were stored: MainTitle holds "kept".
    QCOMPARE(f.settings.MainTitle.Text.view(), std::string_view("kept"));
  }

  // A value the file cannot carry is refused with the settings file's own message.
  void saveOfUnstorableValue() {
    // The record takes a LinesPerPage of 13, but the file write refuses it, so no file appears.
    Fixture f;
    f.form->TrackBar9->SetPosition(13);
    f.dialogs.saved.push_back(QString::fromStdString(f.folder / "format.ini"));
    f.form->Button9Click();
    QCOMPARE(f.settings.LinesPerPage, 13);
    QVERIFY(!PathExists(f.folder / "format.ini"));
    QCOMPARE(f.messages.entries.size(), std::size_t{1});
    // The message names the field, LinesPerPage.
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
    // "short" cannot pass as a settings file, so loading it gives the read error.
    WriteFileBytes(f.folder / "bad.ini", "short");

    f.form->Edit2->SetSjisText("unsaved");
    f.dialogs.opened = {QString::fromStdString(f.folder / "bad.ini")};
    // A failed load shows one message and leaves the unsaved edit and the record as they were.
    f.form->Button8Click();
    QCOMPARE(ShownTexts(f.messages), std::vector<std::string>{"iniファイル読み込みエラー"});
    QCOMPARE(f.form->Edit2->SjisText(), std::string("unsaved"));
    QVERIFY(SameSettings(f.settings, DefaultFormatSettings()));

    f.dialogs.opened = {QString::fromStdString(f.folder / "other.ini")};
    // A good load replaces the record and refreshes every control, so the unsaved SubTitle text is
    // dropped.
    f.form->Button8Click();
    // Still one message: the good load adds none.
    QCOMPARE(f.messages.entries.size(), std::size_t{1});
    QCOMPARE(f.settings.LinesPerPage, 22);
    QCOMPARE(f.form->TrackBar9->Position(), 22);
    QCOMPARE(f.form->Edit1->text(), Screen("別の書式"));
    QCOMPARE(f.form->Edit2->text(), QString());
    // Cancel after a load keeps the loaded record.
    f.form->Button2Click();
    QCOMPARE(f.form->result(), static_cast<int>(QDialog::Rejected));
    QCOMPARE(f.settings.LinesPerPage, 22);
    // calls[0] is the first, failed load; it used the settings filter too.
    QCOMPARE(f.dialogs.calls[0].filter, std::string(form_texts::kSettingsFilter));
  }

  // Cancel keeps the edits in the controls (they are not refreshed on the next showing), and a
  // later OK stores them.
  void cancelKeepsTheControls() {
    Fixture f;
    f.form->show();
    f.form->Edit1->SetSjisText("draft");
    f.form->Button2Click();
    // Cancel hides the dialog and leaves the record untouched.
    QVERIFY(!f.form->isVisible());
    QCOMPARE(f.settings.MainTitle.Text.view(), std::string_view(""));
    f.form->show();
    // The draft is still in the edit when the dialog shows again.
    QCOMPARE(f.form->Edit1->SjisText(), std::string("draft"));
    f.form->Button1Click();
    QCOMPARE(f.settings.MainTitle.Text.view(), std::string_view("draft"));
  }

  // The browse buttons share one filter, each with its own filter index.
  void browseButtons() {
    Fixture f;
    TForm2& d = *f.form;
    const struct {
      QPushButton* button;
      SjisEdit* edit;
      int filterIndex;
    } cases[] = {{d.Button6, d.Edit20, 1}, {d.Button3, d.Edit14, 2}, {d.Button4, d.Edit16, 2},
                 {d.Button5, d.Edit19, 3}};
    for (const auto& c : cases) {
      // One path is queued per loop, so the second click finds the queue empty and acts as
      // cancelled.
      f.dialogs.opened = {Screen("/home/u/素材/file.x")};
      c.button->click();
      QCOMPARE(f.dialogs.calls.back().filter, std::string(form_texts::kBrowseFilter));
      QCOMPARE(f.dialogs.calls.back().filterIndex, c.filterIndex);
      // The chosen path reaches the edit as Shift-JIS text.
      QCOMPARE(c.edit->SjisText(), Sjis("/home/u/素材/file.x"));
      c.button->click();  // cancelled: the edit keeps its text
      QCOMPARE(c.edit->SjisText(), Sjis("/home/u/素材/file.x"));
    }
    // A name Shift-JIS cannot hold is refused with a message that names it.
    f.dialogs.opened = {Screen("/home/u/한.gif")};
    // A Hangul character has no Shift-JIS form: the edit keeps its old text and the message shows
    // the name with "?" in its place.
    d.Button6->click();
    QCOMPARE(d.Edit20->SjisText(), Sjis("/home/u/素材/file.x"));
    QCOMPARE(ShownTexts(f.messages),
             std::vector<std::string>{"Shift-JISで表せない文字があります：/home/u/?.gif"});
  }
};

// Registers the class as "SetboxTest", so main runs it with all the others, or alone when given
// that name.
ZELVANE_QTEST(SetboxTest);

}  // namespace zelvane::testing

#include "setbox_qtest.moc"
