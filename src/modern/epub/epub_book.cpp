#include "modern/epub/epub_book.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/editions.h"
#include "input/import.h"
#include "modern/epub/epub_archive.h"
#include "modern/epub/epub_cover.h"
#include "modern/epub/epub_images.h"
#include "modern/epub/epub_metadata.h"
#include "modern/epub/epub_parts.h"
#include "modern/epub/epub_pieces.h"
#include "modern/epub/epub_xhtml.h"
#include "modern/html/html_text.h"
#include "modern/html/modern_document.h"
#include "modern/html/modern_pieces.h"
#include "platform/file_status.h"
#include "platform/file_time.h"
#include "platform/files.h"
#include "platform/streams.h"

namespace zelvane {
namespace {

// A temporary file of this writer's, deleted when it goes.
class SpoolFile {
 public:
  SpoolFile() : name_(CreateTemporaryFile(&error_)) {}
  ~SpoolFile() {
    if (name_) DeleteFile(*name_);
  }
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  // Opens it for writing; false when it could not be made.
  bool Open(OutputStream& out) {
    if (!name_) return false;
    if (out.Open(*name_, StreamMode::kRaw)) return true;
    error_ = out.LastError();
    return false;
  }
  std::string_view name() const { return *name_; }
  // The name a failure gives: the file, or the temporary folder when none could be made there.
  std::string FailedName() const { return name_ ? *name_ : TemporaryFolder(); }
  // The system's error code of the failure to make or open it.
  int error() const { return error_; }

 private:
  int error_ = 0;
  std::optional<std::string> name_;
};

// "p-001", "p-1000": a part's name and manifest id.
std::string PartId(int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return std::string(kPartPrefix) + digits;
}

// "xhtml/p-001.xhtml", relative to the item folder.
std::string PartPath(int number) {
  return std::string(kPartFolder) + PartId(number) + std::string(kPartSuffix);
}

std::string_view AlignClass(int align) {
  return kTitleAlignClasses[static_cast<std::size_t>(std::clamp(align, 0, 2))];
}

// The title page texts the settings make, as HTML; empty when they name no title.
std::string SettingsTitles(const TFormatSettings& settings) {
  const struct {
    const TTextStyle* style;
    std::string_view start;
    std::string_view end;
  } titles[] = {{&settings.MainTitle, kMainTitleStart, kMainTitleEnd},
                {&settings.SubTitle, kSubtitleStart, kSubtitleEnd},
                {&settings.SubTitle2, kSecondSubtitleStart, kSubtitleEnd}};
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  for (const auto& title : titles) {
    if (title.style->Text.empty()) continue;
    out.Write(title.start);
    out.Write(AlignClass(title.style->Align));
    out.Write(kClassEnd);
    WriteSettingsText(title.style->Text.view(), out);
    out.Write(title.end);
  }
  out.Close();
  return out.Captured();
}

std::string StyleSheet(const TFormatSettings& settings, bool bodyFontChosen) {
  std::string sheet(kBookStyleSheet);
  sheet += kNoteStyleSheet;
  sheet += kBodyFontStart;
  // Nothing tells the book whether the user chose BodyFont: it takes the default, mincho.
  sheet += ModernBodyFamilies(settings.BodyFont, bodyFontChosen);
  sheet += kLineHeightStart;
  // The space between columns as the modern edition sets it: a quarter em for each step.
  const int lineHeight = 175 + 25 * std::clamp(settings.ColumnGap, 0, 40);
  sheet += std::to_string(lineHeight / 100) + "." + std::to_string(lineHeight % 100 / 10) +
           std::to_string(lineHeight % 10);
  sheet += kRuleEnd;
  return sheet;
}

// The contents, written as headings arrive into the navigation document and the older readers'
// table: a heading of a lower level nests in the entry of the heading above it. Entries for
// pages no heading opens are in the navigation document only, hidden.
class NavList {
 public:
  // Bytes of the older readers' table beyond which it takes no more entries.
  static constexpr std::size_t kLongestNcx = 4 << 20;
  static constexpr int kHiddenLevel = 4;

