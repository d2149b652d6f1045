#include "core/format_settings.h"

#include <cstring>

namespace zelvane {
namespace {

void ResetStyle(TTextStyle& style, std::int32_t size, std::int32_t align) {
  style.Text.Clear();
  style.Size = size;
  style.Align = align;
  style.Font.Clear();
  style.Bold = 0;
  style.Italic = 0;
  style.Color.Clear();
  style.Color.Assign("#000000");
}

void ResetColor(ColorText& color, const char* text) {
  color.Clear();
  color.Assign(text);
}

}  // namespace

void ResetToDefaults(TFormatSettings& settings) {
  ResetStyle(settings.MainTitle, 7, 1);
  ResetStyle(settings.SubTitle, 3, 1);
  ResetStyle(settings.SubTitle2, 2, 1);
  settings.RuleLength = 60;
  settings.RuleAlign = 1;
  ResetColor(settings.TextColor, "#000000");
  ResetColor(settings.BgColor, "#ffffff");
  ResetColor(settings.LinkColor, "#0000FF");
  ResetColor(settings.VLinkColor, "#800080");
  ResetColor(settings.ALinkColor, "#FF0000");
  settings.BackgroundImage.Clear();
  ResetStyle(settings.Link1, 2, 2);
  ResetStyle(settings.Link2, 2, 2);
  settings.Link1Target.Clear();
  settings.Link2Target.Clear();
  settings.Link1Place = 0;
  settings.Link2Place = 0;
  settings.LinkBreak = 0;
  settings.TopLinkText.Clear();
  settings.NextLinkText.Clear();
  settings.AfterwordRuleLength = 0;
  ResetStyle(settings.Afterword, 2, 0);
  settings.LinesPerPage = 15;
  settings.CharsPerLine = 15;
  settings.BodyFont = 0;
  settings.ColumnGap = 0;
  settings.SkipBlankLines = 0;
  settings.NoRubyPlain = 0;
  settings.FontSizeMode = 0;
  settings.FontSizePx = 16;
  settings.FontSizeNoCss = 4;
}

void ResetPageDefaults(TFormatSettings& settings) {
  settings.PageBreak = 0;
  settings.PageNumbers = 0;
  settings.PageWindow = 0;
  settings.PageWindowImages = 0;
  settings.WindowWidth = 600;
  settings.WindowHeight = 400;
  settings.PrevPageLinkText.Clear();
}

void NormalizePageOptions(TFormatSettings& settings) {
  if (settings.PageBreak != 0) {
    settings.NoRubyPlain = 1;
    if (settings.PageWindow == 0) settings.PageWindowImages = 0;
  } else {
    settings.PageNumbers = 0;
    settings.PageWindow = 0;
    settings.PageWindowImages = 0;
  }
}

TFormatSettings DefaultFormatSettings() {
  TFormatSettings settings;
  std::memset(&settings, 0, sizeof settings);
  ResetToDefaults(settings);
  ResetPageDefaults(settings);
  return settings;
}

bool HasNoTitle(const TFormatSettings& settings) {
  return settings.MainTitle.Text.empty() && settings.SubTitle.Text.empty() &&
         settings.SubTitle2.Text.empty();
}

int LinksAtPlace(const TFormatSettings& settings, int place) {
  int set = 0;
  if (!settings.Link1.Text.empty() && !settings.Link1Target.empty() &&
      settings.Link1Place == place) {
    set |= kLink1;
  }
  if (!settings.Link2.Text.empty() && !settings.Link2Target.empty() &&
      settings.Link2Place == place) {
    set |= kLink2;
  }
  return set;
}

}  // namespace zelvane
