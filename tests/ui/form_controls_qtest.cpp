// The control kinds: byte limits counted in Shift-JIS bytes as the user types, texts that do not
// convert, radio groups with an item index, the font box entries and the file filters.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "test_support.h"
#include "ui/form_controls.h"
#include "ui/form_dialogs.h"
#include "ui/form_texts.h"
#include "ui/qtest_registry.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {

class FormControlsTest : public QObject {
  Q_OBJECT

 private slots:
  // Typing stops at the limit: a full-width character is two bytes, a half-width one is one.
  void byteLimitRefusesTyping() {
    const struct {
      int limit;
      std::string_view typed;     // UTF-8
      std::string_view expected;  // UTF-8: what the box takes
    } cases[] = {
        {40, "あいうえおかきくけこさしすせそたちつてとな",
         "あいうえおかきくけこさしすせそたちつてと"},
        {5, "ab漢字c", "ab漢c"},         // 字 would make 6 bytes; c still fits
        {5, "abc漢d", "abc漢"},
        {4, "ｱｲｳｴｵ", "ｱｲｳｴ"},            // half-width katakana is one byte
        {10, "a한b😀c€d", "abcd"},        // characters Shift-JIS cannot hold are refused
    };
    for (const auto& c : cases) {
      SjisEdit edit(c.limit);
      edit.show();
      TypeText(&edit, Screen(c.typed));
      QCOMPARE(edit.text(), Screen(c.expected));
      QVERIFY(edit.SjisText().size() <= static_cast<std::size_t>(c.limit));
      QCOMPARE(edit.SjisText(), Sjis(c.expected));
    }
  }

  // An edit of 200 bytes takes exactly 100 full-width characters; pasting past the limit is
  // refused whole.
  void hundredFullWidthCharacters() {
    SjisEdit edit(200);
    edit.show();
    QString typed;
    for (int i = 0; i < 101; ++i) typed += Screen(i % 2 == 0 ? "漢" : "字");
    TypeText(&edit, typed);
    QCOMPARE(edit.text().size(), 100);
    QCOMPARE(edit.SjisText().size(), std::size_t{200});
    edit.clear();
    edit.insert(typed);  // as a paste does
    QCOMPARE(edit.text(), QString());
  }

  // A text the program puts in may be longer than the limit and hold bytes that are no
  // character; it comes back unchanged, and the user can shorten it but not lengthen it.
  void textFromAFileStaysAsItIs() {
    SjisEdit edit(4);
    edit.show();
    const std::string stored = "abcdef\x83";  // ends with a cut double-byte character
    edit.SetSjisText(stored);
    QCOMPARE(edit.SjisText(), stored);
    edit.end(false);
    TypeText(&edit, QStringLiteral("x"));
    QCOMPARE(edit.SjisText(), stored);
    edit.SetSjisText("abcdef");
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.SjisText(), std::string("abcde"));
  }

  void radioGroupItemIndex() {
    RadioGroup group(QStringLiteral("g"), {form_texts::kDocumentStart, form_texts::kDocumentEnd},
                     2);
    QCOMPARE(group.ItemIndex(), -1);
    QCOMPARE(group.Item(1)->text(), Screen("文末"));
    group.SetItemIndex(0);
    QCOMPARE(group.ItemIndex(), 0);
    group.SetItemIndex(2);  // past the last item: the last item
    QCOMPARE(group.ItemIndex(), 1);
    QVERIFY(group.Item(1)->isChecked());
    group.SetItemIndex(-1);
    QCOMPARE(group.ItemIndex(), -1);
    group.Item(0)->click();
    QCOMPARE(group.ItemIndex(), 0);
  }

  // The list shows the eight entries and gives back the design's bytes, "－" as 0x81 0x7C.
  void fontBoxEntries() {
    FontBox box;
    QCOMPARE(box.count(), 8);
    QCOMPARE(box.itemText(0), QString());
    QCOMPARE(box.itemText(1), Screen("ＭＳ ゴシック,Osaka－等幅,等幅ゴシック,中ゴシック体"));
    QCOMPARE(box.itemText(7), Screen("Arial,Helvetica,sans-serif"));
    box.setCurrentIndex(2);
    QCOMPARE(box.SjisText(), std::string(form_texts::kFontMincho));
    QVERIFY(box.SjisText().find("Osaka\x81\x7C") != std::string::npos);
    QCOMPARE(box.Edit()->ByteLimit(), 255);
    box.SetSjisText("Osaka");
    QCOMPARE(box.currentText(), QStringLiteral("Osaka"));
  }

  void rangesAndSteps() {
    TrackBar bar(10, 30);
    bar.SetPosition(5);
    QCOMPARE(bar.Position(), 10);
    bar.SetPosition(31);
    QCOMPARE(bar.Position(), 30);
    SpinEdit spin(100, 1500, 10);
    spin.SetValue(600);
    spin.stepUp();
    QCOMPARE(spin.Value(), 610);
    spin.SetValue(2000);
    QCOMPARE(spin.Value(), 1500);
  }

  void gridHasHandCursorAndCellSize() {
    PaletteGrid grid;
    QCOMPARE(grid.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(grid.size(), QSize(176, 176));
    QCOMPARE(grid.CellRect(10, 10), QRect(160, 160, 16, 16));
  }

  // Qt takes the patterns from the last parentheses, separated by blanks: each description loses
  // the patterns it spells itself, so the dialog shows them once, as they apply.
  void filtersInQtForm() {
    const struct {
      std::string_view filter;
      QStringList expected;
    } cases[] = {
        {form_texts::kTextFilter, {Screen("ﾃｷｽﾄ (*.txt)")}},
        {form_texts::kHtmlFilter, {Screen("HTML (*.htm *.html *.shtm *.shtml)")}},
        {form_texts::kBrowseFilter,
         {Screen("ｲﾒｰｼﾞ (*.gif *jpeg *.jpg *png)"), Screen("HTML (*.htm *.html *.shtm *.shtml)"),
          Screen("ﾃｷｽﾄ (*.txt)"), Screen("全ﾌｧｲﾙ (*.*)")}},
        {form_texts::kSettingsFilter, {Screen("設定ﾌｧｲﾙ (*.ini)")}},
        {"a|*.a|b (x)|*.b", {QStringLiteral("a (*.a)"), QStringLiteral("b (*.b)")}},
    };
    for (const auto& c : cases) QCOMPARE(QtNameFilters(c.filter), c.expected);
  }

  // What the file dialog's type list shows.
  void textFilterShownOnce() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilters(QtNameFilters(form_texts::kTextFilter));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types != nullptr);
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), Screen("ﾃｷｽﾄ (*.txt)"));
  }

  // The desktop program's messages: a modal box titled with the program's name, the text as plain
  // text, OK; a refusal has the warning icon.
  void messageBox() {
    QtMessageBoxes boxes;
    QString caption, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      caption = box->windowTitle();
      text = box->text();
      format = box->textFormat();
      icon = box->icon();
      buttons = box->buttons();
      box->button(QMessageBox::Ok)->click();
    });
    boxes.ShowMessage(std::string(form_texts::kAfterwordNotText) + "<b>", MessageKind::kFailure);
    QCOMPARE(caption, QStringLiteral("Zelvane"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(text, Screen("後書きファイルがテキストでありません\n設定しなおして下さい<b>"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(buttons.size(), 1);
  }
};

ZELVANE_QTEST(FormControlsTest);

}  // namespace zelvane::testing

#include "form_controls_qtest.moc"
