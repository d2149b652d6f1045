#include "ui/main_form.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

#include <cstring>
#include <string>
#include <vector>

#include "convert/driver.h"
#include "convert/front_end.h"
#include "core/editions.h"
#include "core/messages_text.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/shift_jis_bytes.h"
#include "platform/translation.h"
#include "settings/last_used_state.h"
#include "settings/settings_file.h"
#include "ui/form_texts.h"
#include "ui/page_preview.h"
#include "ui/settings_dialog.h"
#include "ui/sjis_qt.h"
#include "ui/start_up.h"

namespace zelvane {
namespace {

namespace texts = form_texts;

// The window's own texts, beside the design's.
namespace own_texts {
constexpr const char* kAuthorLabel =
    N_("Author (modern edition and EPUB; empty: the one the text's header names)");
}  // namespace own_texts

// A start-up path: name against the working directory, left empty when it is longer than 255.
void FixStartPath(PathText& field, const std::optional<std::string>& workingDirectory,
                  std::string_view name) {
  field.Clear();
  if (!workingDirectory) return;
  const std::string path = *workingDirectory + std::string(name);
  if (path.size() <= 255) field.Assign(path);
}

// Holds the messages of one conversion and shows them in one box, each text as the system words
// it, one below the other in the order they came; a failure with the first failure that names
// what went wrong.
class MessageBatch final : public MessageSink {
 public:
  void ShowMessage(std::string_view text, MessageKind kind) override {
    texts_.emplace_back(text);
    (kind == MessageKind::kFailure ? failed_ : completed_) = true;
  }
  void ShowFailure(std::string_view text, const Failure& failure) override {
    ShowMessage(text, MessageKind::kFailure);
    if (failure_.operation == FailedOperation::kNone) failure_ = failure;
  }
  // written and page: what a conversion without a failure wrote.
  void ShowTogether(MessageBoxes& messages, const std::vector<std::string>& written,
                    std::string_view page) const {
    if (texts_.empty()) return;
    std::string together;
    for (const std::string& text : texts_) {
      if (!together.empty()) together += '\n';
      together += text;
    }
    if (failed_) {
      messages.ShowFailure(together, failure_);
    } else {
      messages.ShowWritten(together, written, page);
    }
  }
  bool Completed() const { return completed_ && !failed_; }
  bool AnyCompleted() const { return completed_; }

