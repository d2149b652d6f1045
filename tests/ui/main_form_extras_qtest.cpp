// What the main window adds to the design: opening a text named by the system (an argument, a
// drop), the preview beside the controls following the input and the settings, the edition boxes
// reaching the conversion and kept in QSettings, one box of messages and one list of warnings per
// conversion, and the written page opened in the browser.
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "core/conversion_job.h"
#include "platform/files.h"
#include "test_support.h"
#include "ui/main_form.h"
#include "ui/page_preview.h"
#include "ui/qtest_registry.h"
#include "ui/settings_dialog.h"
#include "ui/sjis_qt.h"
#include "ui/start_up.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {
namespace {

const std::string kNovel = Sjis(
    "吾輩は猫である。名前はまだ無い。\n"
    "どこで生れたかとんと見当がつかぬ。「何でも薄暗いじめじめした所で」泣いていた事だけは"
    "記憶している。\n\n(吾輩:わがはい)はここで始めて人間というものを見た。\n");

QSettings EditionChoices() { return QSettings(ChoicesFile(), QSettings::IniFormat); }

// Every cell of the preview's first page against the composer's grid of the same page.
void CompareFirstPageWithComposer(TForm1& form, const std::string& text) {
  const TFormatSettings& settings = form.FormatSettings;
  const std::vector<std::string> grids = ComposerGrids(settings, text);
  PreviewCanvas& canvas = *form.Preview->Canvas;
  const QImage image = canvas.grab().toImage();
  const QColor background(FromSjis(settings.BgColor.view()));
  QVERIFY(!form.Preview->Shown().pages.empty());
  QCOMPARE(form.Preview->Shown().pages.front().number, 1);
  int characters = 0;
  for (int column = 0; column < settings.LinesPerPage; ++column) {
    for (int row = 0; row <= settings.CharsPerLine; ++row) {
      const QRect cell = canvas.CellRect(0, column, row);
      QVERIFY(!cell.isEmpty());
      const bool character = CellHoldsCharacter(GridCellOf(settings, grids.at(0), column, row));
      characters += character ? 1 : 0;
      const QRect inside = cell.adjusted(cell.width() / 6, cell.height() / 5, -cell.width() / 6,
                                         -cell.height() / 5);
      QVERIFY2(HasInk(image, character ? cell : inside, background) == character,
               qPrintable(QStringLiteral("column %1 row %2").arg(column).arg(row)));
    }
  }
  QVERIFY(characters > 0);
}

void Drop(QWidget& window, QMimeData& data, bool expectAccepted) {
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(&window, &enter);
  QCOMPARE(enter.isAccepted(), expectAccepted);
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&window, &drop);
}

}  // namespace

class MainFormExtrasTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { EditionChoices().clear(); }

  // "zelvane-gui FILE": the name goes into the input box, the output name beside it into the
  // output box, and the preview shows the first page as the composer laid it out.
  void startedWithAFile() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->resize(1100, 700);
    form->show();
    QVERIFY(form->OpenInputFile(Screen(folder / "novel.txt")));
    QCOMPARE(form->Edit1->SjisText(), folder / "novel.txt");
    QCOMPARE(form->Edit2->SjisText(), folder / "novel.htm");
    QCOMPARE(form->InputKind->text(), Screen("文字コード：Shift-JIS　記法：Zelvane"));
    QVERIFY(messages.entries.empty());
    CompareFirstPageWithComposer(*form, kNovel);
  }

  // The author box names the books' author; empty, the text's header does.
  void authorGoesToTheBooks() {
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    QCOMPARE(form->Extras().author, std::string());
    form->AuthorEdit->setText(QString::fromUtf8("　夏目漱石 "));
    QCOMPARE(form->Extras().author, std::string("夏目漱石"));
  }

  // A name as the system gives it goes through the input box's own rules. The output box then
  // gets the name proposed for it, unless it holds a name the user typed for this same text (or
  // before any text was named): a name kept from the last run, or typed for another text, would
  // have the next conversion write over that text's book.
  void openedNamesAreTypedNames() {
    const std::string fits = std::string(196, 'a') + ".txt";
    const std::string fitsOutput = std::string(196, 'a') + ".htm";
    const std::string tooLong = "a" + fits;
    const std::string noRoom = std::string(197, 'a') + ".tx";  // its proposal would be 201 bytes
    const QString tooLongName = QString::fromStdString(tooLong);
    const std::string tooLongShown = "ファイル名が長すぎます：" + tooLong;
    const QString notShiftJis = Screen("\xF0\x9F\x98\x80.txt");
    const std::string notShiftJisShown = "Shift-JISで表せない文字があります：?.txt";
    const struct {
      QString name;
      const char* inputBefore;   // the last run's, from "setup.ini"
      const char* outputBefore;  // the same
      const char* typedOutput;   // then typed into the emptied output box; nullptr: nothing typed
      bool accepted;
      std::string input;
      std::string output;
      std::vector<std::string> shown;
    } cases[] = {
        {Screen("猫.txt"), "a.txt", "", nullptr, true, Sjis("猫.txt"), Sjis("猫.htm"), {}},
        {Screen("/t/犬.TXT"), "", "", nullptr, true, Sjis("/t/犬.TXT"), Sjis("/t/犬.htm"), {}},
        // Names the program put there: proposed, or kept from the last run.
        {QStringLiteral("b.txt"), "a.txt", "a.htm", nullptr, true, "b.txt", "b.htm", {}},
        {QStringLiteral("b.txt"), "a.txt", "mine.htm", nullptr, true, "b.txt", "b.htm", {}},
        {QStringLiteral("a.txt"), "a.txt", "mine.htm", nullptr, true, "a.txt", "mine.htm", {}},
        // Typed by the user, for another text, for this one ("c" names "c.txt"), for none.
        {QStringLiteral("c.txt"), "a.txt", "a.htm", "mine.htm", true, "c.txt", "c.htm", {}},
        {QStringLiteral("c.txt"), "c", "c.htm", "mine.htm", true, "c.txt", "mine.htm", {}},
        {QStringLiteral("c.txt"), "", "", "mine.htm", true, "c.txt", "mine.htm", {}},
        {QString::fromStdString(fits), "", "", nullptr, true, fits, fitsOutput, {}},
        // A proposal the box cannot take empties it rather than leave the last book's name.
        {QString::fromStdString(noRoom), "a.txt", "a.htm", nullptr, true, noRoom, "", {}},
        // Refused names change neither box.
        {tooLongName, "a.txt", "a.htm", nullptr, false, "a.txt", "a.htm", {tooLongShown}},
        {notShiftJis, "a.txt", "", nullptr, false, "a.txt", "", {notShiftJisShown}},
    };
    for (const auto& c : cases) {
      TempFolder folder;
      WriteFileBytes(folder / "setup.ini", std::string(c.inputBefore) + "\n" + c.outputBefore +
                                               "\n\n" + std::string(4, '\0'));
      ScopedWorkingDirectory here(folder.path());
      RecordingBoxes messages;
      FakeDialogs dialogs;
      const auto form = CreateForms(messages, dialogs);
      form->show();
      if (c.typedOutput != nullptr) {
        form->Edit2->clear();
        TypeText(form->Edit2, QString::fromUtf8(c.typedOutput));
      }
      QCOMPARE(form->OpenInputFile(c.name), c.accepted);
      QCOMPARE(form->Edit1->SjisText(), c.input);
      QCOMPARE(form->Edit2->SjisText(), c.output);
      QCOMPARE(ShownTexts(messages), c.shown);
    }
  }

  // The browse button chooses an input as a dropped file does: a conversion after it writes the
  // new text's book beside the old one, and the old text's warnings are gone.
  void choosingAnotherInputLeavesTheLastBook() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", Sjis("彼は言った(笑)。\n"));
    WriteFileBytes(folder / "other.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    form->OpenInputFile(QStringLiteral("novel.txt"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const std::string firstBook = ReadFileBytes(folder / "novel.htm");
    QVERIFY(!firstBook.empty());
    QVERIFY(form->WarningList->isVisible());

    dialogs.opened = {Screen(folder / "other.txt")};
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QCOMPARE(form->Edit1->SjisText(), folder / "other.txt");
    QCOMPARE(form->Edit2->SjisText(), folder / "other.htm");
    QVERIFY(!form->WarningList->isVisible());
    QCOMPARE(form->WarningList->count(), 0);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(ReadFileBytes(folder / "novel.htm"), firstBook);
    QVERIFY(PathExists(folder / "other.htm"));
  }

  void proposedOutputNames() {
    const struct {
      const char* input;
      const char* output;
    } cases[] = {
        {"novel.txt", "novel.htm"},   {"/home/u/novel.txt", "/home/u/novel.htm"},
        {"memo", "memo.htm"},         {"a.b/c", "a.b/c.htm"},
        {"a.b\\c.txt", "a.b\\c.htm"}, {".txt", ".txt.htm"},
    };
    for (const auto& c : cases) QCOMPARE(ProposedOutputName(c.input), std::string(c.output));
    // "ソ" ends in the byte 0x5C, which is no separator inside the character.
    QCOMPARE(ProposedOutputName(Sjis("ソ.x.txt")), Sjis("ソ.x.htm"));
  }

  // A ".txt" dropped on the window does what a name on the command line does; other files are
  // refused at the door.
  void dropFillsTheBoxes() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    WriteFileBytes(folder / "notes.doc", "x");
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->resize(1100, 700);
    form->show();
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(Screen(folder / "notes.doc"))});
    Drop(*form, other, false);
    QCOMPARE(form->Edit1->SjisText(), std::string());
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(Screen(folder / "novel.txt"))});
    Drop(*form, text, true);
    QCOMPARE(form->Edit1->SjisText(), folder / "novel.txt");
    QCOMPARE(form->Edit2->SjisText(), folder / "novel.htm");
    CompareFirstPageWithComposer(*form, kNovel);

    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/a.txt"))});
    QVERIFY(!DroppedTextFile(remote));
  }

  // OK in the settings dialog with another LinesPerPage: the preview's pages get that many
  // columns, filled as the composer fills them.
  void previewFollowsTheSettings() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->resize(1100, 700);
    form->show();
    form->OpenInputFile(QStringLiteral("novel.txt"));
    const int before = form->FormatSettings.LinesPerPage;
    QVERIFY(!form->Preview->Canvas->CellRect(0, before - 1, 0).isEmpty());
    QVERIFY(form->Preview->Canvas->CellRect(0, before, 0).isEmpty());
    for (const int lines : {6, 22}) {
      form->Form2->Control<TrackBar>("LinesPerPage")->SetPosition(lines);
      form->Form2->Button1Click();
      QCOMPARE(form->FormatSettings.LinesPerPage, lines);
      QVERIFY(!form->Preview->Canvas->CellRect(0, lines - 1, 0).isEmpty());
      QVERIFY(form->Preview->Canvas->CellRect(0, lines, 0).isEmpty());
      CompareFirstPageWithComposer(*form, kNovel);
    }
    // Cancel changes nothing, and the preview stays.
    form->Form2->Control<TrackBar>("LinesPerPage")->SetPosition(9);
    form->Form2->Button2Click();
    QCOMPARE(form->FormatSettings.LinesPerPage, 22);
    QVERIFY(!form->Preview->Canvas->CellRect(0, 21, 0).isEmpty());
    QVERIFY(form->Preview->Canvas->CellRect(0, 22, 0).isEmpty());
  }

  // The apply button: the preview follows while the dialog stays open beside it, over none of it.
  void previewFollowsTheOpenDialog() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->resize(900, 500);
    form->move(0, 0);
    form->show();
    form->OpenInputFile(QStringLiteral("novel.txt"));
    bool followed = false;
    QRect dialogPlace;
    QTimer::singleShot(0, form->Form2, [&] {
      form->Form2->Control<TrackBar>("LinesPerPage")->SetPosition(6);
      QTest::mouseClick(Named<QPushButton>(*form->Form2, "ApplyButton"), Qt::LeftButton);
      followed = form->Form2->isVisible() && form->FormatSettings.LinesPerPage == 6 &&
                 !form->Preview->Canvas->CellRect(0, 5, 0).isEmpty() &&
                 form->Preview->Canvas->CellRect(0, 6, 0).isEmpty();
      dialogPlace = form->Form2->frameGeometry();
      form->Form2->Button2Click();
    });
    form->Button2->click();
    QVERIFY(followed);
    const QRect preview(form->Preview->mapToGlobal(QPoint(0, 0)), form->Preview->size());
    QVERIFY2(!dialogPlace.intersects(preview),
             qPrintable(QStringLiteral("dialog %1,%2 %3x%4 over the preview at %5,%6 %7x%8")
                            .arg(dialogPlace.x())
                            .arg(dialogPlace.y())
                            .arg(dialogPlace.width())
                            .arg(dialogPlace.height())
                            .arg(preview.x())
                            .arg(preview.y())
                            .arg(preview.width())
                            .arg(preview.height())));
    // Cancel after apply keeps what was applied.
    QCOMPARE(form->FormatSettings.LinesPerPage, 6);
  }

  void dialogPlacesBesideWhatItKeeps() {
    const QRect screen(0, 0, 1920, 1080);
    const QSize dialog(600, 500);
    const struct {
      QRect keep;
      QPoint place;
    } cases[] = {
        {QRect(100, 100, 700, 600), QPoint(808, 100)},    // room on the right
        {QRect(1200, 100, 700, 600), QPoint(592, 100)},   // room on the left only
        {QRect(750, 200, 750, 600), QPoint(142, 200)},    // the left covers none, the right some
        {QRect(300, 700, 1300, 300), QPoint(1320, 580)},  // kept on screen: the least covered
        {QRect(0, 0, 1920, 1080), QPoint(1320, 0)},       // no room anywhere: the right
    };
    for (const auto& c : cases) QCOMPARE(PlaceBeside(c.keep, dialog, screen), c.place);
  }

  // Typing another name shows that text from its first page.
  void previewFollowsTheInputBox() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    WriteFileBytes(folder / "short.txt", Sjis("短い。\n"));
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->resize(1100, 700);
    form->show();
    TypeText(form->Edit1, QStringLiteral("novel"));
    QCOMPARE(form->Preview->Input(), std::string("novel.txt"));
    CompareFirstPageWithComposer(*form, kNovel);
    form->Edit1->SetSjisText("short.txt");
    CompareFirstPageWithComposer(*form, Sjis("短い。\n"));
    form->Edit1->SetSjisText("memo.doc");
    QVERIFY(form->Preview->Shown().pages.empty());
    QCOMPARE(form->Preview->Status->text(), Screen("入力ファイルがテキストでありません"));
    QCOMPARE(form->InputKind->text(), Screen("文字コード：不明　記法：不明"));
  }

  // A UTF-8 text in Aozora Bunko's notation: the line says what it is, and the preview shows the
  // pages of the Shift-JIS text the conversion imports from it.
  void previewOfAnImportedText() {
    TempFolder folder;
    WriteFileBytes(folder / "aozora.txt",
                   "吾輩《わがはい》は猫である。名前はまだ無い。\n"
                   "どこで生れたかとんと見当《けんとう》がつかぬ。\n［＃改ページ］\n何でも薄暗い所。\n");
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->resize(1100, 700);
    form->show();
    form->OpenInputFile(QStringLiteral("aozora.txt"));
    QCOMPARE(form->InputKind->text(), Screen("文字コード：UTF-8　記法：青空文庫"));
    const auto job = EmptyJob();
    InputReport report;
    QCOMPARE(ImportFile("aozora.txt", folder / "imported.txt", ConversionExtras{}, *job, report),
             kWriterSuccess);
    const std::string imported = ReadFileBytes(folder / "imported.txt");
    QVERIFY(imported.find(Sjis("(吾輩:わがはい)")) != std::string::npos);
    CompareFirstPageWithComposer(*form, imported);
    QVERIFY(form->Preview->Shown().hasNext);  // the page break of the notation
  }

  // The two edition boxes reach the conversion.
  void editionBoxesReachTheConversion() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    std::vector<ConversionExtras> recorded;
    std::vector<std::string> inputs;
    form->Convert = [&](const TFormatSettings&, TConversionJob& job, const ConversionExtras& extras,
                        MessageSink&, InputReport&) {
      recorded.push_back(extras);
      inputs.emplace_back(job.InputPath.view());
      return kConversionRan;
    };
    form->OpenInputFile(QStringLiteral("novel.txt"));
    const struct {
      bool modern, epub;
    } cases[] = {{false, false}, {true, false}, {true, true}, {false, true}};
    for (const auto& c : cases) {
      if (form->CheckBox5->isChecked() != c.modern) {
        QTest::mouseClick(form->CheckBox5, Qt::LeftButton);
      }
      if (form->CheckBox6->isChecked() != c.epub) {
        QTest::mouseClick(form->CheckBox6, Qt::LeftButton);
      }
      QTest::mouseClick(form->Button1, Qt::LeftButton);
      QCOMPARE(recorded.back().modern, c.modern);
      QCOMPARE(recorded.back().epub, c.epub);
      QCOMPARE(recorded.back().encoding, EncodingChoice::kAuto);
      QCOMPARE(recorded.back().notation, NotationChoice::kAuto);
    }
    QCOMPARE(recorded.size(), std::size_t{4});
    QCOMPARE(inputs.back(), std::string("novel.txt"));
    QVERIFY(messages.entries.empty());
  }

  // The exit button keeps the edition boxes in the user's QSettings file; "setup.ini" keeps its
  // bytes; the next start shows them again. Closing by the frame keeps nothing.
  void editionChoicesKept() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    QCOMPARE(EditionChoices().fileName(),
             qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/zelvane/zelvane-gui.conf"));
    {
      const auto form = CreateForms(messages, dialogs);
      form->show();
      QVERIFY(!form->CheckBox5->isChecked() && !form->CheckBox6->isChecked());
      QTest::mouseClick(form->CheckBox5, Qt::LeftButton);
      QVERIFY(form->close());
    }
    QVERIFY(!EditionChoices().contains(QStringLiteral("Editions/Modern")));
    {
      const auto form = CreateForms(messages, dialogs);
      form->show();
      QTest::mouseClick(form->CheckBox5, Qt::LeftButton);
      QTest::mouseClick(form->Button5, Qt::LeftButton);
    }
    QCOMPARE(Bytes(ReadFileBytes(folder / "setup.ini")),
             Bytes(std::string("\n\n\n\0\0\0\0", 7)));
    QCOMPARE(EditionChoices().value(QStringLiteral("Editions/Modern")).toBool(), true);
    QCOMPARE(EditionChoices().value(QStringLiteral("Editions/Epub")).toBool(), false);
    const auto again = CreateForms(messages, dialogs);
    QVERIFY(again->CheckBox5->isChecked() && !again->CheckBox6->isChecked());
    QVERIFY(messages.entries.empty());
  }

  // The messages of one conversion come in one box, in their order, each as the design words
  // it; a failure among them makes it a failure box.
  void oneBoxPerConversion() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    form->OpenInputFile(QStringLiteral("novel.txt"));
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
    QTest::mouseClick(form->CheckBox3, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(ShownTexts(messages),
             std::vector<std::string>{"標準ファイル出力終了\nブラウザ別ファイル出力終了\n"
                                      "横書きファイル出力終了"});
    QCOMPARE(messages.entries.back().kind, MessageKind::kCompletion);

    messages.entries.clear();
    form->Convert = [](const TFormatSettings&, TConversionJob&, const ConversionExtras&,
                       MessageSink& sink, InputReport&) {
      sink.ShowMessage(Sjis("標準ファイル出力終了"), MessageKind::kCompletion);
      sink.ShowMessage(Sjis("後書きファイルが開けませんでした"), MessageKind::kFailure);
      return kConversionRan;
    };
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(ShownTexts(messages),
             std::vector<std::string>{"標準ファイル出力終了\n後書きファイルが開けませんでした"});
    QCOMPARE(messages.entries.back().kind, MessageKind::kFailure);

    // A refusal before the conversion stays a box of its own, and no conversion runs.
    messages.entries.clear();
    form->Edit2->SetSjisText("");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(ShownTexts(messages), std::vector<std::string>{"ファイル名を入力して下さい"});
  }

  // A conversion's box lists what it wrote, with the page the open button shows; a failed one
  // carries the file that failed and the system's error.
  void conversionBoxSaysWhatWasWrittenOrWhy() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    form->OpenInputFile(QStringLiteral("novel.txt"));
    QTest::mouseClick(form->CheckBox3, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(messages.written.size(), std::size_t{1});
    QCOMPARE(messages.written.back().entry, messages.entries.size() - 1);
    QCOMPARE(messages.written.back().files,
             (std::vector<std::string>{folder / "novel.htm", folder / "novely.htm"}));
    QCOMPARE(messages.written.back().page, folder / "novel.htm");

    form->Edit1->SetSjisText("missing.txt");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(messages.written.size(), std::size_t{1});
    const Failure& failure = messages.entries.back().failure;
    QCOMPARE(messages.entries.back().kind, MessageKind::kFailure);
    QCOMPARE(failure.operation, FailedOperation::kOpenToRead);
    QCOMPARE(failure.file, std::string("missing.txt"));
    QCOMPARE(failure.error, ENOENT);
  }

  // The warnings of a conversion in one list under the boxes, with the count of those left out.
  void warningsInOneList() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    form->OpenInputFile(QStringLiteral("novel.txt"));
    QVERIFY(!form->WarningList->isVisible());
    std::vector<std::string> warnings = {"1:3: U+20BB7 \xF0\xA0\xAE\xB7 has no Shift-JIS form",
                                         "4:1: a reading without its base"};
    std::uint64_t more = 7;
    form->Convert = [&](const TFormatSettings&, TConversionJob&, const ConversionExtras&,
                        MessageSink&, InputReport& report) {
      report.warnings = warnings;
      report.moreWarnings = more;
      return kConversionRan;
    };
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(messages.entries.empty());
    QVERIFY(form->WarningList->isVisible());
    QStringList items;
    for (int i = 0; i < form->WarningList->count(); ++i) {
      items << form->WarningList->item(i)->text();
    }
    QCOMPARE(items, (QStringList{Screen(warnings[0]), Screen(warnings[1]), Screen("ほか7件")}));

    warnings.clear();
    more = 0;
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->WarningList->count(), 0);
    QVERIFY(!form->WarningList->isVisible());
  }

  // After a conversion the open button shows the page the output name names (the standard file,
  // or the dispatch page when browser files were written), or the modern edition when it was
  // written.
  void openTheWrittenPage() {
    TempFolder folder;
    WriteFileBytes(folder / "novel.txt", kNovel);
    ScopedWorkingDirectory here(folder.path());
    RecordingBoxes messages;
    FakeDialogs dialogs;
    const auto form = CreateForms(messages, dialogs);
    form->show();
    std::vector<QUrl> opened;
    form->OpenUrl = [&](const QUrl& url) {
      opened.push_back(url);
      return true;
    };
    QVERIFY(!form->Button6->isEnabled());
    form->OpenInputFile(QStringLiteral("novel.txt"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(form->Button6->isEnabled());
    QTest::mouseClick(form->Button6, Qt::LeftButton);
    QCOMPARE(opened, std::vector<QUrl>{QUrl::fromLocalFile(Screen(folder / "novel.htm"))});

    // The modern edition, when the conversion wrote it.
    form->Convert = [](const TFormatSettings& settings, TConversionJob& job,
                       const ConversionExtras& extras, MessageSink& sink, InputReport& report) {
      const ConversionResult result = ConvertWithExtras(settings, job, extras, sink, report);
      WriteFileBytes(std::string(FormDerivedName(job, 'm').view()), "<html></html>");
      return result;
    };
    QTest::mouseClick(form->CheckBox5, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QTest::mouseClick(form->Button6, Qt::LeftButton);
    QCOMPARE(opened.back(), QUrl::fromLocalFile(Screen(folder / "novelm.htm")));

    // A conversion that wrote nothing leaves nothing to open.
    form->Convert = [](const TFormatSettings&, TConversionJob&, const ConversionExtras&,
                       MessageSink& sink, InputReport&) {
      sink.ShowMessage(Sjis("入力ファイルが空です\n入力ファイル名：novel.txt"),
                       MessageKind::kFailure);
      return kConversionRan;
    };
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QVERIFY(!form->Button6->isEnabled());
  }

 private:
  static QByteArray Bytes(const std::string& bytes) { return QByteArray::fromStdString(bytes); }
};

ZELVANE_QTEST(MainFormExtrasTest);

}  // namespace zelvane::testing

#include "main_form_extras_qtest.moc"