  explicit NavList(OutputStream& out) : out_(out) {}

  void Entry(int level, std::string_view text, std::string_view href) {
    while (depth_ > 0 && levels_[depth_ - 1] >= level) CloseEntry();
    if (depth_ > 0 && !nested_[depth_ - 1]) {
      out_.Write(kNavListStart);
      nested_[depth_ - 1] = true;
    }
    const bool hidden = level == kHiddenLevel;
    out_.Write(hidden ? kHiddenNavEntryStart : kNavEntryStart);
    out_.Write(href);
    out_.Write(kNavEntryTextStart);
    WriteEntryText(text);
    out_.Write(kNavEntryTextEnd);
    levels_[depth_] = level;
    nested_[depth_] = false;
    ncxOpen_[depth_] = ncx_.size() < kLongestNcx;
    if (ncxOpen_[depth_]) NcxPoint(text, href);
    ++depth_;
    if (!hidden) ++entries_;
  }

  void Finish() {
    while (depth_ > 0) CloseEntry();
  }

  // The cover, the title page and the contents: hidden in the contents, first in the older
  // readers' table.
  void FrontEntries() {
    for (const auto& entry : kFrontEntries) {
      Entry(kHiddenLevel, entry[0], entry[1]);
      CloseEntry();
    }
  }

  int entries() const { return entries_; }
  // An entry set digits upright (the class tcy).
  bool setUpright() const { return setUpright_; }
  // The navMap's points, each closed.
  const std::string& ncx() const { return ncx_; }
  int ncxDepth() const { return std::max(ncxDeepest_, 1); }

 private:
  void NcxPoint(std::string_view text, std::string_view href) {
    ++points_;
    // Points to the same place share their place in the reading order.
    if (href != lastHref_) {
      ++playOrder_;
      lastHref_ = href;
    }
    ncx_ += kNcxPointStart;
    ncx_ += std::to_string(points_);
    ncx_ += kNcxPlayOrder;
    ncx_ += std::to_string(playOrder_);
    ncx_ += kNcxLabelStart;
    ncx_ += XmlText(text);
    ncx_ += kNcxContentStart;
    ncx_ += href;
    ncx_ += kEmptyElementEnd;
    int depth = 1;
    for (int i = 0; i < depth_; ++i) depth += ncxOpen_[i] ? 1 : 0;
    ncxDeepest_ = std::max(ncxDeepest_, depth);
  }

  // The entry's text, a run of one or two ASCII digits set upright as the text sets it.
  void WriteEntryText(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isLetter = [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    std::size_t from = 0;
    for (std::size_t at = 0; at < text.size();) {
      if (!isDigit(text[at])) {
        ++at;
        continue;
      }
      std::size_t end = at;
      while (end < text.size() && isDigit(text[end])) ++end;
      const bool joined =
          (at > 0 && isLetter(text[at - 1])) || (end < text.size() && isLetter(text[end]));
      if (end - at <= 2 && !joined) {
        WriteXmlText(text.substr(from, at - from), out_);
        out_.Write(kUprightStart);
        out_.Write(text.substr(at, end - at));
        out_.Write(kSpanEnd);
        from = end;
        setUpright_ = true;
      }
      at = end;
    }
    WriteXmlText(text.substr(from), out_);
  }

  void CloseEntry() {
    --depth_;
    if (nested_[depth_]) out_.Write(kNavListEnd);
    out_.Write(kNavEntryEnd);
    if (ncxOpen_[depth_]) ncx_ += kNcxPointEnd;
  }

  static std::string XmlText(std::string_view text) {
    OutputStream out;
    out.OpenMemory(StreamMode::kRaw);
    WriteXmlText(text, out);
    out.Close();
    return out.Captured();
  }

  OutputStream& out_;
  std::array<int, kHiddenLevel> levels_{};
  std::array<bool, kHiddenLevel> nested_{};
  std::array<bool, kHiddenLevel> ncxOpen_{};
  int depth_ = 0;
  int entries_ = 0;
  bool setUpright_ = false;
  int points_ = 0;
  int playOrder_ = 0;
  std::string lastHref_;
  int ncxDeepest_ = 0;
  std::string ncx_;
};

// The start of an XHTML file of the book in the folder of the parts, up to its body.
void WritePartHead(std::string_view title, std::string_view headEnd, OutputStream& out) {
  out.Write(kPartStart);
  WriteXmlText(title, out);
  out.Write(kPartTitleEnd);
  out.Write(kUpFolder);
  out.Write(kStyleSheetName);
  out.Write(headEnd);
}

// Work on the parts, done in their order on a thread of its own while the text is still being
// read (a second core is mostly idle meanwhile), a few parts ahead at most so that memory stays
// flat; done at once when no thread can be had.
class PartPress {
 public:
  static constexpr std::size_t kWaitingParts = 4;