 private:
  std::vector<std::string> texts_;
  Failure failure_;
  bool failed_ = false;
  bool completed_ = false;
};

// The name of the file the conversion would read for what the input box holds, or the message
// that refuses it; both empty for an empty box. The conversion's own checks decide.
std::pair<std::string, std::string> InputNameOf(std::string_view typed) {
  if (typed.empty()) return {};
  RecordingMessages refusal;
  ConversionRequest request;
  request.InputText = typed;
  request.OutputText = "x";  // any name that passes: only the input's name is wanted
  const auto job = std::make_unique<TConversionJob>();
  if (PrepareJob(*job, refusal, request, "/")) return {std::string(job->InputPath.view()), {}};
  return {{}, refusal.entries.empty() ? std::string() : refusal.entries.front().text};
}

QString Utf8Name(std::string_view sjis) {
  const std::string utf8 = SjisToUtf8Lossy(sjis);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The file the conversion would read for what the input box holds, as a full path; empty when
// the box holds no name it takes.
QString InputFileOf(std::string_view typed) {
  const std::string name = InputNameOf(typed).first;
  if (name.empty()) return {};
  return QDir::cleanPath(QFileInfo(Utf8Name(name)).absoluteFilePath());
}

// The part of a rectangle of size at place that lies over keep.
int Covered(const QRect& keep, QPoint place, const QSize& size) {
  const QRect covered = keep.intersected(QRect(place, size));
  return covered.isEmpty() ? 0 : covered.width() * covered.height();
}

QString NotationShown(const std::string& notation) {
  if (notation == NotationName(TextNotation::kAozora)) return FromSjis(form_texts::kAozoraNotation);
  if (notation == NotationName(TextNotation::kKakuyomu)) {
    return FromSjis(form_texts::kKakuyomuNotation);
  }
  if (notation == NotationName(TextNotation::kNarou)) return FromSjis(form_texts::kNarouNotation);
  return QString::fromStdString(notation);
}

QSettings EditionChoices() {
  return QSettings(ChoicesFile(), QSettings::IniFormat);
}

// The last folder separator ("\\" or "/") of a Shift-JIS name, and the last "." after it; npos
// for either that is not there. A trail byte is never taken for one of them.
struct NamePlaces {
  std::size_t separator = std::string_view::npos;
  std::size_t dot = std::string_view::npos;
};

NamePlaces PlacesInName(std::string_view sjisName) {
  NamePlaces places;
  for (std::size_t i = 0; i < sjisName.size(); ++i) {
    const auto c = static_cast<unsigned char>(sjisName[i]);
    if (IsShiftJisLeadByte(c)) {
      ++i;
    } else if (c == '\\' || c == '/') {
      places.separator = i;
      places.dot = std::string_view::npos;
    } else if (c == '.') {
      places.dot = i;
    }
  }
  return places;
}

const QString kModernKey = QStringLiteral("Editions/Modern");
const QString kEpubKey = QStringLiteral("Editions/Epub");

}  // namespace

std::optional<std::string> FolderOfTypedName(std::string_view sjisName) {
  const std::size_t separator = PlacesInName(sjisName).separator;
  if (separator == std::string_view::npos) return std::nullopt;
  if (separator == 0) return std::string("/");
  return std::string(sjisName.substr(0, separator));
}

std::string ProposedOutputName(std::string_view sjisInputName) {
  const NamePlaces places = PlacesInName(sjisInputName);
  const std::size_t nameStart =
      places.separator == std::string_view::npos ? 0 : places.separator + 1;
  const std::size_t end = places.dot != std::string_view::npos && places.dot > nameStart
                              ? places.dot
                              : sjisInputName.size();
  return std::string(sjisInputName.substr(0, end)) + ".htm";
}

QString DialogStartFolder(std::string_view sjisTypedName) {
  const std::optional<std::string> folder = FolderOfTypedName(sjisTypedName);
  if (!folder) return {};
  const QFileInfo found(QDir::current(), Utf8Name(*folder));
  if (!found.isDir()) return {};
  return QDir::cleanPath(found.absoluteFilePath());
}

QString MainWindowCaption() {
  return FromSjis(texts::kForm1Caption).arg(QStringLiteral(ZELVANE_VERSION));
}

QPoint PlaceBeside(const QRect& keep, const QSize& size, const QRect& screen) {
  constexpr int kGap = 8;
  const auto within = [&](int x) {
    const int top = std::clamp(keep.top(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - size.height()));
    const int left =
        std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    return QPoint(left, top);
  };
  const QPoint right = within(keep.right() + 1 + kGap);
  const QPoint left = within(keep.left() - kGap - size.width());
  return Covered(keep, left, size) < Covered(keep, right, size) ? left : right;
}

std::optional<QString> DroppedTextFile(const QMimeData& data) {
  if (!data.hasUrls() || data.urls().isEmpty()) return std::nullopt;
  const QUrl first = data.urls().first();
  if (!first.isLocalFile()) return std::nullopt;
  const QString name = first.toLocalFile();
  if (!name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) return std::nullopt;
  return name;
}

TForm1::TForm1(MessageBoxes& messages, FileDialogs& dialogs)
    : QWidget(nullptr),
      ConversionJob(std::make_unique<TConversionJob>()),
      OpenUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      messages_(messages),
      dialogs_(dialogs) {
  std::memset(ConversionJob.get(), 0, sizeof *ConversionJob);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(MainWindowCaption());
  CreateEditBoxes();
  CreateCheckBoxes();
  CreateWarningList();
  CreateButtons();
  Preview = new PagePreview(FormatSettings);
  watcher_ = new QFileSystemWatcher(this);
  LayOutWindow();
  SetTabOrder();
  TakeDropsOnTheWindow();
  ConnectSignals();
  LoadStartState();
}

void TForm1::CreateEditBoxes() {
  Edit1 = new SjisEdit(kNameBoxLimit);
  Button3 = new QPushButton(FromSjis(texts::kBrowseInput));
  InputKind = new QLabel;
  NotationBox = new QComboBox;
  // In the order of NotationChoice.
  for (const std::string_view name :
       {texts::kFoundNotation, texts::kZelvaneNotation, texts::kAozoraNotation,
        texts::kKakuyomuNotation, texts::kNarouNotation, texts::kPixivNotation}) {
    NotationBox->addItem(FromSjis(name));
  }
  Edit2 = new SjisEdit(kNameBoxLimit);
  Button4 = new QPushButton(FromSjis(texts::kBrowseOutput));
  Edit3 = new SjisEdit(kTitleBoxLimit);
  AuthorEdit = new QLineEdit;
}

void TForm1::CreateCheckBoxes() {
  CheckBox1 = new QCheckBox(FromSjis(texts::kWantIE));
  CheckBox2 = new QCheckBox(FromSjis(texts::kWantNN));
  CheckBox4 = new QCheckBox(FromSjis(texts::kOperaNoRuby));
  CheckBox3 = new QCheckBox(FromSjis(texts::kWantHorizontal));
  CheckBox5 = new QCheckBox(FromSjis(texts::kWantModern));
  CheckBox6 = new QCheckBox(FromSjis(texts::kWantEpub));
}

void TForm1::CreateWarningList() {
  warning_label_ = new QLabel(FromSjis(texts::kWarningsLabel));
  WarningList = new QListWidget;
}

void TForm1::CreateButtons() {
  Button1 = new QPushButton(FromSjis(texts::kConvert));
  Button6 = new QPushButton(FromSjis(texts::kOpenInBrowser));
  Button2 = new QPushButton(FromSjis(texts::kFormatSettings));
  Button5 = new QPushButton(FromSjis(texts::kExit));
  Button6->setEnabled(false);  // until a conversion wrote a page
}

QWidget* TForm1::ControlColumn() {
  auto* controls = new QWidget;
  auto* layout = new QVBoxLayout(controls);
  layout->setContentsMargins(0, 0, 0, 0);
  auto nameRow = [layout](std::string_view label, SjisEdit* edit, QPushButton* browse) {
    layout->addWidget(new QLabel(FromSjis(label)));
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    layout->addLayout(row);
  };
  nameRow(texts::kInputLabel, Edit1, Button3);
  auto* kindRow = new QHBoxLayout;
  kindRow->addWidget(InputKind, 1);
  kindRow->addWidget(NotationBox);
  layout->addLayout(kindRow);
  nameRow(texts::kOutputLabel, Edit2, Button4);
  layout->addWidget(CheckBox1, 0, Qt::AlignLeft);
  layout->addWidget(CheckBox2, 0, Qt::AlignLeft);
  layout->addWidget(CheckBox4, 0, Qt::AlignLeft);
  layout->addWidget(new QLabel(FromSjis(texts::kTitleLabel)));
  layout->addWidget(Edit3);
  layout->addWidget(CheckBox3, 0, Qt::AlignLeft);
  layout->addWidget(CheckBox5, 0, Qt::AlignLeft);
  layout->addWidget(CheckBox6, 0, Qt::AlignLeft);
  layout->addWidget(new QLabel(QString::fromUtf8(Tr(own_texts::kAuthorLabel))));
  layout->addWidget(AuthorEdit);
  layout->addWidget(warning_label_);
  layout->addWidget(WarningList, 1);
  layout->addStretch(0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button6);
  buttons->addWidget(Button2);
  buttons->addWidget(Button5);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  controls->setMinimumWidth(controls->sizeHint().width());
  controls->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  return controls;
}

void TForm1::LayOutWindow() {
  // The controls in a column of their own; the preview takes the rest of the window.
  QWidget* const controls = ControlColumn();
  auto* window = new QHBoxLayout(this);
  window->addWidget(controls, 0);
  window->addWidget(Preview, 1);
  // Hidden only now, so that the column was measured with the warnings shown.
  WarningList->setMaximumHeight(WarningList->fontMetrics().lineSpacing() * 6);
  warning_label_->hide();
  WarningList->hide();
}

void TForm1::SetTabOrder() {
  // Down the column of controls, then the preview's buttons.
  QWidget* const tabOrder[] = {Edit1,
                               Button3,
                               NotationBox,
                               Edit2,
                               Button4,
                               CheckBox1,
                               CheckBox2,
                               CheckBox4,
                               Edit3,
                               CheckBox3,
                               CheckBox5,
                               CheckBox6,
                               AuthorEdit,
                               WarningList,
                               Button1,
                               Button6,
                               Button2,
                               Button5,
                               Preview->PreviousButton,
                               Preview->NextButton};
  for (std::size_t i = 0; i + 1 < std::size(tabOrder); ++i) {
    setTabOrder(tabOrder[i], tabOrder[i + 1]);
  }
}

void TForm1::TakeDropsOnTheWindow() {
  // A text file dropped anywhere on the window is opened; the edit boxes take no drops of their
  // own, which would put the file's address into them.
  setAcceptDrops(true);
  for (SjisEdit* edit : {Edit1, Edit2, Edit3}) edit->setAcceptDrops(false);
}

void TForm1::ConnectSignals() {
  ConnectClicks(this, {{Button1, &TForm1::Button1Click},
                       {Button2, &TForm1::Button2Click},
                       {Button3, &TForm1::Button3Click},
                       {Button4, &TForm1::Button4Click},
                       {Button5, &TForm1::Button5Click},
                       {Button6, &TForm1::Button6Click}});
  connect(Edit1, &QLineEdit::textChanged, this, &TForm1::InputChanged);
  connect(Edit2, &QLineEdit::textEdited, this, &TForm1::OutputNamedByUser);
  connect(NotationBox, &QComboBox::currentIndexChanged, this, &TForm1::InputChanged);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &TForm1::InputChanged);
}

void TForm1::LoadStartState() {
  const std::optional<std::string> workingDirectory = CurrentDirectory();
  // The navigation images: "toolm/" here, or the copy installed with the program when there is
  // none here (a program started from a desktop menu runs in the home folder).
  const std::string toolFolder = DefaultToolFolder(workingDirectory.value_or(""));
  if (toolFolder.size() <= 255) ConversionJob->ToolFolder.Assign(toolFolder);
  FixStartPath(ConversionJob->SetupIniPath, workingDirectory, "setup.ini");
  LoadLastUsedState(ConversionJob->SetupIniPath.view());
  // The names kept from the last run belong together.
  output_for_ = InputFileOf(Edit1->SjisText());
  LoadEditionChoices();
  InputChanged();
}

TForm1::~TForm1() = default;

void TForm1::LoadLastUsedState(std::string_view sjisPath) {
  const std::optional<LastUsedState> state = ReadLastUsedState(sjisPath);
  if (!state) return;
  SjisEdit* const edits[] = {Edit1, Edit2, Edit3};
  for (std::size_t i = 0; i < 3; ++i) {
    if (state->texts[i]) edits[i]->SetSjisText(*state->texts[i]);
  }
  QCheckBox* const boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  for (std::size_t i = 0; i < 4; ++i) boxes[i]->setChecked(state->flags[i]);
}

void TForm1::SaveLastUsedState(std::string_view sjisPath) {
  WriteLastUsedState(sjisPath, {Edit1->SjisText(), Edit2->SjisText(), Edit3->SjisText()},
                     {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked(),
                      CheckBox4->isChecked()});
}

void TForm1::LoadEditionChoices() {
  const QSettings choices = EditionChoices();
  CheckBox5->setChecked(choices.value(kModernKey, false).toBool());
  CheckBox6->setChecked(choices.value(kEpubKey, false).toBool());
}

void TForm1::SaveEditionChoices() {
  QSettings choices = EditionChoices();
  choices.setValue(kModernKey, CheckBox5->isChecked());
  choices.setValue(kEpubKey, CheckBox6->isChecked());
}

ConversionExtras TForm1::Extras() const {
  ConversionExtras extras;
  extras.modern = CheckBox5->isChecked();
  extras.epub = CheckBox6->isChecked();
  extras.author = AuthorEdit->text().trimmed().toStdString();
  extras.notation = static_cast<NotationChoice>(std::max(0, NotationBox->currentIndex()));
  return extras;
}

bool TForm1::OpenInputFile(const QString& name) {
  const std::optional<std::string> sjis = ToSjis(name);
  if (!sjis) {
    messages_.ShowMessage(std::string(messages::kNotShiftJis) + ToSjisForMessage(name),
                          MessageKind::kFailure);
    return false;
  }
  if (sjis->size() > static_cast<std::size_t>(Edit1->ByteLimit())) {
    messages_.ShowMessage(std::string(messages::kNameTooLong) + *sjis, MessageKind::kFailure);
    return false;
  }
  ChooseInput(*sjis);
  return true;
}

void TForm1::ChooseInput(const std::string& sjisName) {
  const QString file = InputFileOf(sjisName);
  const bool keepOutput =
      !Edit2->SjisText().empty() && (output_for_.isEmpty() || output_for_ == file);
  Edit1->SetSjisText(sjisName);
  WarningList->clear();
  warning_label_->hide();
  WarningList->hide();
  if (!keepOutput) {
    // A proposal the box cannot take leaves it empty rather than naming the last book.
    const std::string proposed = ProposedOutputName(sjisName);
    const bool fits = proposed.size() <= static_cast<std::size_t>(Edit2->ByteLimit());
    Edit2->SetSjisText(fits ? proposed : std::string());
  }
  output_for_ = file;
}

void TForm1::OutputNamedByUser() {
  output_for_ = InputFileOf(Edit1->SjisText());
}

void TForm1::InputChanged() {
  const auto [name, refusal] = InputNameOf(Edit1->SjisText());
  QString encoding = FromSjis(texts::kUnknownKind);
  QString notation = encoding;
  if (!name.empty() && FileExists(name)) {
    const InputReport found = DetectConversionInput(name, Extras());
    encoding = QString::fromStdString(found.encoding);
    notation = NotationShown(found.notation);
  }
  InputKind->setText(FromSjis(texts::kInputKind).arg(encoding, notation));
  WatchInput(name);
  Preview->SetInput(name, refusal, Extras().notation);
}

void TForm1::RefreshPreview() {
  Preview->Refresh();
}

void TForm1::WatchInput(const std::string& sjisName) {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (sjisName.empty() || !FileExists(sjisName)) return;
  // Editors save by replacing the file, which ends the watch: each change watches afresh.
  watcher_->addPath(QFileInfo(Utf8Name(sjisName)).absoluteFilePath());
}

void TForm1::ShowWarnings(const InputReport& report) {
  WarningList->clear();
  for (const std::string& warning : report.warnings) {
    WarningList->addItem(QString::fromUtf8(warning.data(), static_cast<qsizetype>(warning.size())));
  }
  if (report.moreWarnings != 0) {
    WarningList->addItem(
        FromSjis(texts::kMoreWarnings).arg(static_cast<qulonglong>(report.moreWarnings)));
  }
  const bool any = WarningList->count() != 0;
  warning_label_->setVisible(any);
  WarningList->setVisible(any);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData() != nullptr && DroppedTextFile(*event->mimeData())) {
    event->acceptProposedAction();
  }
}

