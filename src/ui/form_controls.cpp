/*
 * Qt widgets that stand in for the windows' controls. SjisEdit measures its text in Shift-JIS
 * bytes: SjisLimitValidator asks it for the size of each proposed text and compares that with the
 * limit and with the size last accepted, which TextChanged refreshes after every change.
 * SetSjisText keeps bytes that do not convert back exactly, so SjisText returns them unchanged
 * until the shown text differs. FontBox wraps a SjisEdit. RadioGroup, PaletteGrid and ColorSwatch
 * map an index, a cell or a colour onto Qt state, and SetEnabledWithTextColor recolours a
 * control's text from the application palette.
 */
#include "ui/form_controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include "core/messages_text.h"
#include "ui/form_texts.h"
#include "ui/sjis_qt.h"

namespace zelvane {

// No Qt parent is given here; SjisEdit's constructor makes the edit its parent, and the edit must
// outlive it because edit_ is a reference.
SjisLimitValidator::SjisLimitValidator(const SjisEdit& edit) : QValidator(nullptr), edit_(edit) {}

QValidator::State SjisLimitValidator::validate(QString& input, int& /*position*/) const {
  const std::optional<std::size_t> bytes = edit_.BytesOf(input);
  if (!bytes) return Invalid;
  const std::size_t limit = static_cast<std::size_t>(edit_.ByteLimit());
  // Example: limit 10 and a 14-byte text put in by SetSjisText, so 14 bytes are accepted. Typing
  // to 15 bytes fails, since 15 > 10 and 15 > 14; deleting to 13 passes, since 13 is not above 14.
  // An over-long text can only shrink.
  if (*bytes > limit && *bytes > edit_.AcceptedBytes()) return Invalid;
  return Acceptable;
}

SjisEdit::SjisEdit(int byteLimit, QWidget* parent) : QLineEdit(parent), byte_limit_(byteLimit) {
  auto* validator = new SjisLimitValidator(*this);
  validator->setParent(this);
  setValidator(validator);
  connect(this, &QLineEdit::textChanged, this, &SjisEdit::TextChanged);
}

std::string SjisEdit::SjisText() const {
  const QString shown = text();
  // The kept bytes are used only while the text is exactly what SetSjisText showed; any edit falls
  // through to conversion.
  if (has_raw_ && shown == raw_display_) return raw_bytes_;
  // The validator lets no character through that Shift-JIS cannot hold.
  return ToSjisForMessage(shown);
}

void SjisEdit::SetSjisText(std::string_view sjis) {
  const QString shown = FromSjis(sjis);
  // True when converting the shown text back does not give the same bytes. Comparing the optionals
  // also counts a failed conversion as a difference.
  has_raw_ = ToSjis(shown) != std::optional<std::string>(std::string(sjis));
  raw_bytes_.assign(sjis);
  raw_display_ = shown;
  accepted_bytes_ = sjis.size();  // the validator sees the new text before textChanged
  setText(shown);
  TextChanged();  // setText is silent when the text is the same
}

std::optional<std::size_t> SjisEdit::BytesOf(const QString& shown) const {
  // Counts the kept bytes for the unedited text, matching what SjisText will give back.
  if (has_raw_ && shown == raw_display_) return raw_bytes_.size();
  const auto sjis = ToSjis(shown);
  if (!sjis) return std::nullopt;
  return sjis->size();
}

void SjisEdit::TextChanged() {
  // Runs after every change, so the validator's next call compares against the size of the text
  // now shown.
  accepted_bytes_ = SjisText().size();
}

std::optional<std::string> PickedSjisPath(const std::optional<QString>& picked,
                                          MessageSink& messages) {
  if (!picked) return std::nullopt;
  auto path = ToSjis(*picked);
  // The message is shown here, and nullopt is still returned because path is empty.
  if (!path) {
    messages.ShowMessage(std::string(messages::kNotShiftJis) + ToSjisForMessage(*picked),
                         MessageKind::kFailure);
  }
  return path;
}

void PutPickedPath(const std::optional<QString>& picked, SjisEdit& edit, MessageSink& messages) {
  // A cancelled dialog or a refused path leaves the edit as it was.
  if (const auto path = PickedSjisPath(picked, messages)) edit.SetSjisText(*path);
}

const std::vector<std::string_view>& FontBoxEntries() {
  // The entries are Shift-JIS and are converted with FromSjis when they are added to a box.
  static const std::vector<std::string_view> entries = {
      "",
      form_texts::kFontGothic,
      form_texts::kFontMincho,
      form_texts::kFontProportionalGothic,
      form_texts::kFontProportionalMincho,
      form_texts::kFontCourier,
      form_texts::kFontTimes,
      form_texts::kFontArial,
  };
  return entries;
}

// edit_ is created without a parent; setLineEdit hands it to the combo box.
FontBox::FontBox(QWidget* parent) : QComboBox(parent), edit_(new SjisEdit(255)) {
  setEditable(true);
  setLineEdit(edit_);
  setInsertPolicy(QComboBox::NoInsert);
  for (const std::string_view entry : FontBoxEntries()) addItem(FromSjis(entry));
  // No entry starts selected. SetSjisText("") then resets the edit's accepted size and its kept
  // bytes to an empty text.
  setCurrentIndex(-1);
  edit_->SetSjisText("");
}

std::string FontBox::SjisText() const {
  return edit_->SjisText();
}

void FontBox::SetSjisText(std::string_view sjis) {
  edit_->SetSjisText(sjis);
}

ColorSwatch::ColorSwatch(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  // SetColor paints Base, the edit's background, in every colour group, so the colour also shows
  // when the window is inactive or the swatch is disabled.
  setAutoFillBackground(true);
  SetColor(RgbColor{255, 255, 255});
}

void ColorSwatch::SetColor(RgbColor color) {
  color_ = color;
  QPalette colors = palette();
  const QColor shown(color.red, color.green, color.blue);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colors.setColor(group, QPalette::Base, shown);
  }
  setPalette(colors);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
  // The press is never passed to QLineEdit, so no caret or selection appears, and accept keeps it
  // from the parent. Only the left button reports Clicked.
  if (event->button() == Qt::LeftButton) emit Clicked();
  event->accept();
}

