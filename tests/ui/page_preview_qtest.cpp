// The preview of the standard file: the pages the composer lays out (and only those wanted), their
// cells drawn where the composer put characters and nothing where it left cells blank, the titles
// and links around them, and paging.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "core/format_settings.h"
#include "test_support.h"
#include "ui/form_texts.h"
#include "ui/page_preview.h"
#include "ui/preview_pages.h"
#include "ui/qtest_registry.h"
#include "ui/sjis_qt.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {
namespace {

std::vector<int> NumbersOf(const PreviewPages& shown) {
  std::vector<int> numbers;
  for (const PreviewPage& page : shown.pages) numbers.push_back(page.number);
  return numbers;
}

PreviewPages ComposeText(const TFormatSettings& settings, const std::string& text, int first,
                         int count) {
  InputStream input;
  input.OpenMemory(text, StreamMode::kText);
  return ComposePreviewPages(settings, input, first, count);
}

QColor ColorOfText(const ColorText& text) { return QColor(FromSjis(text.view())); }

// Every cell of every shown page: ink where the composer's grid holds a character, none (inside
// the cell, away from its neighbours' edges) where it holds blanks.
void CompareInkWithGrids(PreviewCanvas& canvas, const TFormatSettings& settings,
                         const std::vector<PreviewPage>& pages,
                         const std::vector<std::string>& grids) {
  const QImage image = canvas.grab().toImage();
  const QColor background = ColorOfText(settings.BgColor);
  for (std::size_t shown = 0; shown < pages.size(); ++shown) {
    const std::string& grid = grids.at(static_cast<std::size_t>(pages[shown].number - 1));
    for (int column = 0; column < settings.LinesPerPage; ++column) {
      for (int row = 0; row <= settings.CharsPerLine; ++row) {
        const QRect cell = canvas.CellRect(static_cast<int>(shown), column, row);
        const bool character = CellHoldsCharacter(GridCellOf(settings, grid, column, row));
        if (cell.isEmpty()) {  // a column the standard file leaves out: blank
          QVERIFY(!character && column >= settings.LinesPerPage - pages[shown].skip);
          continue;
        }
        const QRect inside = cell.adjusted(cell.width() / 6, cell.height() / 5,
                                           -cell.width() / 6, -cell.height() / 5);
        const bool ink = HasInk(image, character ? cell : inside, background);
        QVERIFY2(ink == character,
                 qPrintable(QStringLiteral("page %1 column %2 row %3 cell \"%4\"")
                                .arg(pages[shown].number)
                                .arg(column)
                                .arg(row)
                                .arg(FromSjis(GridCellOf(settings, grid, column, row)))));
      }
    }
  }
}

const std::string kNovel = Sjis(
    "吾輩は猫である。名前はまだ無い。\n"
    "どこで生れたかとんと見当がつかぬ。「何でも薄暗いじめじめした所で」泣いていた事だけは"
    "記憶している。\n\n(吾輩:わがはい)はここで始めて人間というものを見た。\n"
    "しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。\n");

}  // namespace

class PagePreviewTest : public QObject {
  Q_OBJECT

 private slots:
  // Fifty characters in pages of two columns of ten: pages of 20, 20 and 10 characters. The
  // composing stops after the page that follows the wanted ones, so the last page is known only
  // when it was reached.
  void wantedPagesOnly() {
    const TFormatSettings settings = PageSettings(2, 10);
    const std::string text = Repeat(Sjis("漢"), 50);
    const std::vector<std::string> grids = ComposerGrids(settings, text);
    QCOMPARE(grids.size(), std::size_t{3});
    const struct {
      int first, count;
      std::vector<int> numbers;
      bool hasNext;
      int lastPage;
    } cases[] = {
        {1, 1, {1}, true, 0},     {1, 2, {1, 2}, true, 0}, {1, 3, {1, 2, 3}, false, 3},
        {2, 5, {2, 3}, false, 3}, {3, 1, {3}, false, 3},   {4, 2, {}, false, 3},
        {0, 1, {1}, true, 0},     {1, 0, {}, false, 0},
    };
    for (const auto& c : cases) {
      const PreviewPages shown = ComposeText(settings, text, c.first, c.count);
      QCOMPARE(shown.result, kWriterSuccess);
      QCOMPARE(NumbersOf(shown), c.numbers);
      QCOMPARE(shown.hasNext, c.hasNext);
      QCOMPARE(shown.lastPage, c.lastPage);
      for (const PreviewPage& page : shown.pages) {
        QVERIFY(std::string(page.grid.data(), page.grid.size()) ==
                grids[static_cast<std::size_t>(page.number - 1)]);
      }
    }
  }