void TForm1::dropEvent(QDropEvent* event) {
  if (event->mimeData() == nullptr) return;
  const std::optional<QString> file = DroppedTextFile(*event->mimeData());
  if (!file) return;
  event->acceptProposedAction();
  OpenInputFile(*file);
}

void TForm1::Button1Click() {
  const std::optional<std::string> workingDirectory = CurrentDirectory();
  if (!workingDirectory) {
    messages_.ShowMessage(messages::kWorkingFolderNotShiftJis, MessageKind::kFailure);
    return;
  }
  const std::string input = Edit1->SjisText();
  const std::string output = Edit2->SjisText();
  const std::string title = Edit3->SjisText();
  ConversionRequest request;
  request.InputText = input;
  request.OutputText = output;
  request.TitleText = title;
  request.WantIE = CheckBox1->isChecked() ? 1 : 0;
  request.WantNN = CheckBox2->isChecked() ? 1 : 0;
  request.OperaNoRuby = CheckBox4->isChecked() ? 1 : 0;
  request.WantHorizontal = CheckBox3->isChecked() ? 1 : 0;
  if (!PrepareJob(*ConversionJob, messages_, request, *workingDirectory)) return;
  const ConversionExtras extras = Extras();
  MessageBatch batch;
  InputReport report;
  Convert(FormatSettings, *ConversionJob, extras, batch, report);
  // The page to see: the modern edition when it was written, else the one the output name
  // names (the dispatch page, or the standard file when there is none).
  WrittenPage.clear();
  if (batch.AnyCompleted()) {
    const PathText modern = EditionFileName(*ConversionJob, Edition::kModern);
    if (extras.modern && FileExists(modern.view())) {
      WrittenPage.assign(modern.view());
    } else if (FileExists(ConversionJob->OutputPath.view())) {
      WrittenPage.assign(ConversionJob->OutputPath.view());
    }
  }
  Button6->setEnabled(!WrittenPage.empty());
  const std::vector<std::string> written =
      batch.Completed() ? WrittenFiles(FormatSettings, *ConversionJob, extras.epub)
                        : std::vector<std::string>();
  batch.ShowTogether(messages_, written, WrittenPage);
  ShowWarnings(report);
}

