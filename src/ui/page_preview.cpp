#include "ui/page_preview.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "classic/document/document_body.h"
#include "classic/document/document_head.h"
#include "classic/vertical/page_grid.h"
#include "convert/conversion.h"
#include "core/messages_text.h"
#include "input/import.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/shift_jis_bytes.h"
#include "ui/form_texts.h"
#include "ui/palette.h"
#include "ui/sjis_qt.h"

namespace zelvane {
namespace {

namespace texts = form_texts;
using Item = PreviewCanvas::Item;
using Run = PreviewCanvas::Run;
using Glyph = PreviewCanvas::Glyph;

// A browser's body margin, and the pixels of the HTML font sizes 1..7.
constexpr double kBodyMargin = 8;
constexpr int kHtmlFontPixels[] = {10, 13, 16, 18, 24, 32, 48};
constexpr int kBaseFontSize = 4;   // the standard file's basefont
constexpr int kPageLinkSize = 2;   // the small right-aligned page links
constexpr double kRuleMargin = 8;  // above and below a rule
constexpr int kMostPagesShown = 12;

// The faces a browser falls back to on this system, after the ones a page names.
const QStringList& GothicFaces() {
  static const QStringList faces = {QStringLiteral("Noto Sans Mono CJK JP"),
                                    QStringLiteral("Noto Sans CJK JP"),
                                    QStringLiteral("monospace")};
  return faces;
}
const QStringList& MinchoFaces() {
  static const QStringList faces = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")};
  return faces;
}

// The page text's type size: the font-size script's Windows size.
int TypePixels(const TFormatSettings& settings) {
  return settings.FontSizeMode != 0 ? std::clamp(settings.FontSizePx, 5, 25) : 16;
}

int HtmlFontPixels(int size) {
  return kHtmlFontPixels[std::clamp(size, 1, 7) - 1];
}

QColor ColorOf(const ColorText& text) {
  const RgbColor color = TextToColor(text);
  return QColor(color.red, color.green, color.blue);
}

// "ＭＳ ゴシック,Osaka－等幅" -> the two faces.
QStringList FacesOf(std::string_view sjisList) {
  QStringList faces;
  for (const QString& face : FromSjis(sjisList).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    faces << face.trimmed();
  }
  return faces;
}

// The page block's font: the body font the standard file names, then this system's faces.
QFont BodyFont(const TFormatSettings& settings) {
  std::string_view family = BodyFontFamily(settings.BodyFont);
  if (family.size() >= 2 && family.front() == '"' && family.back() == '"') {
    family = family.substr(1, family.size() - 2);
  }
  QStringList faces = {FromSjis(family)};
  faces << (settings.BodyFont == 1 ? MinchoFaces() : GothicFaces());
  QFont font;
  font.setFamilies(faces);
  font.setStyleHint(settings.BodyFont == 1 ? QFont::Serif : QFont::Monospace);
  font.setPixelSize(TypePixels(settings));
  return font;
}

// Text outside the page blocks: the faces a style names, else the browser's default.
QFont TextFont(std::string_view sjisFaces, int htmlSize, bool bold, bool italic) {
  QStringList faces = FacesOf(sjisFaces);
  faces << MinchoFaces();
  QFont font;
  font.setFamilies(faces);
  font.setPixelSize(HtmlFontPixels(htmlSize));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

Run StyledRun(const TTextStyle& style, const QColor& color, bool underline) {
  return Run{FromSjis(style.Text.view()),
             TextFont(style.Font.view(), style.Size, style.Bold != 0, style.Italic != 0), color,
             underline};
}

struct FlowPage {
  int number = 1;
  int skip = 0;
  bool endsText = false;
};

// The standard file from the top of the first page given to the end of the last, as a browser
// stacks it: what the document start writes above page 1, each page's header (the column gap),
// its block and footer, the link to the next page, and the document end after the text's last
// page. Sets height to the bottom of the last piece.
class Flow {
 public:
  explicit Flow(const TFormatSettings& settings) : settings_(settings) {
    const QFont base = TextFont({}, kBaseFontSize, false, false);
    breakHeight_ = QFontMetricsF(base).lineSpacing();
    rowHeight_ = TypePixels(settings);
  }

  std::vector<Item> Lay(const std::vector<FlowPage>& pages, double& height) {
    items_.clear();
    y_ = kBodyMargin;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const FlowPage& page = pages[i];
      if (page.number == 1) {
        AddLinks(LinksAtPlace(settings_, 0));
        AddTitles();
        y_ += breakHeight_ * (1 + settings_.ColumnGap / 2);
      } else {
        y_ += breakHeight_ * settings_.ColumnGap;
      }
      AddBlock(static_cast<int>(i));
      if (page.number > 1) AddPageLink(settings_.PrevPageLinkText);
      if (page.endsText) {
        AddLinks(LinksAtPlace(settings_, 1));
        AddPageLink(settings_.TopLinkText);
      } else {
        AddPageLink(settings_.NextLinkText);
      }
    }
    height = y_ + kBodyMargin;
    return std::move(items_);
  }

 private:
  void AddLine(std::vector<Run> runs, int align) {
    Item line;
    line.kind = Item::kLine;
    line.top = y_;
    for (const Run& run : runs) {
      line.height = std::max(line.height, QFontMetricsF(run.font).lineSpacing());
    }
    line.align = align;
    line.runs = std::move(runs);
    y_ += line.height;
    items_.push_back(std::move(line));
  }

  void AddTitles() {
    bool anyTitle = false;
    for (const TTextStyle* title :
         {&settings_.MainTitle, &settings_.SubTitle, &settings_.SubTitle2}) {
      if (title->Text.empty()) continue;
      AddLine({StyledRun(*title, ColorOf(title->Color), false)}, title->Align);
      anyTitle = true;
    }
    if (!anyTitle || settings_.RuleLength == 0) return;
    Item rule;
    rule.kind = Item::kRule;
    rule.top = y_;
    rule.height = 2 * kRuleMargin + 2;
    rule.percent = settings_.RuleLength;
    rule.align = settings_.RuleAlign;
    y_ += rule.height;
    items_.push_back(std::move(rule));
  }

  // The links of a place, one line each, or sharing one line when they share an alignment.
  void AddLinks(int linkSet) {
    const QColor link = ColorOf(settings_.LinkColor);
    const bool shared =
        linkSet == (kLink1 | kLink2) && settings_.Link1.Align == settings_.Link2.Align;
    if ((linkSet & kLink1) != 0) {
      const Run first = StyledRun(settings_.Link1, link, true);
      const Run second = StyledRun(settings_.Link2, link, true);
      if (!shared) {
        AddLine({first}, settings_.Link1.Align);
      } else if (settings_.LinkBreak != 0) {
        AddLine({first}, settings_.Link1.Align);
        y_ += breakHeight_;
        AddLine({second}, settings_.Link1.Align);
      } else {
        // "　" between them, outside the links.
        Run gap{FromSjis(kFullWidthSpace), first.font, link, false};
        AddLine({first, gap, second}, settings_.Link1.Align);
      }
    }
    if ((linkSet & kLink2) != 0 && !shared) {
      AddLine({StyledRun(settings_.Link2, link, true)}, settings_.Link2.Align);
    }
  }

  void AddPageLink(const FixedText<256>& text) {
    if (text.empty()) return;
    AddLine({Run{FromSjis(text.view()), TextFont({}, kPageLinkSize, false, false),
                 ColorOf(settings_.LinkColor), true}},
            2);
  }

  // A preformatted block: a line's margin above and below, and a blank first line when the
  // block starts with a line feed (no next-page link text).
  void AddBlock(int shown) {
    const int leadingLines = settings_.NextLinkText.empty() ? 1 : 0;
    Item block;
    block.kind = Item::kPage;
    block.shown = shown;
    block.top = y_ + rowHeight_;
    block.gridTop = block.top + leadingLines * rowHeight_;
    block.height = (leadingLines + settings_.CharsPerLine + 1) * rowHeight_;
    y_ = block.top + block.height + rowHeight_;
    items_.push_back(std::move(block));
  }

  const TFormatSettings& settings_;
  double breakHeight_ = 0;
  double rowHeight_ = 0;
  double y_ = 0;
  std::vector<Item> items_;
};

// The width of a page block in half-width units: "　", the kept cells, "　".
int BlockUnits(const TFormatSettings& settings, int skip) {
  return 2 + (settings.LinesPerPage - skip) * kCellBytes + 2;
}

// The characters of a page block, row by row, as a browser reads the preformatted lines: a lead
// byte takes the byte after it, whatever cell that stands in. Blanks and bytes without a
// character are left out; nothing needs drawing there.
std::vector<Glyph> GlyphsOf(const TFormatSettings& settings, const PreviewPage& page) {
  std::vector<Glyph> glyphs;
  for (int row = 0; row <= settings.CharsPerLine; ++row) {
    const std::string_view cells =
        page.Row(settings, row).substr(static_cast<std::size_t>(page.skip * kCellBytes));
    // Code page 932 gives every character one UTF-16 unit, so a row that converts as a whole
    // (nearly every row) is read in step with its bytes; another converts character by
    // character.
    const std::optional<std::string> utf8 = SjisToUtf8(cells);
    const QString decoded =
        utf8 ? QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size())) : QString();
    qsizetype next = 0;  // in decoded
    int unit = 2;        // after the "　" every line starts with
    for (std::size_t i = 0; i < cells.size();) {
      const auto c = static_cast<unsigned char>(cells[i]);
      const bool doubleByte = IsShiftJisLeadByte(c) && i + 1 < cells.size();
      const std::string_view bytes = cells.substr(i, doubleByte ? 2 : 1);
      const int units = doubleByte ? 2 : 1;
      QString text = next < decoded.size() ? QString(decoded.at(next)) : QString();
      ++next;
      const bool blank = c == ' ' || bytes == kFullWidthSpace;
      const bool character = doubleByte || (c > 0x20 && c < 0x7F) || IsHalfWidthKatakana(c);
      if (!blank && character) {
        if (!utf8) {
          const std::optional<std::string> one = SjisToUtf8(bytes);
          text =
              one ? QString::fromUtf8(one->data(), static_cast<qsizetype>(one->size())) : QString();
        }
        if (!text.isEmpty()) glyphs.push_back({row, unit, units, text});
      }
      i += bytes.size();
      unit += units;
    }
  }
  return glyphs;
}