TrackBar::TrackBar(int minimum, int maximum, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setRange(minimum, maximum);
  setSingleStep(1);
  setPageStep(1);
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(1);
}

SpinEdit::SpinEdit(int minimum, int maximum, int step, QWidget* parent) : QSpinBox(parent) {
  setRange(minimum, maximum);
  setSingleStep(step);
}

RadioGroup::RadioGroup(const QString& caption, const std::vector<std::string_view>& sjisItems,
                       int columns, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  auto* layout = new QGridLayout(this);
  const int count = static_cast<int>(sjisItems.size());
  // Rows are count divided by columns, rounded up. Example: 5 items in 2 columns gives 3 rows;
  // items 0 to 2 fill column 0 and items 3 to 4 fill column 1.
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    auto* button = new QRadioButton(FromSjis(sjisItems[static_cast<std::size_t>(i)]), this);
    // The button id is its index, so checkedId gives ItemIndex directly, and -1 when nothing is
    // checked.
    group_->addButton(button, i);
    layout->addWidget(button, i % rows, i / rows);  // filled column by column
    buttons_.push_back(button);
  }
}

int RadioGroup::ItemIndex() const {
  return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
  // Without this guard an empty group would reach Item(-1), and at() would throw.
  if (buttons_.empty()) return;
  if (index < 0) {
    // An exclusive group will not let its checked button be unchecked, so exclusivity is off while
    // the buttons are cleared.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_) button->setChecked(false);
    group_->setExclusive(true);
    return;
  }
  const int last = Count() - 1;
  Item(index > last ? last : index)->setChecked(true);
}

PaletteGrid::PaletteGrid(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // The widget keeps exactly kPaletteCells cells of kPaletteCellSize pixels on each side and never
  // stretches.
  setFixedSize(sizeHint());
}

QSize PaletteGrid::sizeHint() const {
  return QSize(kPaletteCells * kPaletteCellSize, kPaletteCells * kPaletteCellSize);
}

QRect PaletteGrid::CellRect(int column, int row) const {
  return QRect(column * kPaletteCellSize, row * kPaletteCellSize, kPaletteCellSize,
               kPaletteCellSize);
}

void PaletteGrid::Select(int column, int row) {
  // A cell outside the grid is ignored, and the old selection stays.
  if (column < 0 || column >= kPaletteCells || row < 0 || row >= kPaletteCells) return;
  column_ = column;
  row_ = row;
  update();
}

void PaletteGrid::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  for (int row = 0; row < kPaletteCells; ++row) {
    for (int column = 0; column < kPaletteCells; ++column) {
      // With no drawing function set, only the selection frame is painted.
      if (draw_cell_) draw_cell_(painter, column, row, CellRect(column, row));
    }
  }
  // The selected cell: a dotted frame that shows on dark and light cells alike.
  const QRect selected = CellRect(column_, row_).adjusted(0, 0, -1, -1);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
  painter.drawRect(selected);
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  painter.drawRect(selected);
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const int column = at.x() / kPaletteCellSize;
  const int row = at.y() / kPaletteCellSize;
  // The negative checks are needed because integer division rounds toward zero: x = -5 would give
  // column 0.
  if (at.x() < 0 || at.y() < 0 || column >= kPaletteCells || row >= kPaletteCells) return;
  Select(column, row);
  emit Clicked();
}

void PaletteGrid::keyPressEvent(QKeyEvent* event) {
  int column = column_;
  int row = row_;
  switch (event->key()) {
    case Qt::Key_Left: --column; break;
    case Qt::Key_Right: ++column; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    default: QWidget::keyPressEvent(event); return;
  }
  // An arrow at the edge of the grid does nothing and reports no Clicked; every other key goes to
  // QWidget.
  if (column < 0 || column >= kPaletteCells || row < 0 || row >= kPaletteCells) return;
  Select(column, row);
  emit Clicked();
}

void SetEnabledWithTextColor(QWidget* control, bool enabled) {
  control->setEnabled(enabled);
  // Colours come from the application palette rather than the control's own, so repeated calls do
  // not build on each other's changes.
  const QPalette system = QApplication::palette();
  const QColor text = enabled ? system.color(QPalette::Active, QPalette::WindowText)
                              : system.color(QPalette::Disabled, QPalette::WindowText);
  QPalette colors = control->palette();
  // The same colour goes into all three groups, so the colour chosen here shows whatever state Qt
  // draws the control in.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    colors.setColor(group, QPalette::WindowText, text);
    colors.setColor(group, QPalette::ButtonText, text);
    colors.setColor(group, QPalette::Text, text);
  }
  control->setPalette(colors);
}

}  // namespace zelvane
