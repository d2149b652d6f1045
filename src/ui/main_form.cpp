#include "ui/main_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <string>

#include "convert/driver.h"
#include "convert/front_end.h"
#include "core/messages_text.h"
#include "core/text_utils.h"
#include "platform/files.h"
#include "ui/form_texts.h"
#include "settings/last_used_state.h"
#include "settings/settings_file.h"
#include "ui/settings_dialog.h"
#include "ui/sjis_qt.h"

namespace zelvane {
namespace {

namespace texts = form_texts;

// A start-up path: name against the working directory, left empty when it is longer than 255.
void FixStartPath(PathText& field, const std::optional<std::string>& workingDirectory,
                  std::string_view name) {
  field.Clear();
  if (!workingDirectory) return;
  const std::string path = *workingDirectory + std::string(name);
  if (path.size() <= 255) field.Assign(path);
}

}  // namespace

std::optional<std::string> FolderOfTypedName(std::string_view sjisName) {
  std::size_t separator = std::string_view::npos;
  for (std::size_t i = 0; i < sjisName.size(); ++i) {
    const auto c = static_cast<unsigned char>(sjisName[i]);
    if (IsLeadByte(c)) {
      ++i;
    } else if (c == '\\' || c == '/') {
      separator = i;
    }
  }
  if (separator == std::string_view::npos) return std::nullopt;
  if (separator == 0) return std::string("/");
  return std::string(sjisName.substr(0, separator));
}

TForm1::TForm1(MessageSink& messages, FileDialogs& dialogs)
    : QWidget(nullptr),
      ConversionJob(std::make_unique<TConversionJob>()),
      messages_(messages),
      dialogs_(dialogs) {
  std::memset(ConversionJob.get(), 0, sizeof *ConversionJob);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(FromSjis(texts::kForm1Caption));

  Edit1 = new SjisEdit(kNameBoxLimit);
  Button3 = new QPushButton(FromSjis(texts::kBrowseInput));
  Edit2 = new SjisEdit(kNameBoxLimit);
  Button4 = new QPushButton(FromSjis(texts::kBrowseOutput));
  CheckBox1 = new QCheckBox(FromSjis(texts::kWantIE));
  CheckBox2 = new QCheckBox(FromSjis(texts::kWantNN));
  CheckBox4 = new QCheckBox(FromSjis(texts::kOperaNoRuby));
  Edit3 = new SjisEdit(kTitleBoxLimit);
  CheckBox3 = new QCheckBox(FromSjis(texts::kWantHorizontal));
  Button1 = new QPushButton(FromSjis(texts::kConvert));
  Button2 = new QPushButton(FromSjis(texts::kFormatSettings));
  Button5 = new QPushButton(FromSjis(texts::kExit));

  auto* layout = new QVBoxLayout(this);
  auto nameRow = [layout](std::string_view label, SjisEdit* edit, QPushButton* browse) {
    layout->addWidget(new QLabel(FromSjis(label)));
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    layout->addLayout(row);
  };
  nameRow(texts::kInputLabel, Edit1, Button3);
  nameRow(texts::kOutputLabel, Edit2, Button4);
  layout->addWidget(CheckBox1);
  layout->addWidget(CheckBox2);
  layout->addWidget(CheckBox4);
  layout->addWidget(new QLabel(FromSjis(texts::kTitleLabel)));
  layout->addWidget(Edit3);
  layout->addWidget(CheckBox3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button5);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  // A fixed dialog frame: no resizing, no maximising.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);

  const std::optional<std::string> workingDirectory = CurrentDirectory();
  // The navigation images: "toolm/" here, or the copy installed with the program when there is
  // none here (a program started from a desktop menu runs in the home folder).
  const std::string toolFolder = DefaultToolFolder(workingDirectory.value_or(""));
  if (toolFolder.size() <= 255) ConversionJob->ToolFolder.Assign(toolFolder);
  FixStartPath(ConversionJob->SetupIniPath, workingDirectory, "setup.ini");
  LoadLastUsedState(ConversionJob->SetupIniPath.view());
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
  RunConversion(FormatSettings, *ConversionJob, messages_);
}

void TForm1::Button2Click() {
  if (Form2 != nullptr) Form2->exec();
}

void TForm1::Browse(SjisEdit* edit, bool save) {
  if (const auto folder = FolderOfTypedName(edit->SjisText())) ChangeDirectory(*folder);
  PutPickedPath(save ? dialogs_.SaveFile(this, texts::kHtmlFilter, 1)
                     : dialogs_.OpenFile(this, texts::kTextFilter, 1),
                *edit, messages_);
}

void TForm1::Button3Click() { Browse(Edit1, false); }

void TForm1::Button4Click() { Browse(Edit2, true); }

void TForm1::Button5Click() {
  const FixedText<256> settingsPath =
      Form2 != nullptr ? Form2->DefaultSettingsPath : FixedText<256>{};
  const SettingsWriteResult written = WriteSettingsFile(settingsPath.view(), FormatSettings);
  if (!written.ok()) ShowSettingsWriteFailure(messages_, written);  // the exit goes on
  SaveLastUsedState(ConversionJob->SetupIniPath.view());
  close();
}

std::unique_ptr<TForm1> CreateForms(MessageSink& messages, FileDialogs& dialogs) {
  auto form1 = std::make_unique<TForm1>(messages, dialogs);
  form1->Form2 = new TForm2(form1->FormatSettings, messages, dialogs, form1.get());
  return form1;
}

}  // namespace zelvane