  // A long text: the first page costs two pages of reading, not the whole text.
  void longTextStopsEarly() {
    const TFormatSettings settings = PageSettings(2, 10);
    const std::string text = Repeat(Sjis("漢字"), 50000);
    InputStream input;
    input.OpenMemory(text, StreamMode::kText);
    const PreviewPages shown = ComposePreviewPages(settings, input, 1, 1);
    QCOMPARE(NumbersOf(shown), std::vector<int>{1});
    QVERIFY(shown.hasNext);
    QVERIFY2(input.Tell() < 200, qPrintable(QString::number(input.Tell())));
  }

  void filesAndSettingsThatGiveNoPages() {
    TempFolder folder;
    WriteFileBytes(folder / "empty.txt", "");
    const TFormatSettings settings = PageSettings(2, 10);
    QCOMPARE(ComposePreviewFile(settings, folder / "missing.txt", 1, 1).result, kInputCannotOpen);
    QCOMPARE(ComposePreviewFile(settings, folder / "empty.txt", 1, 1).result, kInputEmpty);
    const struct {
      int lines, chars, gap;
    } refused[] = {{0, 15, 0}, {31, 15, 0}, {15, 9, 0}, {15, 31, 0}, {15, 15, 10}};
    for (const auto& c : refused) {
      TFormatSettings bad = PageSettings(c.lines, c.chars);
      bad.ColumnGap = c.gap;
      QVERIFY(!CanPreview(bad));
      QVERIFY(ComposeText(bad, kNovel, 1, 1).pages.empty());
    }
  }

  // The drawing against the composer's grids, under page sizes, type sizes, fonts and colours.
  void cellsShowWhatTheComposerPlaced() {
    const struct {
      int lines, chars;
      int fontSizeMode, fontSizePx, bodyFont, gap;
      const char* text;
      const char* background;
      QSize canvas;
    } cases[] = {
        {15, 15, 0, 16, 0, 0, "#000000", "#ffffff", {900, 700}},
        {6, 10, 1, 22, 1, 3, "#FFFFFF", "#000080", {900, 900}},
        {30, 30, 1, 12, 0, 9, "#003300", "#FFFFCC", {700, 500}},  // drawn smaller than its type
        {15, 12, 0, 16, 0, 0, "#800000", "#FFFFFF", {300, 900}},  // a narrow window
    };
    for (const auto& c : cases) {
      TFormatSettings settings = PageSettings(c.lines, c.chars);
      settings.FontSizeMode = c.fontSizeMode;
      settings.FontSizePx = c.fontSizePx;
      settings.BodyFont = c.bodyFont;
      settings.ColumnGap = c.gap;
      settings.TextColor.Assign(c.text);
      settings.BgColor.Assign(c.background);
      const std::vector<std::string> grids = ComposerGrids(settings, kNovel);
      PreviewCanvas canvas;
      canvas.resize(c.canvas);
      const int fitting = canvas.PagesThatFit(settings, 1);
      const PreviewPages shown = ComposeText(settings, kNovel, 1, fitting);
      QVERIFY(!shown.pages.empty());
      canvas.ShowPages(settings, shown.pages, !shown.hasNext);
      QVERIFY(canvas.Scale() <= 1.0);
      const QImage image = canvas.grab().toImage();
      QCOMPARE(image.pixelColor(1, 1), ColorOfText(settings.BgColor));
      CompareInkWithGrids(canvas, settings, shown.pages, grids);
      // Each page block keeps its cells inside the canvas.
      for (std::size_t i = 0; i < shown.pages.size(); ++i) {
        const int shownPage = static_cast<int>(i);
        QVERIFY(canvas.rect().contains(canvas.CellRect(shownPage, 0, 0)));
        QVERIFY(canvas.rect().contains(canvas.CellRect(shownPage, c.lines - 1, c.chars)));
      }
    }
  }

  // Columns to the right, top to bottom: the first character of the text stands in the
  // right-most column's top cell, the next column starts left of it.
  void columnsRunRightToLeft() {
    const TFormatSettings settings = PageSettings(3, 10);
    const std::string text = Sjis("一二\n三");
    const PreviewPages shown = ComposeText(settings, text, 1, 1);
    PreviewCanvas canvas;
    canvas.resize(600, 400);
    canvas.ShowPages(settings, shown.pages, true);
    QCOMPARE(shown.pages.at(0).Cell(settings, 0, 0), std::string_view(Cells("一")));
    QCOMPARE(shown.pages.at(0).Cell(settings, 1, 0), std::string_view(Cells("三")));
    const QRect first = canvas.CellRect(0, 0, 0);
    const QRect below = canvas.CellRect(0, 0, 1);
    const QRect left = canvas.CellRect(0, 1, 0);
    QVERIFY(below.top() >= first.bottom());
    QCOMPARE(below.left(), first.left());
    QVERIFY(left.right() <= first.left());
    QCOMPARE(left.top(), first.top());
  }