  explicit PartPress(std::function<void(std::string&)> press) : press_(std::move(press)) {
    try {
      thread_ = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
      // The parts are pressed as they come.
    }
  }
  ~PartPress() { Finish(); }
  PartPress(const PartPress&) = delete;
  PartPress& operator=(const PartPress&) = delete;

  void Add(std::string part) {
    if (!thread_.joinable()) {
      press_(part);
      return;
    }
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return waiting_.size() < kWaitingParts; });
      waiting_.push_back(std::move(part));
    }
    changed_.notify_all();
  }

  // Every part added is pressed.
  void Finish() {
    if (!thread_.joinable()) return;
    {
      const std::lock_guard lock(mutex_);
      finishing_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return finishing_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      std::string part = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      changed_.notify_all();
      press_(part);
      lock.lock();
    }
  }

  std::function<void(std::string&)> press_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> waiting_;
  bool finishing_ = false;
  std::thread thread_;  // last: started once the rest stands
};

// A part in the spool: deflated, or as it is when its page links wait for the end.
struct SpooledPart {
  std::uint64_t offset = 0;
  std::uint64_t spooled = 0;  // bytes in the spool
  std::uint64_t length = 0;   // of the part itself
  std::uint32_t crc = 0;
  bool deflated = false;
};

// The book being written: parts into the spool, headings into the navigation list.
class Book final : public EpubPartSink {
 public:
  Book(const EpubSource& source, std::string title, OutputStream& spool, OutputStream& nav)
      : source_(source), title_(std::move(title)), spool_(spool), list_(nav) {}

  void SetImages(const EpubImageShelf* images) { images_ = images; }
  void StartNav() { list_.FrontEntries(); }
  bool ContentsSetUpright() const { return list_.setUpright(); }
  const std::string& Title() const { return title_; }

  // Parts arrive in order: their count is their number. They are made XHTML and deflated on the
  // press's thread; what the parts tell the book (their classes, their links) is complete once
  // FinishParts returns.
  void Part(int, std::string_view html) override { press_.Add(std::string(html)); }

  // False when a part could not be deflated.
  bool FinishParts() {
    press_.Finish();
    return !failed_;
  }

  void PartStartsOn(int number, PageBreakKind kind) override {
    if (sides_.size() <= static_cast<std::size_t>(number)) {
      sides_.resize(static_cast<std::size_t>(number) + 1, PageBreakKind::kPage);
    }
    sides_[static_cast<std::size_t>(number)] = kind;
  }

  void Heading(int level, std::string_view text, int number, int id) override {
    text = WithoutBlanksAround(text);
    if (text.empty()) return;
    list_.Entry(level, text, PartPath(number) + "#h-" + std::to_string(id));
  }

  // The text before the first heading is reached from the contents under the book's title,
  // beside the headings that follow; later pages that no heading opens, from hidden entries.
  void PartOpens(int number, std::string_view text) override {
    if (list_.entries() == 0) {
      list_.Entry(NavList::kHiddenLevel - 1, title_, PartPath(number));
    } else {
      list_.Entry(NavList::kHiddenLevel, WithoutBlanksAround(text), PartPath(number));
    }
  }

