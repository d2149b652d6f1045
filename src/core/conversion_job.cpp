#include "core/conversion_job.h"

#include <cstring>
#include <string>

#include "core/editions.h"
#include "core/messages_text.h"
#include "core/text_utils.h"
#include "platform/files.h"

namespace zelvane {
namespace {

// refused: the rule a refused name breaks, kNone when the message says it all.
void Fail(MessageSink& messages, std::string_view text, std::string_view name = {},
          FailedOperation refused = FailedOperation::kNone) {
  std::string message(text);
  message.append(name);
  messages.ShowFailure(message, {refused, std::string(name), 0});
}

// The extension from the last "." of path, or npos when there is none or a "/" follows it.
std::size_t ExtensionStart(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return dot;
  if (dot + 1 < path.size() && path[dot + 1] == '/') return std::string_view::npos;
  return dot;
}

// A file name Windows would refuse breaks the quoted names in the generated pages.
bool HasForbiddenCharacter(std::string_view fileName) {
  for (std::size_t i = 0; i < fileName.size(); ++i) {
    const auto c = static_cast<unsigned char>(fileName[i]);
    if (IsLeadByte(c)) {
      ++i;
      continue;
    }
    if (c < 0x20 || c == '"' || c == '*' || c == '<' || c == '>' || c == '?' || c == '|') {
      return true;
    }
  }
  return false;
}

}  // namespace

void LowerAndCutAtSpace(char* text) {
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(c)) {
      ++i;
    } else if (c == ' ') {
      text[i] = '\0';
      return;
    } else if (c >= 'A' && c <= 'Z') {
      text[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
}

std::string LoweredAndCut(std::string_view text) {
  std::string copy(text);
  LowerAndCutAtSpace(copy.data());
  copy.resize(std::strlen(copy.c_str()));
  return copy;
}

void ReplaceChar(char* text, char from, char to) {
  const std::size_t length = std::strlen(text);
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(c)) {
      ++i;
    } else if (text[i] == from) {
      text[i] = to;
    }
  }
}

PathText FormDerivedName(const TConversionJob& job, char suffix) {
  std::string name(job.OutputFolder.view());
  name.append(job.BaseName.view());
  name.push_back(suffix);
  name.append(job.Extension.view());
  PathText text{};
  text.Assign(name);  // PrepareJob has checked that the longest derived name fits
  return text;
}

std::string_view BareName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool PrepareJob(TConversionJob& job, MessageSink& messages, const ConversionRequest& request,
                std::string_view workingDirectory) {
  job.InputPath.Clear();
  job.OutputPath.Clear();
  job.OutputFolder.Clear();
  job.BaseName.Clear();
  job.Extension.Clear();
  job.HorizontalPath.Clear();
  job.FailedName.Clear();
  job.EscapedTitle.Clear();

  if (request.InputText.empty() || request.OutputText.empty()) {
    Fail(messages, messages::kAskForFileNames);
    return false;
  }

  if (!job.InputPath.Assign(request.InputText)) {
    Fail(messages, messages::kNameTooLong, request.InputText);
    return false;
  }
  ReplaceChar(job.InputPath.bytes, '\\', '/');
  const std::size_t input_dot = ExtensionStart(job.InputPath.view());
  if (input_dot != std::string_view::npos) {
    if (LoweredAndCut(job.InputPath.view().substr(input_dot)) != ".txt") {
      job.InputPath.Clear();
      Fail(messages, messages::kInputNotText, {}, FailedOperation::kRefuseInputName);
      return false;
    }
  } else if (!job.InputPath.Append(".txt")) {
    Fail(messages, messages::kNameTooLong, request.InputText);
    return false;
  }

  std::string folder = ExpandFileName(request.OutputText, workingDirectory);
  ReplaceChar(folder.data(), '\\', '/');
  std::string extension = ".htm";
  const std::size_t output_dot = ExtensionStart(folder);
  if (output_dot != std::string::npos) {
    const std::string lowered = LoweredAndCut(std::string_view(folder).substr(output_dot));
    if (lowered != ".htm" && lowered != ".html" && lowered != ".shtm" && lowered != ".shtml") {
      job.InputPath.Clear();
      Fail(messages, messages::kOutputNotHtml, {}, FailedOperation::kRefuseOutputName);
      return false;
    }
    extension = folder.substr(output_dot);
    folder.resize(output_dot);
  }
  const std::size_t slash = folder.rfind('/');
  const std::string base = slash == std::string::npos ? folder : folder.substr(slash + 1);
  if (slash != std::string::npos) folder.resize(slash + 1);

  const std::string output_path = folder + base + extension;
  std::string refusal;
  FailedOperation refused = FailedOperation::kNone;
  if (base.empty()) {
    refusal = messages::kOutputNameIsFolder;
  } else if (HasForbiddenCharacter(base + extension)) {
    refusal = messages::kNameHasForbiddenCharacter;
    refused = FailedOperation::kRefuseCharacter;
  } else if (extension.size() > decltype(job.Extension)::kCapacity ||
             // the longest name formed from these three: base + one letter
             output_path.size() + 1 > PathText::kCapacity) {
    refusal = messages::kNameTooLong;
  }
  if (!refusal.empty()) {
    job.InputPath.Clear();
    Fail(messages, refusal, base.empty() ? folder : output_path, refused);
    return false;
  }
  job.OutputFolder.Assign(folder);
  job.BaseName.Assign(base);
  job.Extension.Assign(extension);
  job.OutputPath.Assign(output_path);

  job.WantIEFile = request.WantIE ? 1 : 0;
  job.WantNNFile = request.WantNN ? 1 : 0;
  job.OperaNoRuby = request.OperaNoRuby ? 1 : 0;
  if (!request.TitleText.empty()) {
    const std::string escaped = EscapeTitle(request.TitleText);
    if (!job.EscapedTitle.Assign(escaped)) {
      Fail(messages, messages::kNameTooLong, request.TitleText);
      return false;
    }
  }
  job.WantHorizontalFile = request.WantHorizontal ? 1 : 0;
  job.HorizontalPath = EditionFileName(job, Edition::kHorizontal);
  return true;
}

}  // namespace zelvane
