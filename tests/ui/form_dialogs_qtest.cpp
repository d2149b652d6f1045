// The common dialogs as the program runs them: Qt's file dialog leaves the working directory as
// it was, whatever the user does in it; the message boxes carry the program's name, the icon of
// what happened, the design's text, and the files written or the file that failed and why.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/file_status.h"
#include "platform/files.h"
#include "test_support.h"
#include "ui/form_dialogs.h"
#include "ui/form_texts.h"
#include "ui/qtest_registry.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {
namespace {

// Runs answer on the next modal window of kind Window the program opens, from inside its loop.
template <typename Window>
void WhenShown(std::function<void(Window&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr) qFatal("no %s is shown", Window::staticMetaObject.className());
    answer(*window);
  });
}

}  // namespace

class FormDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Cancelled after walking elsewhere, or with a file picked in another folder: the working
  // directory stays, and the dialog opened where it was asked to.
  void fileDialogsLeaveTheWorkingDirectory() {
    TempFolder folder;
    std::filesystem::create_directory(folder / "texts");
    std::filesystem::create_directory(folder / "elsewhere");
    WriteFileBytes(folder / "texts/memo.txt", "x");
    ScopedWorkingDirectory here(folder.path());
    const QString texts = Screen(folder / "texts");
    const struct {
      bool save;
      QString startFolder;
      QString opensIn;
      std::optional<QString> picked;  // nullopt: cancelled
    } cases[] = {
        {false, texts, texts, std::nullopt},
        {true, texts, texts, std::nullopt},
        {false, QString(), Screen(folder / "").chopped(1), std::nullopt},
        {false, texts, texts, Screen(folder / "texts/memo.txt")},
        {true, texts, texts, Screen(folder / "texts/new.htm")},
    };
    for (const auto& c : cases) {
      QtFileDialogs dialogs;
      QString openedIn;
      WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        openedIn = dialog.directory().absolutePath();
        dialog.setDirectory(Screen(folder / "elsewhere"));
        if (!c.picked) return dialog.reject();
        dialog.selectFile(*c.picked);
        static_cast<QDialog&>(dialog).accept();
      });
      const std::optional<QString> result =
          c.save ? dialogs.SaveFile(nullptr, form_texts::kHtmlFilter, 1, c.startFolder)
                 : dialogs.OpenFile(nullptr, form_texts::kTextFilter, 1, c.startFolder);
      QCOMPARE(openedIn, c.opensIn);
      QCOMPARE(result, c.picked);
      QCOMPARE(CurrentDirectory(), std::optional<std::string>(folder.path()));
      QCOMPARE(QDir::currentPath() + QLatin1Char('/'), Screen(folder.path()));
    }
  }

  void messageBoxes() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    const QString cwd = Screen(folder.path());
    const struct {
      const char* text;
      MessageKind kind;
      BoxDetails details;
      QMessageBox::Icon icon;
      QString informative;
      bool openButton;
    } cases[] = {
        {"標準ファイル出力終了\n横書きファイル出力終了",
         MessageKind::kCompletion,
         {{"/o/novel.htm", "/o/novely.htm"}, "/o/novel.htm", {}},
         QMessageBox::Information,
         Screen("書き出したファイル：\n/o/novel.htm\n/o/novely.htm"),
         true},
        {"標準ファイル出力終了", MessageKind::kCompletion, {}, QMessageBox::Information, {}, false},
        // What the system could not do is critical; the file as a full path, with the reason.
        {"入力ファイルが開けません\n入力ファイル名：memo.txt",
         MessageKind::kFailure,
         {{}, {}, {FailedOperation::kOpenToRead, "memo.txt", ENOENT}},
         QMessageBox::Critical,
         // The system's reason in the language its locale gives (the tests run in Japanese).
         Screen("ファイル：") + cwd + Screen("memo.txt\n理由：" + ErrorText(ENOENT)),
         false},
        {"出力ファイルが開けません\n出力ファイル名：/o/a.htm",
         MessageKind::kFailure,
         {{}, {}, {FailedOperation::kWrite, "/o/a.htm", 0}},
         QMessageBox::Critical,
         Screen("ファイル：/o/"
                "a.htm\n理由：最後まで書き込めませんでした（ディスクが一杯か、ファイルの大"
                "きさの上限です）"),
         false},
        // A name refused before any file was touched is a warning.
        {"出力ファイルがHTMLでありません",
         MessageKind::kFailure,
         {{}, {}, {FailedOperation::kRefuseOutputName, "out.doc", 0}},
         QMessageBox::Warning,
         Screen("ファイル：") + cwd +
             Screen(
                 "out.doc\n理由：出力ファイルの名前は .htm、.html、.shtm、.shtml のどれかで終わる"
                 "必要があります"),
         false},
        {"ファイル名を入力して下さい", MessageKind::kFailure, {}, QMessageBox::Warning, {}, false},
    };
    for (const auto& c : cases) {
      const auto box = MakeMessageBox(Sjis(c.text), c.kind, c.details, nullptr);
      QCOMPARE(box->windowTitle(), QStringLiteral("Zelvane"));
      QCOMPARE(box->icon(), c.icon);
      QCOMPARE(box->text(), Screen(c.text));
      QCOMPARE(box->textFormat(), Qt::PlainText);
      QCOMPARE(box->informativeText(), c.informative);
      QCOMPARE(OpenButtonOf(*box) != nullptr, c.openButton);
      QCOMPARE(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::Ok));
      if (c.openButton) QCOMPARE(OpenButtonOf(*box)->text(), Screen("開く(&O)"));
    }
  }

  // The open button of a box of written files shows the page; OK shows nothing.
  void openButtonShowsThePage() {
    QtMessageBoxes boxes;
    std::vector<QUrl> opened;
    boxes.OpenUrl = [&](const QUrl& url) {
      opened.push_back(url);
      return true;
    };
    const std::vector<std::string> written = {Sjis("/o/猫.htm"), Sjis("/o/猫m.htm")};
    QString shownTitle;
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      shownTitle = box.windowTitle();
      box.button(QMessageBox::Ok)->click();
    });
    boxes.ShowWritten(Sjis("標準ファイル出力終了"), written, Sjis("/o/猫m.htm"));
    QCOMPARE(shownTitle, QStringLiteral("Zelvane"));
    QVERIFY(opened.empty());
    WhenShown<QMessageBox>([](QMessageBox& box) { OpenButtonOf(box)->click(); });
    boxes.ShowWritten(Sjis("標準ファイル出力終了"), written, Sjis("/o/猫m.htm"));
    QCOMPARE(opened, std::vector<QUrl>{QUrl::fromLocalFile(Screen("/o/猫m.htm"))});
  }
};

ZELVANE_QTEST(FormDialogsTest);

}  // namespace zelvane::testing

#include "form_dialogs_qtest.moc"