  // The end of the navigation document: an entry for the book when nothing gave one.
  void FinishNav(OutputStream& nav) {
    if (list_.entries() == 0) list_.Entry(1, title_, PartPath(1));
    list_.Finish();
    nav.Write(kLandmarksStart);
    nav.Write(PartPath(1));
    nav.Write(kNavEnd);
  }

  // The older readers' table of contents.
  std::string Ncx(const std::string& identifier) const {
    OutputStream out;
    out.OpenMemory(StreamMode::kRaw);
    out.Write(kNcxStart);
    out.Write(identifier);
    out.Write(kNcxDepthStart);
    out.WriteNumber(list_.ncxDepth());
    out.Write(kNcxTitleStart);
    WriteXmlText(title_, out);
    out.Write(kNcxMapStart);
    out.Write(list_.ncx());
    out.Write(kNcxEnd);
    out.Close();
    return out.Captured();
  }

  // The package document, after the parts in the spool.
  void WritePackage(const std::string& identifier, std::int64_t modified, const BookImage& cover) {
    spool_.Write(kPackageStart);
    WriteXmlText(title_, spool_);
    spool_.Write(kBookTitleEnd);
    if (!source_.author.empty()) {
      spool_.Write(kCreatorStart);
      WriteXmlText(source_.author, spool_);
      spool_.Write(kCreatorEnd);
    }
    spool_.Write(kIdentifierStart);
    spool_.Write(identifier);
    spool_.Write(kModifiedStart);
    spool_.Write(ModifiedTimeText(modified));
    spool_.Write(kMetadataEnd);
    spool_.Write(kNavItemStart);
    spool_.Write(kNavName);
    spool_.Write(kEmptyElementEnd);
    spool_.Write(kNcxItemStart);
    spool_.Write(kNcxName);
    spool_.Write(kEmptyElementEnd);
    spool_.Write(kStyleSheetItemStart);
    spool_.Write(kStyleSheetName);
    spool_.Write(kEmptyElementEnd);
    spool_.Write(kCoverImageItemStart);
    spool_.Write(ImageMediaType(cover.kind));
    spool_.Write(kCoverImageItemBetween);
    spool_.Write(cover.path);
    spool_.Write(kEmptyElementEnd);
    spool_.Write(kFrontItems);
    if (images_ != nullptr) WriteImageItems(images_->images(), spool_);
    WritePartElements(kPartItemStart, /*withPath=*/true);
    spool_.Write(kSpineStart);
    WritePartElements(kPartItemRefStart, /*withPath=*/false);
    spool_.Write(kPackageEnd);
  }

  int PartCount() const { return static_cast<int>(parts_.size()); }
  const std::vector<SpooledPart>& parts() const { return parts_; }
  // The bytes of the parts in the spool, which the package document follows.
  std::uint64_t spooledLength() const { return spooledLength_; }
  // The parts that link to pages of the text, in order.
  const std::vector<int>& linkedParts() const { return linkedParts_; }
  std::set<std::string, std::less<>>& classes() { return classes_; }
  const StyleClasses& styles() const { return styles_; }

 private:
  // A part made XHTML, its classes and links noted, and into the spool.
  void Press(const std::string& html) {
    OutputStream part;
    part.OpenMemory(StreamMode::kRaw);
    WritePartHead(title_, kPartHeadEnd, part);
    if (source_.kobo) {
      OutputStream body;
      body.OpenMemory(StreamMode::kRaw);
      WriteXhtml(html, body, &styles_);
      body.Close();
      part.Write(KoboSpans(body.Captured()));
    } else {
      WriteXhtml(html, part, &styles_);
    }
    part.Write(kPartEnd);
    part.Close();
    const std::string& bytes = part.Captured();
    CollectClasses(bytes, classes_);
    SpooledPart spooled;
    spooled.offset = spooledLength_;
    spooled.length = bytes.size();
    if (HoldsPageLinks(bytes)) {
      // Read back at the end, when every page's part is known.
      linkedParts_.push_back(PartCount() + 1);
      spool_.Write(bytes);
      spooled.spooled = bytes.size();
    } else if (const auto deflated = deflater_.Deflate(bytes)) {
      spool_.Write(deflated->bytes);
      spooled.spooled = deflated->bytes.size();
      spooled.crc = deflated->crc;
      spooled.deflated = true;
    } else {
      failed_ = true;
    }
    spooledLength_ += spooled.spooled;
    parts_.push_back(spooled);
  }