double AlignedLeft(int align, double width, double left, double right) {
  if (align == 2) return right - width;
  if (align == 1) return left + (right - left - width) / 2;
  return left;
}

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PreviewCanvas::sizeHint() const {
  return QSize(560, 420);
}

QSize PreviewCanvas::minimumSizeHint() const {
  return QSize(160, 120);
}

void PreviewCanvas::ShowPages(const TFormatSettings& settings, std::vector<PreviewPage> pages,
                              bool endsText) {
  settings_ = settings;
  pages_ = std::move(pages);
  endsText_ = endsText;
  glyphs_.clear();
  for (const PreviewPage& page : pages_) glyphs_.push_back(GlyphsOf(settings_, page));
  background_ = QPixmap();
  if (!settings_.BackgroundImage.empty()) {
    // Named as entered, against the working directory, as a page in this folder would find it.
    if (const auto utf8 = SjisToUtf8(settings_.BackgroundImage.view())) {
      background_.load(QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size())));
    }
  }
  Relayout();
  update();
}

int PreviewCanvas::PagesThatFit(const TFormatSettings& settings, int first) const {
  if (!CanPreview(settings)) return 1;
  Flow flow(settings);
  double height = 0;
  flow.Lay({FlowPage{first, 0, false}}, height);
  const double blockWidth = BlockUnits(settings, 0) * TypePixels(settings) / 2.0;
  const double scale =
      std::min({1.0, width() / (blockWidth + 2 * kBodyMargin), this->height() / height});
  int count = 1;
  while (count < kMostPagesShown) {
    std::vector<FlowPage> pages;
    for (int i = 0; i <= count; ++i) pages.push_back(FlowPage{first + i, 0, false});
    flow.Lay(pages, height);
    if (height * scale > this->height()) break;
    ++count;
  }
  return count;
}

