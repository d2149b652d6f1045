// The main window driven through its controls and handlers: start-up, the last-used state file,
// the exit and frame closing, the browse buttons, and a conversion compared with the command
// line's.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>

#include "convert/front_end.h"
#include "core/format_settings.h"
#include "platform/files.h"
#include "settings/last_used_state.h"
#include "settings/settings_file.h"
#include "test_support.h"
#include "ui/form_texts.h"
#include "ui/main_form.h"
#include "ui/page_preview.h"
#include "ui/qtest_registry.h"
#include "ui/settings_dialog.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {
namespace {

bool SameSettings(const TFormatSettings& a, const TFormatSettings& b) {
  return MakeSettingsImage(a) == MakeSettingsImage(b);
}

// The bytes WriteSettingsFile stores for settings.
std::string SettingsFileBytes(const TFormatSettings& settings) {
  TempFolder folder;
  if (!WriteSettingsFile(folder / "x.ini", settings).ok()) return {};
  return ReadFileBytes(folder / "x.ini");
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      names.insert(std::filesystem::relative(entry.path(), folder).string());
    }
  }
  return names;
}

std::string Bytes(std::string_view text) {
  return std::string(text);
}

// Byte strings as QByteArray, which a failed comparison prints.
QByteArray Printable(const std::string& bytes) {
  return QByteArray::fromStdString(bytes);
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  // No "setup.ini", no "zelvane.ini": empty boxes, no ticks, the default settings, no message.
  void firstStart() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    QVERIFY(messages.entries.empty());
    for (const SjisEdit* edit : {form->Edit1, form->Edit2, form->Edit3}) {
      QCOMPARE(edit->text(), QString());
    }
    for (const QCheckBox* box :
         {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4}) {
      QVERIFY(!box->isChecked());
    }
    QVERIFY(SameSettings(form->FormatSettings, DefaultFormatSettings()));
    QCOMPARE(form->ConversionJob->SetupIniPath.view(), std::string_view(folder / "setup.ini"));
    QCOMPARE(form->Form2->DefaultSettingsPath.view(), std::string_view(folder / "zelvane.ini"));
    // Without "toolm/" here the images beside the program (or the installed ones) are used.
    QCOMPARE(form->ConversionJob->ToolFolder.view(),
             std::string_view(DefaultToolFolder(folder.path())));
    QCOMPARE(form->Edit1->ByteLimit(), 200);
    QCOMPARE(form->Edit2->ByteLimit(), 200);
    QCOMPARE(form->Edit3->ByteLimit(), 40);
  }

  void toolFolderHere() {
    TempFolder folder;
    std::filesystem::create_directory(folder / "toolm");
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    QCOMPARE(form->ConversionJob->ToolFolder.view(), std::string_view(folder / "toolm/"));
  }

  void captionsAndTabOrder() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    // The version is the build's, the one "zelvane --version" prints.
    QCOMPARE(form->windowTitle(), Screen("Ｚｅｌｖａｎｅコンバーター(Ver" ZELVANE_VERSION ")"));
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {form->Button3, "参照(&I)..."},
        {form->Button4, "参照(&O)..."},
        {form->CheckBox1, "InternetExplorer用ファイルを出力する"},
        {form->CheckBox2, "NetscapeNavigator用ファイルを出力する"},
        {form->CheckBox4, "Operaにふりがなを出さない"},
        {form->CheckBox3, "横書きファイルを出力する"},
        {form->CheckBox5, "縦書きHTML5版を出力する"},
        {form->CheckBox6, "EPUB版を出力する"},
        {form->Button1, "変換(&C)"},
        {form->Button6, "ブラウザで開く(&B)"},
        {form->Button2, "書式設定(&S)"},
        {form->Button5, "終了(&E)"},
        {form->Preview->PreviousButton, "前頁(&P)"},
        {form->Preview->NextButton, "次頁(&N)"},
    };
    for (const auto& [control, caption] : captions) QCOMPARE(control->text(), Screen(caption));
    QCOMPARE(form->Preview->title(), Screen("プレビュー"));
    // The labels that show, top to bottom; the warnings' label waits for a conversion with some.
    std::vector<const QLabel*> shown;
    for (const QLabel* label : form->findChildren<QLabel*>()) {
      if (label->isVisibleTo(form.get()) && !label->text().isEmpty()) shown.push_back(label);
    }
    form->show();
    std::sort(shown.begin(), shown.end(), [&](const QLabel* a, const QLabel* b) {
      return a->mapTo(form.get(), QPoint()).y() < b->mapTo(form.get(), QPoint()).y();
    });
    QStringList labels;
    for (const QLabel* label : shown) labels << label->text();
    QCOMPARE(labels, (QStringList{Screen("入力ファイルを指定して下さい(txt)"),
                                  Screen("文字コード：不明　記法：不明"),
                                  Screen("出力ファイルを指定して下さい（ｈｔｍｌ）"),
                                  Screen("ブラウザタイトルを入力して下さい（全角20文字以内）"),
                                  QString::fromUtf8("著者（HTML5版とEPUB版；空なら本文の冒頭から）")}));

    const std::vector<QWidget*> expected = {form->Edit1,
                                            form->Button3,
                                            form->NotationBox,
                                            form->Edit2,
                                            form->Button4,
                                            form->CheckBox1,
                                            form->CheckBox2,
                                            form->CheckBox4,
                                            form->Edit3,
                                            form->CheckBox3,
                                            form->CheckBox5,
                                            form->CheckBox6,
                                            form->AuthorEdit,
                                            form->WarningList,
                                            form->Button1,
                                            form->Button6,
                                            form->Button2,
                                            form->Button5,
                                            form->Preview->PreviousButton,
                                            form->Preview->NextButton};
    std::vector<QWidget*> order;
    QWidget* widget = form->Edit1;
    do {
      if (widget->window() == form.get() && (widget->focusPolicy() & Qt::TabFocus)) {
        order.push_back(widget);
      }
      widget = widget->nextInFocusChain();
    } while (widget != form->Edit1 && order.size() < 50);
    QVERIFY(order == expected);
  }

  // Exit after typing and ticking writes "setup.ini" and "zelvane.ini" with the exact bytes; the
  // next start shows the same.
  void exitSavesBothFiles() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    {
      const auto form = CreateForms(messages, dialogs);
      form->show();
      TypeText(form->Edit1, Screen("入力.txt"));
      TypeText(form->Edit2, QStringLiteral("out.htm"));
      TypeText(form->Edit3, Screen("題名"));
      QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
      QTest::mouseClick(form->CheckBox3, Qt::LeftButton);
      form->Form2->Control<TrackBar>("LinesPerPage")->SetPosition(20);
      form->Form2->Button1Click();
      QTest::mouseClick(form->Button5, Qt::LeftButton);
      QVERIFY(!form->isVisible());
      QVERIFY(messages.entries.empty());
      QCOMPARE(Printable(ReadFileBytes(folder / "setup.ini")),
               Printable(Sjis("入力.txt") + "\nout.htm\n" + Sjis("題名") +
                         Bytes(std::string_view("\n\x01\x00\x01\x00", 5))));
      TFormatSettings expected = DefaultFormatSettings();
      expected.BgColor.Assign("#FFFFFF");
      expected.LinesPerPage = 20;
      QCOMPARE(Printable(ReadFileBytes(folder / "zelvane.ini")),
               Printable(SettingsFileBytes(expected)));
    }
    const auto again = CreateForms(messages, dialogs);
    QCOMPARE(again->Edit1->text(), Screen("入力.txt"));
    QCOMPARE(again->Edit2->text(), QStringLiteral("out.htm"));
    QCOMPARE(again->Edit3->text(), Screen("題名"));
    QVERIFY(again->CheckBox1->isChecked() && !again->CheckBox2->isChecked() &&
            again->CheckBox3->isChecked() && !again->CheckBox4->isChecked());
    QCOMPARE(again->FormatSettings.LinesPerPage, 20);
    QCOMPARE(again->Form2->Control<TrackBar>("LinesPerPage")->Position(), 20);
  }

  void closingByTheFrameSavesNothing() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    TypeText(form->Edit1, QStringLiteral("memo"));
    form->Form2->Button1Click();
    QVERIFY(form->close());
    QVERIFY(!PathExists(folder / "setup.ini"));
    QVERIFY(!PathExists(folder / "zelvane.ini"));
  }

  // The default settings file cannot be written: its message once, and the exit goes on.
  void exitWithUnwritableSettingsFile() {
    TempFolder folder;
    std::filesystem::create_directory(folder / "zelvane.ini");
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    form->Button5Click();
    QCOMPARE(ShownTexts(messages), std::vector<std::string>{"設定ファイルが書き込めません"});
    QCOMPARE(Printable(ReadFileBytes(folder / "setup.ini")),
             Printable(Bytes(std::string_view("\n\n\n\0\0\0\0", 7))));
    QVERIFY(!form->isVisible());
  }

  // A "setup.ini" cut short: lines that are missing leave their boxes, flag bytes that are
  // missing leave their boxes unticked; a nonzero byte ticks.
  void lastUsedStateFiles() {
    const struct {
      std::string bytes;
      std::array<const char*, 3> texts;
      std::array<bool, 4> flags;
    } cases[] = {
        {"", {"", "", ""}, {false, false, false, false}},
        {"a\nb\n", {"a", "b", ""}, {false, false, false, false}},
        {"a\nb\nc\n\x01", {"a", "b", "c"}, {true, false, false, false}},
        {Bytes(std::string_view("a\nb\nc\n\0\x02\0\xFF", 10)),
         {"a", "b", "c"},
         {false, true, false, true}},
        {"a\nbc", {"a", "b", ""}, {false, false, false, false}},  // the last byte is dropped
        {Sjis("入力ソ.txt\n出力.htm\n表題\n") + Bytes(std::string_view("\x01\x01\x01\x01", 4)),
         {"入力ソ.txt", "出力.htm", "表題"},
         {true, true, true, true}},
    };
    for (const auto& c : cases) {
      TempFolder folder;
      WriteFileBytes(folder / "setup.ini", c.bytes);
      ScopedWorkingDirectory here(folder.path());
      RecordingBoxes messages;
      FakeDialogs dialogs;
      const auto form = CreateForms(messages, dialogs);
      QCOMPARE(form->Edit1->text(), Screen(c.texts[0]));
      QCOMPARE(form->Edit2->text(), Screen(c.texts[1]));
      QCOMPARE(form->Edit3->text(), Screen(c.texts[2]));
      const std::array<bool, 4> shown = {form->CheckBox1->isChecked(), form->CheckBox2->isChecked(),
                                         form->CheckBox3->isChecked(),
                                         form->CheckBox4->isChecked()};
      QVERIFY(shown == c.flags);
      // Saved again, a whole file comes back byte for byte.
      if (c.bytes.size() > 12) {
        form->SaveLastUsedState(form->ConversionJob->SetupIniPath.view());
        QCOMPARE(Printable(ReadFileBytes(folder / "setup.ini")), Printable(c.bytes));
      }
    }
  }

  // Lines are read as a C library line reader with a 256-byte buffer reads them.
  void longLinesAreReadInPieces() {
    const std::string line(300, 'x');
    const LastUsedState state = ParseLastUsedState(line + "\nb\n");
    QCOMPARE(*state.texts[0], std::string(254, 'x'));  // 255 bytes read, the last one dropped
    QCOMPARE(*state.texts[1], std::string(45, 'x'));   // the rest of the line
    QCOMPARE(*state.texts[2], std::string("b"));
    // A NUL byte ends the text, as it ends a C text.
    QCOMPARE(*ParseLastUsedState(std::string("a\0b\n", 4)).texts[0], std::string("a"));
  }

  // Cut at every offset: each text is there once its line has begun, each flag once its byte
  // has been reached.
  void cutAtEveryOffset() {
    const std::string whole = Bytes(std::string_view("in\nout\nT\n\x01\x00\x01\x00", 13));
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
      const LastUsedState state = ParseLastUsedState(whole.substr(0, cut));
      QCOMPARE(state.texts[0].has_value(), cut > 0);
      QCOMPARE(state.texts[1].has_value(), cut > 3);
      QCOMPARE(state.texts[2].has_value(), cut > 7);
      QCOMPARE(state.flags[0], cut > 9);
      QVERIFY(!state.flags[1]);
      QCOMPARE(state.flags[2], cut > 11);
      QVERIFY(!state.flags[3]);
    }
  }

  // The browse buttons open their dialogs in the folder of the typed name and never change the
  // working directory: a relative name given at the start keeps naming the same file after a
  // dialog was cancelled, and a relative output name still lands in the folder of the start.
  void browseKeepsTheWorkingDirectory() {
    TempFolder folder;
    const std::string sub = folder / "ソフト";  // "ソ" ends in the byte 0x5C
    std::filesystem::create_directory(sub);
    WriteFileBytes(sub + "/memo.txt", Sjis("本文\n"));
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    QVERIFY(form->OpenInputFile(Screen("ソフト/memo.txt")));
    form->Button3->click();  // the dialog is cancelled
    QCOMPARE(CurrentDirectory(), std::optional<std::string>(folder.path()));
    QCOMPARE(dialogs.calls.back().startFolder, Screen(sub));
    QCOMPARE(dialogs.calls.back().filter, Bytes(form_texts::kTextFilter));
    QVERIFY(!dialogs.calls.back().save);
    QCOMPARE(form->Edit1->SjisText(), Sjis("ソフト/memo.txt"));
    QVERIFY(!form->Preview->Shown().pages.empty());

    form->Edit2->SetSjisText("out");
    form->Button1->click();
    QCOMPARE(ShownTexts(messages), std::vector<std::string>{"標準ファイル出力終了"});
    QVERIFY(PathExists(folder / "out.htm"));
    QVERIFY(!PathExists(sub + "/out.htm"));

    dialogs.saved = {Screen(folder / "x/y.htm")};
    form->Button4->click();
    QCOMPARE(form->Edit2->SjisText(), folder / "x/y.htm");
    QCOMPARE(dialogs.calls.back().filter, Bytes(form_texts::kHtmlFilter));
    QVERIFY(dialogs.calls.back().save);
    // Where the dialog opens; a name without a folder, or whose folder is not there, opens it in
    // the working directory.
    const struct {
      std::string typed;
      QString startFolder;
    } starts[] = {
        {Sjis("ソフト/y.htm"), Screen(sub)},
        {Sjis(sub + "/y.htm"), Screen(sub)},
        {"y.htm", QString()},
        {"nowhere/y.htm", QString()},
    };
    for (const auto& start : starts) {
      form->Edit2->SetSjisText(start.typed);
      form->Button4->click();
      QCOMPARE(dialogs.calls.back().startFolder, start.startFolder);
    }
    QCOMPARE(CurrentDirectory(), std::optional<std::string>(folder.path()));
  }

  void convertRefusals() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->Button1Click();
    form->Edit1->SetSjisText("memo.doc");
    form->Edit2->SetSjisText("out");
    form->Button1Click();
    form->Edit1->SetSjisText("memo");
    form->Button1Click();
    QCOMPARE(ShownTexts(messages),
             (std::vector<std::string>{"ファイル名を入力して下さい",
                                       "入力ファイルがテキストでありません",
                                       "入力ファイルが開けません\n入力ファイル名：memo.txt"}));
  }

  // "書式設定(&S)" shows the dialog modally; its result is not used.
  void settingsButtonShowsTheDialog() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    bool shownModally = false;
    QTimer::singleShot(0, form->Form2, [&] {
      shownModally = form->Form2->isVisible() && form->Form2->isModal();
      form->Form2->Control<SjisEdit>("MainTitle.Text")->SetSjisText("t");
      form->Form2->Button2Click();
    });
    form->Button2->click();
    QVERIFY(shownModally);
    QVERIFY(!form->Form2->isVisible());
    QCOMPARE(form->FormatSettings.MainTitle.Text.view(), std::string_view(""));
  }

  // Typed names and title, settings changed in the dialog, convert: the same files as the
  // command line writes for the same request and settings file.
  void convertsLikeTheCommandLine() {
    TempFolder gui;
    TempFolder cli;
    const std::string text = Sjis(
        "吾輩は猫である。名前はまだ無い。\n"
        "どこで生れたかとんと見当がつかぬ。「何でも薄暗いじめじめした所で」泣いていた事だけは"
        "記憶している。\n\n(吾輩:わがはい)はここで始めて人間というものを見た。\n");
    WriteFileBytes(gui / "novel.txt", text);
    WriteFileBytes(cli / "novel.txt", text);
    RecordingBoxes messages;
    FakeDialogs dialogs;
    {
      ScopedWorkingDirectory here(gui.path());
      const auto form = CreateForms(messages, dialogs);
      form->show();
      TForm2& settings = *form->Form2;
      settings.show();
      TypeText(settings.Control("MainTitle.Text"), Screen("吾輩は猫である"));
      TypeText(settings.Control("SubTitle.Text"), Screen("夏目漱石"));
      settings.Control<TrackBar>("LinesPerPage")->SetPosition(8);
      settings.Control<TrackBar>("CharsPerLine")->SetPosition(20);
      settings.Control<TrackBar>("ColumnGap")->SetPosition(3);
      Named<QTabBar>(settings, "TabControl1")->setCurrentIndex(1);
      auto* grid = Named<PaletteGrid>(settings, "DrawGrid1");
      QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(3, 2).center());
      QTest::mouseClick(settings.Control("BgColor"), Qt::LeftButton);
      QTest::mouseClick(Named<QPushButton>(settings, "Button1"), Qt::LeftButton);
      QVERIFY(!settings.isVisible());

      TypeText(form->Edit1, QStringLiteral("novel"));
      TypeText(form->Edit2, QStringLiteral("novel.htm"));
      TypeText(form->Edit3, Screen("猫の本 <一>"));
      QTest::mouseClick(form->CheckBox3, Qt::LeftButton);
      QTest::mouseClick(form->Button1, Qt::LeftButton);
      // One box for the conversion, each file's message as the design words it.
      QCOMPARE(ShownTexts(messages),
               (std::vector<std::string>{"標準ファイル出力終了\n横書きファイル出力終了"}));
      QCOMPARE(messages.entries.back().kind, MessageKind::kCompletion);
      QTest::mouseClick(form->Button5, Qt::LeftButton);
    }
    std::filesystem::copy_file(gui / "zelvane.ini", cli / "zelvane.ini");

    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(cli.path()));
    process.start(
        QStringLiteral(ZELVANE_CLI_PATH),
        {QStringLiteral("convert"), QStringLiteral("novel"), QStringLiteral("novel.htm"),
         QStringLiteral("--title"), Screen("猫の本 <一>"), QStringLiteral("--horizontal")});
    QVERIFY(process.waitForFinished(-1));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    std::filesystem::remove(gui / "setup.ini");
    const std::set<std::string> written = FilesIn(gui.path());
    QCOMPARE(written, FilesIn(cli.path()));
    QVERIFY(written.size() >= 4);  // the text, the settings, the standard and horizontal files
    for (const std::string& name : written) {
      QVERIFY2(ReadFileBytes(gui / name) == ReadFileBytes(cli / name), name.c_str());
    }
    const std::string page = ReadFileBytes(gui / "novel.htm");
    QVERIFY(page.find(Sjis("吾輩は猫である")) != std::string::npos);
    QVERIFY(page.find(Sjis("猫の本 &lt;一&gt;")) != std::string::npos);
    QVERIFY(page.find("#3366CC") != std::string::npos);  // the background picked on "明４"
  }
};

ZELVANE_QTEST(MainFormTest);

}  // namespace zelvane::testing

#include "main_form_qtest.moc"
