#pragma once
// The page around the text of the modern edition: the head with its one style sheet (the fixed
// rules and those the settings make), the links, titles and rule before the text, and after it
// the afterword, the end links, the top link and the reading script. Every settings text is
// converted from Shift-JIS and escaped; no setting acts as mark-up, and no link leaves for a
// scheme other than http, https or mailto.
#include <string>
#include <string_view>

#include "core/conversion_job.h"
#include "core/format_settings.h"
#include "core/writer_result.h"
#include "platform/streams.h"

namespace zelvane {

// What a conversion tells the modern editions beyond the settings and the job.
struct ModernEditionOptions {
  // The book's title and author (UTF-8). Either one makes a title block at the start of the text
  // (the title, else ModernPageTitle; the author when there is one), which takes the place of the
  // settings' title lines; the title is then also the page's title. Both empty: no block.
  std::string title;
  std::string author;
  // Shown in the block too, when there is one: under the title, after the author.
  std::string subtitle;
  std::string translator;
  // The user chose BodyFont, so that its 0 asks for gothic (ModernBodyFamilies).
  bool bodyFontChosen = false;
};

// The body's font families. Novels are set in mincho: BodyFont 1 asks for it, and so does 0, the
// built-in default (gothic in the classic editions), unless the user chose it. The settings file
// holds every field, so nothing in it tells a chosen 0 from the default: whoever knows says so.
//   ModernBodyFamilies(0, false) == kMinchoFamilies; ModernBodyFamilies(0, true) == kGothicFamilies
std::string_view ModernBodyFamilies(int bodyFont, bool bodyFontChosen);

// From <!DOCTYPE html> to <main>. pageName (Shift-JIS) is the page's own file: absolute link
// targets and the background image are made relative to it.
void WriteModernDocumentStart(const TFormatSettings& settings, const TConversionJob& job,
                              std::string_view pageName, const ModernEditionOptions& options,
                              OutputStream& out);

// From </main> to </html>. Returns kWriterSuccess, or kAfterwordNotWritten when settings name an
// afterword file that cannot be opened or is empty (the page is complete all the same).
WriterResult WriteModernDocumentEnd(const TFormatSettings& settings, std::string_view pageName,
                                    OutputStream& out);

// The page title (UTF-8, not escaped): the browser title of the job, else the main title, else
// the base name; line ends become blanks.
std::string ModernPageTitle(const TFormatSettings& settings, const TConversionJob& job);

}  // namespace zelvane