void TForm1::Button2Click() {
  // The preview follows the dialog's OK, its apply button and a settings file it loads
  // (CreateForms connects them), so the dialog stands beside it.
  if (Form2 == nullptr) return;
  Form2->adjustSize();
  const QScreen* shownOn = screen();
  if (shownOn != nullptr) {
    const QRect preview(Preview->mapToGlobal(QPoint(0, 0)), Preview->size());
    Form2->move(PlaceBeside(preview, Form2->frameGeometry().size(), shownOn->availableGeometry()));
  }
  Form2->exec();
}

void TForm1::Button6Click() {
  if (WrittenPage.empty()) return;
  OpenUrl(QUrl::fromLocalFile(Utf8Name(WrittenPage)));
}

std::optional<QString> TForm1::Browse(SjisEdit* edit, bool save) {
  // The design made the typed name's folder the working directory here; the dialog only opens
  // there, so that a relative name keeps naming the same file whether or not one is picked.
  const QString startFolder = DialogStartFolder(edit->SjisText());
  return save ? dialogs_.SaveFile(this, texts::kHtmlFilter, 1, startFolder)
              : dialogs_.OpenFile(this, texts::kTextFilter, 1, startFolder);
}

void TForm1::Button3Click() {
  if (const auto path = PickedSjisPath(Browse(Edit1, false), messages_)) ChooseInput(*path);
}