  // An empty element a part, naming the part (and its file, withPath): the manifest's items, the
  // spine's references.
  void WritePartElements(std::string_view start, bool withPath) {
    for (int number = 1; number <= PartCount(); ++number) {
      spool_.Write(start);
      spool_.Write(PartId(number));
      if (!withPath && static_cast<std::size_t>(number) < sides_.size() &&
          sides_[static_cast<std::size_t>(number)] != PageBreakKind::kPage) {
        spool_.Write(sides_[static_cast<std::size_t>(number)] == PageBreakKind::kRecto
                         ? kLeftPageProperty
                         : kRightPageProperty);
      }
      if (withPath) {
        spool_.Write(kHrefBetween);
        spool_.Write(PartPath(number));
      }
      spool_.Write(kEmptyElementEnd);
    }
  }

  const EpubSource& source_;
  std::string title_;
  OutputStream& spool_;
  NavList list_;
  const EpubImageShelf* images_ = nullptr;
  std::vector<PageBreakKind> sides_;  // by part number: kRecto, kSpread where a part starts so
  // The press's, until FinishParts.
  std::vector<SpooledPart> parts_;
  std::uint64_t spooledLength_ = 0;
  std::vector<int> linkedParts_;
  std::set<std::string, std::less<>> classes_;
  StyleClasses styles_;
  EpubDeflater deflater_;
  bool failed_ = false;
  PartPress press_{[this](std::string& html) { Press(html); }};  // last: joined first
};

// The title page: the title (or the title page the settings make) and the author, set
// vertically in the middle of the page.
std::string TitlePage(const TFormatSettings& settings, const std::string& title,
                      const EpubSource& source) {
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  WritePartHead(title, kFrontHeadEnd, out);
  out.Write(kTitlePageBodyStart);
  if (const std::string titles = SettingsTitles(settings); !titles.empty()) {
    WriteXhtml(titles, out);
  } else {
    out.Write(kBookTitleStart);
    WriteXmlText(title, out);
    out.Write(kBookTitleHeadingEnd);
  }
  const struct {
    std::string_view start;
    const std::string& text;
  } lines[] = {{kBookSubtitleStart, source.subtitle},
               {kBookAuthorStart, source.author},
               {kBookTranslatorStart, source.translator}};
  for (const auto& line : lines) {
    if (line.text.empty()) continue;
    out.Write(line.start);
    WriteXmlText(line.text, out);
    out.Write(kSubtitleEnd);
  }
  out.Write(kTitlePageBodyEnd);
  out.Write(kPartEnd);
  out.Close();
  return out.Captured();
}

std::string CoverPage(const std::string& title, const BookImage& cover) {
  OutputStream out;
  out.OpenMemory(StreamMode::kRaw);
  WritePartHead(title, kFrontHeadEnd, out);
  out.Write(kCoverBodyStart);
  out.Write(cover.path);
  out.Write(kCoverAltBetween);
  WriteXmlText(title, out);
  out.Write(kCoverBodyEnd);
  out.Write(kPartEnd);
  out.Close();
  return out.Captured();
}

// The cover: the image given, else one drawn from the title and author.
BookImage CoverImage(const EpubSource& source, const std::string& title) {
  BookImage cover;
  cover.id = "cover-image";
  if (source.cover) {
    cover.kind = source.cover->kind;
    cover.bytes = source.cover->bytes;
  } else {
    cover.kind = ImageKind::kSvg;
    cover.bytes = DrawnCover(title, source.author);
  }
  cover.path = std::string(kCoverImageStem) + std::string(ImageExtension(cover.kind));
  return cover;
}

