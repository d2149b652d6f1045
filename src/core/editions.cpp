#include "core/editions.h"

namespace zelvane {

PathText EditionFileName(const TConversionJob& job, Edition edition) {
  for (const EditionFile& file : kEditionFiles) {
    if (file.edition != edition) continue;
    std::string name(job.OutputFolder.view());
    name.append(job.BaseName.view());
    name.append(file.suffix);
    name.append(file.extension.empty() ? job.Extension.view() : file.extension);
    PathText text{};
    text.Assign(std::string_view(name).substr(0, PathText::kCapacity));
    return text;
  }
  return {};
}

std::string PageFolderName(const TConversionJob& job) {
  std::string name(job.OutputFolder.view());
  name.append(job.BaseName.view());
  name.push_back('/');
  return name;
}

std::string ImageFolderName(const TConversionJob& job) {
  std::string name(job.OutputFolder.view());
  name.append("tool/");
  return name;
}

std::string ImageFolderOfPage(std::string_view pageName) {
  const std::size_t slash = pageName.rfind('/');
  const std::size_t dot = pageName.rfind('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    pageName = pageName.substr(0, dot);
  }
  std::string name(pageName);
  name.append("_images/");
  return name;
}

std::string ModernImageFolderName(const TConversionJob& job) {
  return ImageFolderOfPage(EditionFileName(job, Edition::kModern).view());
}

std::vector<std::string> WrittenFiles(const TFormatSettings& settings, const TConversionJob& job,
                                      bool book, bool koboBook) {
  std::vector<std::string> files;
  const auto wrote = [&](Edition edition) {
    files.emplace_back(EditionFileName(job, edition).view());
  };
  // With IE or NN files, or in page-split mode, the output name holds a dispatch page and the
  // standard file moves to base + "s".
  files.emplace_back(job.OutputPath.view());
  if (settings.PageBreak) {
    // The pages, their IE and NN versions and the script files are in the page folder.
    wrote(Edition::kLauncher);
    files.push_back(PageFolderName(job));
    wrote(Edition::kStandard);
    if (settings.PageWindow) wrote(Edition::kPageControl);
    if (settings.PageWindowImages) files.push_back(ImageFolderName(job));
  } else {
    if (job.WantIEFile || job.WantNNFile) wrote(Edition::kStandard);
    if (job.WantIEFile) wrote(Edition::kIE);
    if (job.WantNNFile) wrote(Edition::kNN);
  }
  if (job.WantHorizontalFile) wrote(Edition::kHorizontal);
  if (job.WantModernFile) {
    wrote(Edition::kModern);
    if (job.ModernImagesCopied) files.push_back(ModernImageFolderName(job));
  }
  if (book) wrote(Edition::kBook);
  if (koboBook) wrote(Edition::kKoboBook);
  return files;
}

}  // namespace zelvane
