// The palette rule, PickedColor's two-step gesture and the conversions between colour values and
// colour texts.
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <set>
#include <tuple>

#include "core/format_settings.h"
#include "test_support.h"
#include "ui/palette.h"
#include "ui/qtest_registry.h"
#include "ui/settings_dialog.h"
#include "ui/ui_test_support.h"

namespace zelvane::testing {
namespace {

// Expected values in the cases below. A blank palette cell is painted white, and a fresh form's
// TextColor swatch starts black.
constexpr RgbColor kWhite{255, 255, 255};
constexpr RgbColor kBlack{0, 0, 0};

// Clears the colour text before assigning, so the conversions see only the bytes of the given
// text.
ColorText Text(std::string_view text) {
  ColorText color{};
  color.Clear();
  color.Assign(text);
  return color;
}

}  // namespace

class PaletteTest : public QObject {
  Q_OBJECT

 private slots:
  // Each pair of characters after '#' is read as one channel. For "#x7zz01", 'x' counts as 0 and
  // gives red 0x07, "zz" gives green 0, and "01" gives blue 1.
  void colorTexts() {
    const struct {
      std::string_view text;
      RgbColor color;
    } cases[] = {
        {"#ffffff", kWhite},
        {"#FFFFFF", kWhite},
        {"#1A2b3C", {0x1A, 0x2B, 0x3C}},
        {"#GG8000", {0x00, 0x80, 0x00}},  // red digits that are no hex digits count as 0
        {"#x7zz01", {0x07, 0x00, 0x01}},
        {"#12", {0x12, 0x00, 0x00}},      // nothing is read past the end of the text
    };
    for (const auto& c : cases) {
      QCOMPARE(TextToColor(Text(c.text)), c.color);
    }
    // Output is upper case with two digits per channel, so 0x0A becomes "0A" and not "A".
    QCOMPARE(ColorToText(kWhite).view(), std::string_view("#FFFFFF"));
    QCOMPARE(ColorToText({0x0A, 0xB0, 0x0C}).view(), std::string_view("#0AB00C"));
    // A colour text keeps its NUL in the eighth byte.
    QCOMPARE(ColorToText(kBlack).bytes[7], '\0');
  }

  // Tab 0 is the brightest: the corner cells are pure blue, red and green, and the centre (5, 5)
  // is white. Cells off the pattern, such as (10, 10) or (6, 5) on the centre row, give no colour.
  void cornersOfBrightest() {
    QCOMPARE(PaletteColor(0, 0, 0), std::optional<RgbColor>(RgbColor{0, 0, 255}));   // blue
    QCOMPARE(PaletteColor(0, 0, 10), std::optional<RgbColor>(RgbColor{255, 0, 0}));  // red
    QCOMPARE(PaletteColor(0, 10, 0), std::optional<RgbColor>(RgbColor{0, 255, 0}));  // green
    QCOMPARE(PaletteColor(0, 5, 5), std::optional<RgbColor>(kWhite));
    QCOMPARE(PaletteColor(0, 10, 10), std::optional<RgbColor>());
    QCOMPARE(PaletteColor(0, 6, 5), std::optional<RgbColor>());  // right of the centre
  }

