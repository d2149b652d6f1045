#pragma once
// The preview beside the main window's controls: pages of the standard file as a browser shows
// them, drawn from the composer's own page grids (preview_pages.h). The page blocks stand one
// below the other with the column gap between them, each cell's glyph upright in its place, in the
// settings' body font, type size and colours; the titles and links stand where the standard file
// writes them. Drawn at the type size, or smaller when a whole page would not fit; as many pages
// as fit are shown, and the buttons page forward and back by that many.
//
//   PagePreview preview(form.FormatSettings);
//   preview.SetInput("novel.txt", {});  // composes pages 1 .. n and draws them
//   preview.NextPage();                 // pages n + 1 .. 2n
#include <QFont>
#include <QGroupBox>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "core/format_settings.h"
#include "input/import.h"
#include "ui/preview_pages.h"

class QLabel;
class QPushButton;

namespace zelvane {

class PreviewCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewCanvas(QWidget* parent = nullptr);

  // Draws pages under a copy of settings; endsText: the last of them is the text's last page,
  // which the end links and the top link follow.
  void ShowPages(const TFormatSettings& settings, std::vector<PreviewPage> pages, bool endsText);
  // How many pages from page first on fit below each other in the canvas as it is now (at
  // least 1), counting full-width pages.
  int PagesThatFit(const TFormatSettings& settings, int first) const;
  // Where the cell in column (0 the right-most) and row of the shown-th page is drawn, in canvas
  // coordinates; empty when that page is not shown or the standard file leaves the column out.
  QRect CellRect(int shown, int column, int row) const;
  // The size of the drawing against the type size: 1 or less.
  double Scale() const { return scale_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // One piece of the drawing, in the unscaled coordinates of the page (pixels of the type size).
  struct Run {
    QString text;
    QFont font;
    QColor color;
    bool underline = false;
  };
  struct Item {
    enum Kind { kLine, kRule, kPage } kind = kLine;
    double top = 0;
    double height = 0;
    int align = 0;          // kLine and kRule: 0 left, 1 centre, 2 right
    std::vector<Run> runs;  // kLine
    int percent = 0;        // kRule: width in percent of the body's width
    int shown = -1;         // kPage: index into the shown pages
    double gridTop = 0;     // kPage: top of grid row 0
  };
  // A character of a page block: its row, where it starts in half-width units from the block's
  // left edge, and how many it takes (1 single-byte, 2 double-byte).
  struct Glyph {
    int row = 0;
    int unit = 0;
    int units = 1;
    QString text;
  };

 signals:
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Relayout();
  QRectF BlockRect(const Item& page) const;  // unscaled

  TFormatSettings settings_{};
  std::vector<PreviewPage> pages_;
  bool endsText_ = false;
  std::vector<std::vector<Glyph>> glyphs_;  // by shown page
  std::vector<Item> items_;
  QPixmap background_;
  double scale_ = 1;
  double width_ = 0;  // the canvas's width over the scale
};

class PagePreview : public QGroupBox {
  Q_OBJECT
 public:
  // settings belong to the main window and outlive the preview.
  explicit PagePreview(const TFormatSettings& settings, QWidget* parent = nullptr);
  ~PagePreview() override;

  // The text to show: its name as the conversion would open it (Shift-JIS), or empty with the
  // message that refused the typed name (empty too when nothing is typed). The text is read
  // afresh (also under the same name, after the file changed): a Shift-JIS text in Zelvane's
  // notation as it is, any other through the conversion's import (ImportFile) into a temporary
  // file. Back to page 1 when the name changes; composes and draws at once.
  void SetInput(std::string_view sjisName, std::string_view sjisRefusal,
                NotationChoice notation = NotationChoice::kAuto);
  // Composes and draws again from the page shown first: after the settings changed or the canvas
  // was resized.
  void Refresh();
  void NextPage();
  void PreviousPage();

  int FirstPage() const { return first_; }
  const PreviewPages& Shown() const { return shown_; }
  const std::string& Input() const { return input_; }

  PreviewCanvas* Canvas;
  QPushButton* PreviousButton;
  QPushButton* NextButton;
  QLabel* PageLabel;
  QLabel* Status;  // why no page is shown: the input's refusal or the composer's message

 private:
  void ShowState();
  void ReadSource();
  void DropImport();

  const TFormatSettings& settings_;
  std::string input_;
  NotationChoice notation_ = NotationChoice::kAuto;  // as the main window chose it
  std::string refusal_;
  std::string source_;    // the Shift-JIS text composed: the input, or the import of it
  std::string imported_;  // the temporary file of the import, if any
  int first_ = 1;
  int fitting_ = 0;  // pages the canvas held at the last composing
  PreviewPages shown_;
};

}  // namespace zelvane
