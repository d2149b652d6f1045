#include "modern/epub/epub_book.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/editions.h"
#include "input/import.h"
#include "modern/epub/epub_archive.h"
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

// The title page the settings make, as HTML for the first part; empty when they name no title.
std::string TitlePage(const TFormatSettings& settings) {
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

std::string StyleSheet(const TFormatSettings& settings) {
  std::string sheet(kBookStyleSheet);
  sheet += kNoteStyleSheet;
  sheet += kBodyFontStart;
  // Nothing tells the book whether the user chose BodyFont: it takes the default, mincho.
  sheet += ModernBodyFamilies(settings.BodyFont, false);
  sheet += kLineHeightStart;
  // The space between columns as the modern edition sets it: a quarter em for each step.
  const int lineHeight = 175 + 25 * std::clamp(settings.ColumnGap, 0, 40);
  sheet += std::to_string(lineHeight / 100) + "." + std::to_string(lineHeight % 100 / 10) +
           std::to_string(lineHeight % 10);
  sheet += kRuleEnd;
  return sheet;
}

// The navigation document's list, written as headings arrive: a heading of a lower level nests
// in the entry of the heading above it.
class NavList {
 public:
  explicit NavList(OutputStream& out) : out_(out) {}

  void Entry(int level, std::string_view text, int part) {
    while (depth_ > 0 && levels_[depth_ - 1] >= level) CloseEntry();
    if (depth_ > 0 && !nested_[depth_ - 1]) {
      out_.Write(kNavListStart);
      nested_[depth_ - 1] = true;
    }
    out_.Write(kNavEntryStart);
    out_.Write(PartPath(part));
    out_.Write(kNavEntryTextStart);
    WriteXmlText(text, out_);
    out_.Write(kNavEntryTextEnd);
    levels_[depth_] = level;
    nested_[depth_] = false;
    ++depth_;
    ++entries_;
  }

  void Finish() {
    while (depth_ > 0) CloseEntry();
  }

  int entries() const { return entries_; }

 private:
  void CloseEntry() {
    --depth_;
    if (nested_[depth_]) out_.Write(kNavListEnd);
    out_.Write(kNavEntryEnd);
  }

  OutputStream& out_;
  std::array<int, 3> levels_{};
  std::array<bool, 3> nested_{};
  int depth_ = 0;
  int entries_ = 0;
};

// The book being written: parts into the spool, headings into the navigation list.
class Book final : public EpubPartSink {
 public:
  Book(const TFormatSettings& settings, const TConversionJob& job, OutputStream& spool,
       OutputStream& nav)
      : settings_(settings), job_(job), spool_(spool), nav_(nav), list_(nav) {}

  void SetDigest(const TextDigest* digest) { digest_ = digest; }
  void SetImages(const EpubImageShelf* images) { images_ = images; }
  void SetTextStart(int part) { textStart_ = part; }

  // The job's browser title, else the text's first line, else the modern edition's title.
  std::string Title() const {
    std::string title;
    if (job_.EscapedTitle.empty() && digest_ != nullptr) title = digest_->FirstLine();
    if (title.empty()) title = ModernPageTitle(settings_, job_);
    if (title.empty()) title = kNoTitle;
    return title;
  }

  // Parts arrive in order: their count is their number.
  void Part(int, std::string_view html) override {
    OutputStream part;
    part.OpenMemory(StreamMode::kRaw);
    part.Write(kPartStart);
    WriteXmlText(Title(), part);
    part.Write(kPartTitleEnd);
    part.Write(kUpFolder);
    part.Write(kStyleSheetName);
    part.Write(kPartHeadEnd);
    WriteXhtml(html, part);
    part.Write(kPartEnd);
    part.Close();
    spool_.Write(part.Captured());
    partLengths_.push_back(part.Captured().size());
  }

  void PartStartsOn(int number, PageBreakKind kind) override {
    if (sides_.size() <= static_cast<std::size_t>(number)) {
      sides_.resize(static_cast<std::size_t>(number) + 1, PageBreakKind::kPage);
    }
    sides_[static_cast<std::size_t>(number)] = kind;
  }

  void Heading(int level, std::string_view text, int number) override {
    text = WithoutBlanksAround(text);
    if (text.empty()) return;
    // The text before the first heading is reached from the list too, beside that heading.
    if (list_.entries() == 0 && number > 1) list_.Entry(level, Title(), 1);
    list_.Entry(level, text, number);
  }

  // The end of the navigation document: an entry for the book when no heading gave one.
  void FinishNav() {
    if (list_.entries() == 0) list_.Entry(1, Title(), 1);
    list_.Finish();
    nav_.Write(kLandmarksStart);
    nav_.Write(PartPath(std::min(textStart_, PartCount())));
    nav_.Write(kNavEnd);
  }

  // The package document, after the parts in the spool.
  void WritePackage(const EpubSource& source, const std::string& identifier,
                    std::int64_t modified) {
    spool_.Write(kPackageStart);
    WriteXmlText(Title(), spool_);
    spool_.Write(kBookTitleEnd);
    if (source.authorOnSecondLine && digest_ != nullptr && !digest_->SecondLine().empty()) {
      spool_.Write(kCreatorStart);
      WriteXmlText(digest_->SecondLine(), spool_);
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
    spool_.Write(kStyleSheetItemStart);
    spool_.Write(kStyleSheetName);
    spool_.Write(kEmptyElementEnd);
    if (images_ != nullptr) WriteImageItems(images_->images(), spool_);
    WritePartElements(kPartItemStart, /*withPath=*/true);
    spool_.Write(kSpineStart);
    WritePartElements(kPartItemRefStart, /*withPath=*/false);
    spool_.Write(kPackageEnd);
  }

  int PartCount() const { return static_cast<int>(partLengths_.size()); }
  const std::vector<std::uint64_t>& partLengths() const { return partLengths_; }

 private:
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

  const TFormatSettings& settings_;
  const TConversionJob& job_;
  OutputStream& spool_;
  OutputStream& nav_;
  NavList list_;
  const TextDigest* digest_ = nullptr;
  const EpubImageShelf* images_ = nullptr;
  int textStart_ = 1;
  std::vector<std::uint64_t> partLengths_;
  std::vector<PageBreakKind> sides_;  // by part number: kRecto, kSpread where a part starts so
};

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

}  // namespace

PathText EpubBookName(const TConversionJob& job) {
  return EditionFileName(job, Edition::kBook);
}

// What a book being written holds: the two temporary files it is put together from, the
// splitter and digest the events go through, and the images.
struct EpubBookWriter::Open {
  Open(const TFormatSettings& settings, TConversionJob& job)
      : book(settings, job, spool, nav),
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
  open_ = std::make_unique<Open>(settings_, job_);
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
  if (const std::string titlePage = TitlePage(settings_); !titlePage.empty()) {
    open_->parts.Lead(titlePage);
    open_->parts.BreakPart();
    open_->book.SetTextStart(2);
  }
  open_->book.SetDigest(&open_->digest);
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
  book.FinishNav();

  std::uint64_t partsLength = 0;
  for (const std::uint64_t length : book.partLengths()) partsLength += length;
  const std::int64_t modified =
      source_.modified ? *source_.modified : FileModificationTime(job.InputPath.view()).value_or(0);
  book.WritePackage(source_, BookIdentifier(open_->digest), modified);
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
  if (!spoolLength || !navLength || *spoolLength < partsLength) {
    return CannotWrite(job, FailedOperation::kWrite, bookName, 0);
  }

  std::string container(kContainerStart);
  container += ItemName(kPackageName);
  container += kContainerEnd;
  const std::string styleSheet = StyleSheet(settings);
  EpubArchive archive;
  bool added = archive.Start(bookName, modified) && archive.AddStored(kMimetypeName, kMimetype) &&
               archive.AddDeflated(kContainerName, container) &&
               archive.AddDeflatedFromFile(ItemName(kPackageName), spoolFile.name(), partsLength,
                                           *spoolLength - partsLength) &&
               archive.AddDeflatedFromFile(ItemName(kNavName), navFile.name(), 0, *navLength) &&
               archive.AddDeflated(ItemName(kStyleSheetName), styleSheet);
  std::uint64_t offset = 0;
  for (int number = 1; added && number <= book.PartCount(); ++number) {
    const std::uint64_t length = book.partLengths()[static_cast<std::size_t>(number - 1)];
    added =
        archive.AddDeflatedFromFile(ItemName(PartPath(number)), spoolFile.name(), offset, length);
    offset += length;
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
  return ReadTextFile(
      inputName, options, job, [&](const InputDetection& detected, const TextWalk& walk) {
        return WriteEpubBook(settings, job, walk, bookName, EpubSourceOf(detected, inputName));
      });
}

EpubSource EpubSourceOf(const InputDetection& detected, std::string_view inputName) {
  EpubSource source;
  source.authorOnSecondLine = detected.notation == TextNotation::kAozora;
  source.modified = FileModificationTime(inputName).value_or(0);
  return source;
}

}  // namespace zelvane