// The afterword file as the book's last part: false when it is missing or empty.
bool WriteAfterword(const TFormatSettings& settings, EpubPartSplitter& parts) {
  InputStream input;
  if (!OpenPlainShiftJisText(settings.Afterword.Text.view(), input)) return false;
  parts.BreakPart();
  // An indented afterword stands in from the column's start, as in the modern edition.
  Structure indent;
  indent.kind = StructureKind::kIndent;
  indent.indent = 2;
  indent.wrapIndent = 2;
  indent.block = true;
  const bool indented = settings.Afterword.Align != 0;
  if (indented) parts.Open(indent);
  ReadPlainShiftJisText(input, parts);
  if (indented) parts.Close(indent);
  return true;
}

WriterResult CannotWrite(TConversionJob& job, FailedOperation operation, std::string_view name,
                         int error) {
  RecordFailure(job, operation, name, error);
  return kOutputCannotOpen;
}

std::string ItemName(std::string_view name) {
  return std::string(kItemFolder) + std::string(name);
}

// The book's title: the one the source names, else the modern edition's (the one given, the
// settings' title, the file's name).
std::string BookTitle(const EpubSource& source, const TFormatSettings& settings,
                      const TConversionJob& job) {
  std::string title = source.title;
  if (title.empty()) title = ModernPageTitle(settings, job);
  if (title.empty()) title = kNoTitle;
  return title;
}

// The bytes of the part of the spool file from offset, length long; empty when they cannot be
// read whole.
std::string ReadSpool(std::string_view name, std::uint64_t offset, std::uint64_t length) {
  InputStream in;
  if (!in.Open(name, StreamMode::kRaw)) return {};
  in.Seek(offset);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(length));
  for (std::uint64_t i = 0; i < length; ++i) {
    const int c = in.Read();
    if (c < 0) return {};
    bytes.push_back(static_cast<char>(c));
  }
  return bytes;
}

}  // namespace

PathText EpubBookName(const TConversionJob& job) {
  return EditionFileName(job, Edition::kBook);
}

PathText KoboBookName(const TConversionJob& job) {
  return EditionFileName(job, Edition::kKoboBook);
}

// What a book being written holds: the two temporary files it is put together from, the
// splitter and digest the events go through, and the images.
struct EpubBookWriter::Open {
  Open(const TFormatSettings& settings, TConversionJob& job, const EpubSource& source)
      : book(source, BookTitle(source, settings, job), spool, nav),
        parts(book),
        images(TextFolderOf(job.InputPath.view())),
        digest(parts) {
    book.SetImages(&images);
    parts.SetImageShelf(&images);
  }
  SpoolFile spoolFile;
  SpoolFile navFile;
  OutputStream spool;
  OutputStream nav;
  Book book;
  EpubPartSplitter parts;
  EpubImageShelf images;
  TextDigest digest;
  std::optional<AfterHeader> afterHeader;
};

EpubBookWriter::EpubBookWriter(const TFormatSettings& settings, TConversionJob& job,
                               std::string_view bookName, const EpubSource& source)
    : settings_(settings), job_(job), bookName_(bookName), source_(source) {}

EpubBookWriter::~EpubBookWriter() = default;

WriterResult EpubBookWriter::Start() {
  // Nothing is read when the book has nowhere to go.
  if (const int error = CannotCreateError(bookName_); error != 0) {
    return CannotWrite(job_, FailedOperation::kCreate, bookName_, error);
  }
  open_ = std::make_unique<Open>(settings_, job_, source_);
  // The book is put together from these two files of the temporary folder: a failure to write
  // them names them, as the book's own folder may well have room.
  if (!open_->spoolFile.Open(open_->spool)) {
    return Abandon(FailedOperation::kCreate, open_->spoolFile.FailedName(),
                   open_->spoolFile.error());
  }
  if (!open_->navFile.Open(open_->nav)) {
    return Abandon(FailedOperation::kCreate, open_->navFile.FailedName(), open_->navFile.error());
  }
  open_->nav.Write(kNavStart);
  open_->book.StartNav();
  if (source_.headerLines != 0) open_->afterHeader.emplace(open_->digest, source_.headerLines);
  return kWriterSuccess;
}