  // Each tab drops the outer ring: 91, 61, 37, 19, 7 and 1 coloured cells, all distinct web
  // colours; "明０" holds only the black centre.
  void cellsOfEveryTab() {
    // The counts follow 3n(n+1)+1 for n from 5 down to 0. For example, 3·5·6+1 = 91 and 3·1·2+1 =
    // 7.
    const int expected[kPaletteTabs] = {91, 61, 37, 19, 7, 1};
    for (int tab = 0; tab < kPaletteTabs; ++tab) {
      std::set<std::tuple<int, int, int>> colors;
      int colored = 0;
      for (int row = 0; row < kPaletteCells; ++row) {
        for (int column = 0; column < kPaletteCells; ++column) {
          const auto color = PaletteColor(tab, column, row);
          if (!color) continue;
          ++colored;
          // Every channel is a multiple of 51, one of the six steps 0, 51, … 255.
          QVERIFY(color->red % 51 == 0 && color->green % 51 == 0 && color->blue % 51 == 0);
          colors.insert({color->red, color->green, color->blue});
          // Cells with column ≥ 6 and row ≥ 5 are never coloured on any tab.
          if (column >= 6 && row >= 5) QFAIL("the lower right block is coloured");
        }
      }
      QCOMPARE(colored, expected[tab]);
      // The set removes repeats, so equal sizes mean no two cells share a colour.
      QCOMPARE(static_cast<int>(colors.size()), colored);
      // The centre is grey, darkening by 51 per tab. Tab 3 gives 255 − 153 = 102.
      const std::uint8_t brightness = static_cast<std::uint8_t>(255 - 51 * tab);
      QCOMPARE(PaletteColor(tab, 5, 5),
               std::optional<RgbColor>(RgbColor{brightness, brightness, brightness}));
    }
    QCOMPARE(PaletteColor(5, 5, 5), std::optional<RgbColor>(kBlack));
  }

  // The grid paints what the rule says: a white blank cell, the coloured cells in their colour.
  void gridPaintsTheRule() {
    // Each form test runs with its working directory in a fresh temporary folder.
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    TFormatSettings settings{};
    RecordingMessages messages;
    FakeDialogs dialogs;
    TForm2 form(settings, messages, dialogs);
    auto* tabs = Named<QTabBar>(form, "TabControl1");
    auto* grid = Named<PaletteGrid>(form, "DrawGrid1");
    // Samples the brightest tab, a middle one and the last, which holds only the centre.
    for (const int tab : {0, 3, 5}) {
      tabs->setCurrentIndex(tab);
      const QImage image = grid->grab().toImage();
      for (int row = 0; row < kPaletteCells; ++row) {
        for (int column = 0; column < kPaletteCells; ++column) {
          // Reads the cell's centre pixel, away from the grid lines between cells.
          const QPoint centre = grid->CellRect(column, row).center();
          const QColor shown = image.pixelColor(centre);
          // Blank cells must show white, the same value the rule's empty result maps to here.
          const RgbColor expected = PaletteColor(tab, column, row).value_or(kWhite);
          QCOMPARE(shown, QColor(expected.red, expected.green, expected.blue));
        }
      }
    }
  }

  // Pick, then click swatches; a blank cell and a cancelled colour dialog change nothing.
  void twoStepGesture() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    TFormatSettings settings{};
    RecordingMessages messages;
    FakeDialogs dialogs;
    TForm2 form(settings, messages, dialogs);
    auto* tabs = Named<QTabBar>(form, "TabControl1");
    auto* grid = Named<PaletteGrid>(form, "DrawGrid1");
    auto* fullColor = Named<QPushButton>(form, "Button7");
    auto* textColor = form.Control<ColorSwatch>("TextColor");
    auto* afterwordColor = form.Control<ColorSwatch>("Afterword.Color");
    // Nothing is picked on a new form. A swatch click then leaves the swatch at its starting
    // black.
    QVERIFY(!form.PickedColor);
    QTest::mouseClick(textColor, Qt::LeftButton);  // nothing picked yet
    QCOMPARE(textColor->Color(), kBlack);

    // Cell (0, 10) on tab 0 is red, as cornersOfBrightest shows.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(0, 10).center());
    QCOMPARE(form.PickedColor, std::optional<RgbColor>(RgbColor{255, 0, 0}));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(10, 10).center());  // blank
    // A blank cell still moves the grid's current column; only the pick stays as it was.
    QCOMPARE(grid->Col(), 10);
    QCOMPARE(form.PickedColor, std::optional<RgbColor>(RgbColor{255, 0, 0}));
    tabs->setCurrentIndex(5);
    // On tab 5 every cell but the centre is blank, so this click keeps red too.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(0, 10).center());  // blank on "明０"
    QCOMPARE(form.PickedColor, std::optional<RgbColor>(RgbColor{255, 0, 0}));

