#include "core/format_settings.h"

#include <cstring>

namespace zelvane {
namespace {

void SetStyle(TTextStyle& style, std::int32_t size, std::int32_t align) {
  style.Size = size;
  style.Align = align;
  style.Color.Assign("#000000");
}

// The settings of a first start: every field not named here is zero, every text all zero bytes.
TFormatSettings FirstStartSettings() {
  TFormatSettings settings;
  std::memset(&settings, 0, sizeof settings);
  SetStyle(settings.MainTitle, 7, 1);
  SetStyle(settings.SubTitle, 3, 1);
  SetStyle(settings.SubTitle2, 2, 1);
  settings.RuleLength = 60;
  settings.RuleAlign = 1;
  settings.TextColor.Assign("#000000");
  settings.BgColor.Assign("#ffffff");
  settings.LinkColor.Assign("#0000FF");
  settings.VLinkColor.Assign("#800080");
  settings.ALinkColor.Assign("#FF0000");
  SetStyle(settings.Link1, 2, 2);
  SetStyle(settings.Link2, 2, 2);
  SetStyle(settings.Afterword, 2, 0);
  settings.LinesPerPage = 15;
  settings.CharsPerLine = 15;
  settings.FontSizePx = 16;
  settings.FontSizeNoCss = 4;
  settings.WindowWidth = 600;
  settings.WindowHeight = 400;
  return settings;
}

// Copies the page-split group, which each reset leaves to the other.
void CopyPageGroup(const TFormatSettings& from, TFormatSettings& to) {
  to.PrevPageLinkText = from.PrevPageLinkText;
  to.PageBreak = from.PageBreak;
  to.PageNumbers = from.PageNumbers;
  to.PageWindow = from.PageWindow;
  to.PageWindowImages = from.PageWindowImages;
  to.WindowWidth = from.WindowWidth;
  to.WindowHeight = from.WindowHeight;
}

}  // namespace

void ResetToDefaults(TFormatSettings& settings) {
  TFormatSettings defaults = FirstStartSettings();
  CopyPageGroup(settings, defaults);
  settings = defaults;
}

void ResetPageDefaults(TFormatSettings& settings) {
  CopyPageGroup(FirstStartSettings(), settings);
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
  return FirstStartSettings();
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
