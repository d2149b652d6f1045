#pragma once
// The editions a conversion writes and the one table that names their files: the output's folder
// and base name, a suffix letter, and the output's extension (the book has its own).
//   EditionFileName(job, Edition::kIE) == "/out/novelsi.htm" for the output "/out/novels.htm"
#include <string>
#include <string_view>
#include <vector>

#include "core/conversion_job.h"
#include "core/format_settings.h"

namespace zelvane {

enum class Edition : std::uint8_t {
  kStandard,     // the vertical file when the output name holds a dispatch page
  kIE,           // furigana beside the base, for Internet Explorer
  kNN,           // the same for Netscape
  kHorizontal,   // horizontal writing
  kModern,       // one HTML5 page for today's browsers
  kLauncher,     // page-split mode: opens the reading window
  kPageControl,  // page-split mode: the page-control window
  kBook,         // the EPUB book
  kKoboBook,     // the same book with the mark-up Kobo's reader uses
};

struct EditionFile {
  Edition edition;
  std::string_view suffix;     // after the base name
  std::string_view extension;  // empty: the output's
};

inline constexpr EditionFile kEditionFiles[] = {
    {Edition::kStandard, "s", {}},
    {Edition::kIE, "i", {}},
    {Edition::kNN, "n", {}},
    {Edition::kHorizontal, "y", {}},
    {Edition::kModern, "m", {}},
    {Edition::kLauncher, "f", {}},
    {Edition::kPageControl, "p", {}},
    {Edition::kBook, {}, ".epub"},
    {Edition::kKoboBook, {}, ".kepub.epub"},
};

// folder + base + suffix + extension; PrepareJob has checked that the longest fits.
PathText EditionFileName(const TConversionJob& job, Edition edition);

// OutputFolder + BaseName + "/": the page folder of page-split mode.
std::string PageFolderName(const TConversionJob& job);
// The folder "tool" in the output folder, shared by every edition written there ("/out/tool/").
std::string ImageFolderName(const TConversionJob& job);

// The folder the modern edition's images are copied into, beside the page and named after it:
// "/out/novelm_images/" for the page "/out/novelm.htm".
std::string ImageFolderOfPage(std::string_view pageName);
std::string ModernImageFolderName(const TConversionJob& job);

// Every file and folder a conversion that succeeded wrote, the output first.
std::vector<std::string> WrittenFiles(const TFormatSettings& settings, const TConversionJob& job,
                                      bool book, bool koboBook = false);

}  // namespace zelvane