    // One pick goes to any number of swatches.
    QTest::mouseClick(textColor, Qt::LeftButton);
    // The pick is not used up by a swatch click, so the second swatch gets the same red.
    QTest::mouseClick(afterwordColor, Qt::LeftButton);
    QCOMPARE(textColor->Color(), (RgbColor{255, 0, 0}));
    QCOMPARE(afterwordColor->Color(), (RgbColor{255, 0, 0}));

    // Tab 5 is still current, and its centre is black.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(5, 5).center());
    QCOMPARE(form.PickedColor, std::optional<RgbColor>(kBlack));

    // The fake dialog answers in order: the first Button7 click gets no colour (a cancel), the
    // second gets 0x123456.
    dialogs.colors = {std::nullopt, RgbColor{0x12, 0x34, 0x56}};
    fullColor->click();  // cancelled
    QCOMPARE(form.PickedColor, std::optional<RgbColor>(kBlack));
    fullColor->click();
    QCOMPARE(form.PickedColor, std::optional<RgbColor>(RgbColor{0x12, 0x34, 0x56}));
    // BgColor takes the dialog's colour, which shows a full-colour pick works like a palette pick.
    QTest::mouseClick(form.Control<ColorSwatch>("BgColor"), Qt::LeftButton);

    // Button1Click copies the swatches into the settings. LinkColor was never clicked and keeps
    // "#0000FF".
    form.Button1Click();
    QCOMPARE(settings.TextColor.view(), std::string_view("#FF0000"));
    QCOMPARE(settings.Afterword.Color.view(), std::string_view("#FF0000"));
    QCOMPARE(settings.BgColor.view(), std::string_view("#123456"));
    QCOMPARE(settings.LinkColor.view(), std::string_view("#0000FF"));
  }

  // The palette says how it is used beside it, and shows what a click on a swatch would give.
  void paletteShowsTheColourPicked() {
    TempFolder folder;
    ScopedWorkingDirectory here(folder.path());
    TFormatSettings settings{};
    RecordingMessages messages;
    FakeDialogs dialogs;
    TForm2 form(settings, messages, dialogs);
    form.show();
    // Brings page 1 of the dialog forward, where the palette and its labels are, so the visibility
    // checks mean something.
    Named<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
    QCOMPARE(
        Named<QLabel>(form, "PaletteUse")->text(),
        Screen("色を選んでから、その色にする欄をクリックします。同じ色をいくつの欄にも使えます。"));
    QVERIFY(Named<QLabel>(form, "PaletteUse")->isVisibleTo(&form));
    auto* text = Named<QLabel>(form, "PickedText");
    auto* sample = Named<ColorSwatch>(form, "PickedSample");
    auto* grid = Named<PaletteGrid>(form, "DrawGrid1");
    // Before any pick the label reads "なし" and the sample swatch is hidden.
    QCOMPARE(text->text(), Screen("なし"));
    QVERIFY(!sample->isVisibleTo(&form));

    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(0, 10).center());
    QCOMPARE(text->text(), QStringLiteral("#FF0000"));
    QVERIFY(sample->isVisibleTo(&form));
    QCOMPARE(sample->Color(), (RgbColor{255, 0, 0}));
    // A blank cell leaves the label at the last picked colour.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(10, 10).center());  // blank
    QCOMPARE(text->text(), QStringLiteral("#FF0000"));
    // A single queued answer: the next Button7 click returns this colour.
    dialogs.colors = {RgbColor{0x12, 0x34, 0x56}};
    Named<QPushButton>(form, "Button7")->click();
    QCOMPARE(text->text(), QStringLiteral("#123456"));
    QCOMPARE(sample->Color(), (RgbColor{0x12, 0x34, 0x56}));
  }
};

// Registers the class with the project's QTest runner.
ZELVANE_QTEST(PaletteTest);

}  // namespace zelvane::testing

#include "palette_qtest.moc"