void TForm1::Button4Click() {
  if (const auto path = PickedSjisPath(Browse(Edit2, true), messages_)) {
    Edit2->SetSjisText(*path);
    OutputNamedByUser();
  }
}

void TForm1::Button5Click() {
  const FixedText<256> settingsPath =
      Form2 != nullptr ? Form2->DefaultSettingsPath : FixedText<256>{};
  const SettingsWriteResult written = WriteSettingsFile(settingsPath.view(), FormatSettings);
  if (!written.ok()) ShowSettingsWriteFailure(messages_, written);  // the exit goes on
  SaveLastUsedState(ConversionJob->SetupIniPath.view());
  SaveEditionChoices();
  close();
}

std::unique_ptr<TForm1> CreateForms(MessageBoxes& messages, FileDialogs& dialogs) {
  auto form1 = std::make_unique<TForm1>(messages, dialogs);
  form1->Form2 = new TForm2(form1->FormatSettings, messages, dialogs, form1.get());
  QObject::connect(form1->Form2, &QDialog::finished, form1.get(), &TForm1::RefreshPreview);
  QObject::connect(form1->Form2, &TForm2::SettingsChanged, form1.get(), &TForm1::RefreshPreview);
  form1->RefreshPreview();
  return form1;
}

}  // namespace zelvane
