#pragma once
// The control kinds of the two windows, mapped onto Qt widgets in this one place:
//   edit box with a byte limit   -> SjisEdit (QLineEdit; the limit counts Shift-JIS bytes)
//   editable drop-down font box  -> FontBox (QComboBox with a SjisEdit)
//   read-only colour swatch edit -> ColorSwatch (QLineEdit painted in its colour, reports clicks)
//   track bar                    -> TrackBar (QSlider with its range)
//   spin edit                    -> SpinEdit (QSpinBox with minimum, maximum and step)
//   radio group                  -> RadioGroup (QGroupBox of radio buttons with an item index)
//   owner-drawn grid             -> PaletteGrid (11 x 11 cells of 16 x 16 pixels, hand cursor)
// Check boxes, radio buttons, buttons, labels, the page control and the tab control are Qt's own.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QValidator>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/messages.h"
#include "ui/palette.h"

class QButtonGroup;
class QPainter;
class QRadioButton;

namespace zelvane {

class SjisEdit;

// Refuses, as the user types or pastes, a text that Shift-JIS cannot hold or that would grow past
// the edit's byte limit. (A longer text put in by the program stays; the user can only shorten it.)
class SjisLimitValidator final : public QValidator {
  Q_OBJECT
 public:
  explicit SjisLimitValidator(const SjisEdit& edit);
  State validate(QString& input, int& position) const override;

 private:
  const SjisEdit& edit_;
};

class SjisEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit SjisEdit(int byteLimit, QWidget* parent = nullptr);
  int ByteLimit() const { return byte_limit_; }
  // The text as Shift-JIS bytes.
  std::string SjisText() const;
  // Shows Shift-JIS bytes. Bytes without a character (a cut double-byte character) are shown as
  // "\xNN" and given back unchanged by SjisText until the user edits the text.
  void SetSjisText(std::string_view sjis);
  // Shift-JIS bytes of the text as it stood before the change being validated.
  std::size_t AcceptedBytes() const { return accepted_bytes_; }
  // Shift-JIS bytes a text would give back; nullopt when Shift-JIS cannot hold it.
  std::optional<std::size_t> BytesOf(const QString& shown) const;

 private:
  void TextChanged();

  int byte_limit_;
  std::size_t accepted_bytes_ = 0;
  std::string raw_bytes_;  // what SetSjisText was given when it could not be shown exactly
  QString raw_display_;    // and how it was shown
  bool has_raw_ = false;
};

// The path a file dialog picked, in Shift-JIS; nullopt for a cancelled dialog, and for a path
// Shift-JIS cannot hold, which a message names.
std::optional<std::string> PickedSjisPath(const std::optional<QString>& picked,
                                          MessageSink& messages);

// Puts the path a file dialog picked into edit; a path Shift-JIS cannot hold is refused with a
// message naming it, and a cancelled dialog changes nothing.
void PutPickedPath(const std::optional<QString>& picked, SjisEdit& edit, MessageSink& messages);

// The eight entries of every font box: the empty one, then the face lists.
const std::vector<std::string_view>& FontBoxEntries();

class FontBox : public QComboBox {
  Q_OBJECT
 public:
  explicit FontBox(QWidget* parent = nullptr);  // text at most 255 bytes
  std::string SjisText() const;
  void SetSjisText(std::string_view sjis);
  SjisEdit* Edit() const { return edit_; }

 private:
  SjisEdit* edit_;
};

class ColorSwatch : public QLineEdit {
  Q_OBJECT
 public:
  explicit ColorSwatch(QWidget* parent = nullptr);
  RgbColor Color() const { return color_; }
  void SetColor(RgbColor color);

 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  RgbColor color_;
};

class TrackBar : public QSlider {
  Q_OBJECT
 public:
  TrackBar(int minimum, int maximum, QWidget* parent = nullptr);
  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }  // clamped to the range
};

class SpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  SpinEdit(int minimum, int maximum, int step, QWidget* parent = nullptr);
  int Value() const { return value(); }
  void SetValue(int value) { setValue(value); }  // clamped to the range
};

class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& caption, const std::vector<std::string_view>& sjisItems, int columns,
             QWidget* parent = nullptr);
  // -1 when no item is selected.
  int ItemIndex() const;
  // An index past the last item selects the last item; a negative one clears the selection.
  void SetItemIndex(int index);
  int Count() const { return static_cast<int>(buttons_.size()); }
  QRadioButton* Item(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

 private:
  QButtonGroup* group_;
  std::vector<QRadioButton*> buttons_;
};

// An owner-drawn grid of 11 x 11 cells of 16 x 16 pixels without fixed cells or scroll bars: the
// owner paints each cell; a click (or an arrow key) selects a cell and then reports Clicked.
class PaletteGrid : public QWidget {
  Q_OBJECT
 public:
  using DrawCell = std::function<void(QPainter& painter, int column, int row, const QRect& cell)>;
  explicit PaletteGrid(QWidget* parent = nullptr);
  void SetDrawCell(DrawCell drawCell) { draw_cell_ = std::move(drawCell); }
  int Col() const { return column_; }
  int Row() const { return row_; }
  void Select(int column, int row);
  QRect CellRect(int column, int row) const;
  QSize sizeHint() const override;

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DrawCell draw_cell_;
  int column_ = 0;
  int row_ = 0;
};

// Enables or disables a control and shows its text in the window-text colour, or in the grey-text
// colour when disabled.
void SetEnabledWithTextColor(QWidget* control, bool enabled);

// Each button's click to its slot of form.
template <class Form>
void ConnectClicks(Form* form,
                   std::initializer_list<std::pair<QPushButton*, void (Form::*)()>> clicks) {
  for (const auto& [button, slot] : clicks) {
    QObject::connect(button, &QPushButton::clicked, form, slot);
  }
}

}  // namespace zelvane