WriterResult EpubBookWriter::Abandon(FailedOperation operation, std::string_view failedName,
                                     int error) {
  const WriterResult result = CannotWrite(job_, operation, failedName, error);
  open_.reset();
  return result;
}

TextEventSink& EpubBookWriter::Text() {
  if (!open_) return nowhere_;
  if (open_->afterHeader) return *open_->afterHeader;
  return open_->digest;
}

WriterResult EpubBookWriter::Finish() {
  if (!open_) return kOutputCannotOpen;
  const TFormatSettings& settings = settings_;
  TConversionJob& job = job_;
  const std::string_view bookName = bookName_;
  Book& book = open_->book;
  WriterResult result = kWriterSuccess;
  if (!settings.Afterword.Text.empty() && !WriteAfterword(settings, open_->parts)) {
    result = kAfterwordNotWritten;
  }
  open_->parts.Finish();
  const bool pressed = book.FinishParts();
  book.FinishNav(open_->nav);

  const std::uint64_t partsLength = book.spooledLength();
  const std::int64_t modified =
      source_.modified ? *source_.modified : FileModificationTime(job.InputPath.view()).value_or(0);
  const std::string identifier = BookIdentifier(open_->digest);
  const BookImage cover = CoverImage(source_, book.Title());
  book.WritePackage(identifier, modified, cover);
  const SpoolFile& spoolFile = open_->spoolFile;
  const SpoolFile& navFile = open_->navFile;
  if (!open_->spool.Close()) {
    return CannotWrite(job, FailedOperation::kWrite, spoolFile.FailedName(),
                       open_->spool.LastError());
  }
  if (!open_->nav.Close()) {
    return CannotWrite(job, FailedOperation::kWrite, navFile.FailedName(), open_->nav.LastError());
  }
  const std::optional<std::uint64_t> spoolLength = RegularFileSize(spoolFile.name());
  const std::optional<std::uint64_t> navLength = RegularFileSize(navFile.name());
  // The archive's writes leave no error code of theirs: a short file is all there is to go by.
  if (!pressed || !spoolLength || !navLength || *spoolLength < partsLength) {
    return CannotWrite(job, FailedOperation::kWrite, bookName, 0);
  }

  std::string container(kContainerStart);
  container += ItemName(kPackageName);
  container += kContainerEnd;
  const std::string ncx = book.Ncx(identifier);
  const std::string coverPage = CoverPage(book.Title(), cover);
  const std::string titlePage = TitlePage(settings, book.Title(), source_);
  for (const std::string_view front :
       {std::string_view(kNavStart), std::string_view(coverPage), std::string_view(titlePage)}) {
    CollectClasses(front, book.classes());
  }
  if (book.ContentsSetUpright()) book.classes().emplace(kUprightClass);
  const std::string styleSheet =
      OnlyRulesFor(StyleSheet(settings, source_.bodyFontChosen), book.classes()) +
      StyleRules(book.styles());
  // The parts that link to pages are read back and their links pointed at the pages' parts.
  const auto& pages = open_->parts.Pages();
  const auto pageTarget = [&](int page) -> std::string {
    if (page < 1 || static_cast<std::size_t>(page) > pages.size()) return {};
    const EpubPartSplitter::PageStart& start = pages[static_cast<std::size_t>(page - 1)];
    if (start.part > book.PartCount()) return {};
    std::string target = PartId(start.part) + std::string(kPartSuffix);
    if (start.anchored) target += "#page-" + std::to_string(page);
    return target;
  };
  std::deque<std::string> linked;
  for (const int number : book.linkedParts()) {
    const SpooledPart& part = book.parts()[static_cast<std::size_t>(number - 1)];
    linked.push_back(
        ResolvePageLinks(ReadSpool(spoolFile.name(), part.offset, part.spooled), pageTarget));
  }
  EpubArchive archive;
  bool added = archive.Start(bookName, modified) && archive.AddStored(kMimetypeName, kMimetype) &&
               archive.AddDeflated(kContainerName, container) &&
               archive.AddDeflatedFromFile(ItemName(kPackageName), spoolFile.name(), partsLength,
                                           *spoolLength - partsLength) &&
               archive.AddDeflatedFromFile(ItemName(kNavName), navFile.name(), 0, *navLength) &&
               archive.AddDeflated(ItemName(kNcxName), ncx) &&
               archive.AddDeflated(ItemName(kStyleSheetName), styleSheet) &&
               archive.AddDeflated(ItemName(kCoverPageName), coverPage) &&
               archive.AddDeflated(ItemName(kTitlePageName), titlePage) &&
               (IsDeflatedImage(cover) ? archive.AddDeflated(ItemName(cover.path), cover.bytes)
                                       : archive.AddStored(ItemName(cover.path), cover.bytes));
  std::size_t nextLinked = 0;
  for (int number = 1; added && number <= book.PartCount(); ++number) {
    const SpooledPart& part = book.parts()[static_cast<std::size_t>(number - 1)];
    const std::string name = ItemName(PartPath(number));
    if (nextLinked < linked.size() && book.linkedParts()[nextLinked] == number) {
      added = archive.AddDeflated(name, linked[nextLinked++]);
    } else {
      added = archive.AddDeflatedAheadFromFile(name, spoolFile.name(), part.offset, part.spooled,
                                               part.length, part.crc);
    }
  }
  for (const BookImage& image : open_->images.images()) {
    const std::string name = ItemName(image.path);
    added = added && (IsDeflatedImage(image) ? archive.AddDeflated(name, image.bytes)
                                             : archive.AddStored(name, image.bytes));
  }
  if (!added || !archive.Close()) return CannotWrite(job, FailedOperation::kWrite, bookName, 0);
  return result;
}