void PreviewCanvas::Relayout() {
  items_.clear();
  scale_ = 1;
  width_ = width();
  if (pages_.empty() || !CanPreview(settings_)) return;
  Flow flow(settings_);
  // The scale is the one a full-width first page needs, whatever the pages hold, so that paging
  // never changes the size of the type.
  double height = 0;
  flow.Lay({FlowPage{pages_.front().number, 0, false}}, height);
  const double blockWidth = BlockUnits(settings_, 0) * TypePixels(settings_) / 2.0;
  scale_ = std::min({1.0, width() / (blockWidth + 2 * kBodyMargin), this->height() / height});
  if (scale_ <= 0) scale_ = 1;
  width_ = width() / scale_;
  std::vector<FlowPage> pages;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    pages.push_back(
        FlowPage{pages_[i].number, pages_[i].skip, endsText_ && i + 1 == pages_.size()});
  }
  items_ = flow.Lay(pages, height);
}

QRectF PreviewCanvas::BlockRect(const Item& page) const {
  const double unit = TypePixels(settings_) / 2.0;
  const double width =
      BlockUnits(settings_, pages_[static_cast<std::size_t>(page.shown)].skip) * unit;
  return QRectF((width_ - width) / 2, page.top, width, page.height);
}

QRect PreviewCanvas::CellRect(int shown, int column, int row) const {
  for (const Item& item : items_) {
    if (item.kind != Item::kPage || item.shown != shown) continue;
    const PreviewPage& page = pages_[static_cast<std::size_t>(shown)];
    const int fromLeft = settings_.LinesPerPage - 1 - column;
    if (fromLeft < page.skip || column < 0 || row < 0 || row > settings_.CharsPerLine) break;
    const double unit = TypePixels(settings_) / 2.0;
    const QRectF block = BlockRect(item);
    const QRectF cell(block.left() + (2 + (fromLeft - page.skip) * kCellBytes) * unit,
                      item.gridTop + row * TypePixels(settings_), kCellBytes * unit,
                      TypePixels(settings_));
    return QRectF(cell.left() * scale_, cell.top() * scale_, cell.width() * scale_,
                  cell.height() * scale_)
        .toAlignedRect();
  }
  return QRect();
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
  emit Resized();
}