  // With SkipBlankLines the standard file leaves the blank columns at a page's end out, and so
  // does the preview.
  void blankColumnsLeftOut() {
    TFormatSettings settings = PageSettings(4, 10);
    settings.SkipBlankLines = 1;
    const PreviewPages shown = ComposeText(settings, Sjis("一二三"), 1, 1);
    QCOMPARE(shown.pages.at(0).skip, 3);
    PreviewCanvas canvas;
    canvas.resize(600, 400);
    canvas.ShowPages(settings, shown.pages, true);
    QVERIFY(!canvas.CellRect(0, 0, 0).isEmpty());
    for (int column = 1; column < 4; ++column) QVERIFY(canvas.CellRect(0, column, 0).isEmpty());
    CompareInkWithGrids(canvas, settings, shown.pages, ComposerGrids(settings, Sjis("一二三")));
  }

  // Titles and start links stand above page 1 only; the top link and end links below the text's
  // last page only; a page link below every page that has a next one.
  void titlesAndLinksWhereThePageHasThem() {
    TFormatSettings settings = PageSettings(2, 10);
    SetText(settings.MainTitle.Text, "吾輩は猫である");
    SetText(settings.TopLinkText, "先頭へ");
    const std::string text = Repeat(Sjis("漢"), 50);
    const QColor background = ColorOfText(settings.BgColor);
    struct Case {
      int first;
      bool inkAbove;
      bool inkBelow;
    };
    for (const Case& c : {Case{1, true, false}, Case{2, false, false}, Case{3, false, true}}) {
      const PreviewPages shown = ComposeText(settings, text, c.first, 1);
      PreviewCanvas canvas;
      canvas.resize(700, 500);
      canvas.ShowPages(settings, shown.pages, shown.lastPage == c.first);
      const QImage image = canvas.grab().toImage();
      const QRect top = canvas.CellRect(0, 1, 0);
      const QRect bottom = canvas.CellRect(0, 0, settings.CharsPerLine);
      QCOMPARE(HasInk(image, QRect(0, 0, canvas.width(), top.top() - 1), background), c.inkAbove);
      QCOMPARE(HasInk(image, QRect(0, bottom.bottom() + 1, canvas.width(), canvas.height()),
                      background),
               c.inkBelow);
    }
    // A next-page link text draws a link below each page that has a next one.
    SetText(settings.NextLinkText, "次へ");
    const PreviewPages shown = ComposeText(settings, text, 1, 1);
    settings.MainTitle.Text.Clear();
    PreviewCanvas canvas;
    canvas.resize(700, 500);
    canvas.ShowPages(settings, shown.pages, false);
    const QRect bottom = canvas.CellRect(0, 0, settings.CharsPerLine);
    QVERIFY(HasInk(canvas.grab().toImage(),
                   QRect(0, bottom.bottom() + 1, canvas.width(), canvas.height()), background));
  }

  // Forward and back by the pages shown; the buttons and the page line follow.
  void paging() {
    TempFolder folder;
    WriteFileBytes(folder / "long.txt", Repeat(Sjis("漢"), 20 * 7 - 5));  // 7 pages
    const TFormatSettings settings = PageSettings(2, 10);
    PagePreview preview(settings);
    preview.resize(500, 360);
    preview.show();
    preview.SetInput(folder / "long.txt", {});
    const int perView = static_cast<int>(preview.Shown().pages.size());
    QVERIFY(perView >= 1 && perView < 7);
    QCOMPARE(preview.FirstPage(), 1);
    QVERIFY(!preview.PreviousButton->isEnabled());
    QVERIFY(preview.NextButton->isEnabled());
    const QString expectedLabel =
        perView == 1 ? Screen("1頁") : Screen("1～") + QString::number(perView) + Screen("頁");
    QCOMPARE(preview.PageLabel->text(), expectedLabel);
    int guard = 0;
    while (preview.NextButton->isEnabled() && ++guard < 10) {
      const int before = preview.FirstPage();
      QTest::mouseClick(preview.NextButton, Qt::LeftButton);
      QCOMPARE(preview.FirstPage(), before + perView);
    }
    QCOMPARE(preview.Shown().pages.back().number, 7);
    QCOMPARE(preview.Shown().lastPage, 7);
    QVERIFY(preview.PageLabel->text().endsWith(Screen("（全7頁）")));
    while (preview.PreviousButton->isEnabled() && ++guard < 20) {
      QTest::mouseClick(preview.PreviousButton, Qt::LeftButton);
    }
    QCOMPARE(preview.FirstPage(), 1);
    // A name that cannot be opened shows the conversion's message instead of pages.
    preview.SetInput(folder / "none.txt", {});
    QVERIFY(preview.Shown().pages.empty());
    QCOMPARE(preview.Status->text(),
             Screen("入力ファイルが開けません\n入力ファイル名：") + Screen(folder / "none.txt"));
    QVERIFY(!preview.NextButton->isEnabled() && !preview.PreviousButton->isEnabled());
  }
};

ZELVANE_QTEST(PagePreviewTest);

}  // namespace zelvane::testing

#include "page_preview_qtest.moc"