const ImportWarnings& EpubBookWriter::ImageWarnings() const {
  static const ImportWarnings kNone{};
  return open_ ? open_->images.warnings() : kNone;
}

WriterResult WriteEpubBook(const TFormatSettings& settings, TConversionJob& job,
                           const TextWalk& walk, std::string_view bookName,
                           const EpubSource& source) {
  EpubBookWriter book(settings, job, bookName, source);
  if (const WriterResult started = book.Start(); started != kWriterSuccess) return started;
  walk(book.Text());
  return book.Finish();
}

WriterResult WriteEpubBookOfFile(const TFormatSettings& settings, TConversionJob& job,
                                 std::string_view inputName, const ImportOptions& options,
                                 std::string_view bookName) {
  std::optional<BookHeader> header;
  InputStream raw;
  if (const OpenedText text = OpenTextToRead(inputName, options, raw); text.opened) {
    header = ReadBookHeader(raw, text.detected);
  }
  return ReadTextFile(inputName, options, job, [&](const InputDetection&, const TextWalk& walk) {
    return WriteEpubBook(settings, job, walk, bookName,
                         EpubSourceOf(settings, job, inputName, header));
  });
}

bool TitledAfterFile(const TFormatSettings& settings, const TConversionJob& job,
                     const std::optional<BookHeader>& header) {
  return job.EscapedTitle.empty() && settings.MainTitle.Text.empty() && !header;
}

EpubSource EpubSourceOf(const TFormatSettings& settings, const TConversionJob& job,
                        std::string_view inputName, const std::optional<BookHeader>& header) {
  EpubSource source;
  source.modified = FileModificationTime(inputName).value_or(0);
  if (header) {
    source.author = header->author;
    // The header's lines leave the text only when the title page shows all they say.
    if (job.EscapedTitle.empty() && settings.MainTitle.Text.empty()) {
      source.title = header->title;
      source.subtitle = header->subtitle;
      source.translator = header->translator;
      source.headerLines = header->lines;
    }
  }
  return source;
}

}  // namespace zelvane