void PreviewCanvas::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const bool shown = !items_.empty();
  painter.fillRect(rect(), shown ? ColorOf(settings_.BgColor) : palette().color(QPalette::Base));
  if (!shown) return;
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale_, scale_);
  if (!background_.isNull()) {
    painter.drawTiledPixmap(QRectF(0, 0, width_, height() / scale_), background_);
  }
  const double unit = TypePixels(settings_) / 2.0;
  const double rowHeight = TypePixels(settings_);
  const QFont body = BodyFont(settings_);
  const QColor text = ColorOf(settings_.TextColor);
  const double left = kBodyMargin;
  const double right = width_ - kBodyMargin;
  for (const Item& item : items_) {
    switch (item.kind) {
      case Item::kLine: {
        double width = 0;
        for (const Run& run : item.runs) {
          width += QFontMetricsF(run.font).horizontalAdvance(run.text);
        }
        double x = AlignedLeft(item.align, width, left, right);
        for (const Run& run : item.runs) {
          QFont font = run.font;
          font.setUnderline(run.underline);
          painter.setFont(font);
          painter.setPen(run.color);
          const QFontMetricsF metrics(font);
          painter.drawText(QPointF(x, item.top + metrics.ascent()), run.text);
          x += metrics.horizontalAdvance(run.text);
        }
        break;
      }
      case Item::kRule: {
        const double width = (right - left) * item.percent / 100.0;
        const double x = AlignedLeft(item.align, width, left, right);
        const double y = item.top + kRuleMargin;
        painter.fillRect(QRectF(x, y, width, 1), QColor(128, 128, 128));
        painter.fillRect(QRectF(x, y + 1, width, 1), QColor(224, 224, 224));
        break;
      }
      case Item::kPage: {
        const QRectF block = BlockRect(item);
        painter.setFont(body);
        painter.setPen(text);
        for (const Glyph& glyph : glyphs_[static_cast<std::size_t>(item.shown)]) {
          painter.drawText(
              QRectF(block.left() + glyph.unit * unit, item.gridTop + glyph.row * rowHeight,
                     glyph.units * unit, rowHeight),
              Qt::AlignCenter, glyph.text);
        }
        break;
      }
    }
  }
}

PagePreview::PagePreview(const TFormatSettings& settings, QWidget* parent)
    : QGroupBox(FromSjis(texts::kPreviewGroup), parent), settings_(settings) {
  Canvas = new PreviewCanvas;
  PreviousButton = new QPushButton(FromSjis(texts::kPreviousPage));
  NextButton = new QPushButton(FromSjis(texts::kNextPage));
  PageLabel = new QLabel;
  PageLabel->setAlignment(Qt::AlignCenter);
  Status = new QLabel;
  Status->setWordWrap(true);
  Status->setTextFormat(Qt::PlainText);
  Status->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Canvas, 1);
  layout->addWidget(Status);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PreviousButton);
  buttons->addWidget(PageLabel, 1);
  buttons->addWidget(NextButton);
  layout->addLayout(buttons);

  connect(PreviousButton, &QPushButton::clicked, this, &PagePreview::PreviousPage);
  connect(NextButton, &QPushButton::clicked, this, &PagePreview::NextPage);
  connect(Canvas, &PreviewCanvas::Resized, this, [this] {
    if (!input_.empty() && Canvas->PagesThatFit(settings_, first_) != fitting_) Refresh();
  });
  ShowState();
}

PagePreview::~PagePreview() {
  DropImport();
}

void PagePreview::SetInput(std::string_view sjisName, std::string_view sjisRefusal,
                           NotationChoice notation) {
  if (sjisName != input_) first_ = 1;
  input_.assign(sjisName);
  notation_ = notation;
  refusal_.assign(sjisRefusal);
  ReadSource();
  Refresh();
}

void PagePreview::ReadSource() {
  DropImport();
  source_ = input_;
  if (input_.empty()) return;
  // An input that cannot be opened reads as Shift-JIS: the composer then says it cannot open it.
  ConversionExtras extras;
  extras.notation = notation_;
  const InputReport found = DetectConversionInput(input_, extras);
  if (found.encoding == EncodingName(TextEncoding::kShiftJis) &&
      found.notation == NotationName(TextNotation::kZelvane)) {
    return;
  }
  const std::optional<std::string> temporary = CreateTemporaryFile();
  if (!temporary) return;
  const auto job = std::make_unique<TConversionJob>();
  InputReport report;
  if (ImportFile(input_, *temporary, extras, *job, report) != kWriterSuccess) {
    DeleteFile(*temporary);
    return;
  }
  imported_ = *temporary;
  source_ = imported_;
}

void PagePreview::DropImport() {
  if (!imported_.empty()) DeleteFile(imported_);
  imported_.clear();
}

void PagePreview::Refresh() {
  shown_ = PreviewPages{};
  fitting_ = 0;
  if (!input_.empty() && CanPreview(settings_)) {
    fitting_ = Canvas->PagesThatFit(settings_, first_);
    shown_ = ComposePreviewFile(settings_, source_, first_, fitting_);
    if (shown_.pages.empty() && shown_.lastPage > 0 && first_ > 1) {
      // The text has fewer pages now (shorter, or larger pages): show its end.
      first_ = std::max(1, shown_.lastPage - fitting_ + 1);
      fitting_ = Canvas->PagesThatFit(settings_, first_);
      shown_ = ComposePreviewFile(settings_, source_, first_, fitting_);
    }
  }
  const bool endsText = !shown_.pages.empty() && shown_.pages.back().number == shown_.lastPage;
  Canvas->ShowPages(settings_, shown_.pages, endsText);
  ShowState();
}

void PagePreview::NextPage() {
  if (!shown_.hasNext) return;
  first_ += static_cast<int>(shown_.pages.size());
  Refresh();
}

void PagePreview::PreviousPage() {
  if (first_ <= 1) return;
  first_ = std::max(1, first_ - std::max(1, fitting_));
  Refresh();
}

void PagePreview::ShowState() {
  std::string status;
  if (input_.empty()) {
    status = refusal_;
  } else if (shown_.result == kInputCannotOpen) {
    status = std::string(messages::kInputCannotOpen) + input_;
  } else if (shown_.result == kInputEmpty) {
    status = std::string(messages::kInputEmpty) + input_;
  }
  Status->setText(FromSjis(status));
  Status->setVisible(!status.empty());

  QString pages;
  if (!shown_.pages.empty()) {
    const int from = shown_.pages.front().number;
    const int to = shown_.pages.back().number;
    pages = from == to ? FromSjis(texts::kPageNumber).arg(from)
                       : FromSjis(texts::kPageRange).arg(from).arg(to);
    if (shown_.lastPage != 0) pages += FromSjis(texts::kPageTotal).arg(shown_.lastPage);
  }
  PageLabel->setText(pages);
  PreviousButton->setEnabled(!shown_.pages.empty() && first_ > 1);
  NextButton->setEnabled(shown_.hasNext);
}

}  // namespace zelvane
