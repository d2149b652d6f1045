#include "cli/progress_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/translation.h"

namespace zelvane {
namespace {

// Columns a UTF-8 sequence takes: the characters of three and four bytes (kana, kanji,
// full-width forms) take two.
int SequenceColumns(unsigned char lead) {
  return lead >= 0xE0 ? 2 : 1;
}

std::size_t SequenceBytes(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The longest start of text that fits in columns, cut between characters.
std::string_view Fit(std::string_view text, int columns) {
  int used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (used + SequenceColumns(lead) > columns) break;
    used += SequenceColumns(lead);
    i = std::min(text.size(), i + SequenceBytes(lead));
  }
  return text.substr(0, i);
}

}  // namespace

std::string ProgressText(std::size_t done, std::size_t total, double megabytesPerSecond,
                         std::string_view utf8Name, int columns) {
  char speed[32];
  std::snprintf(speed, sizeof speed, "%.1f", megabytesPerSecond);
  std::string text =
      Tr("{} of {} done, {} MB/s", {std::to_string(done), std::to_string(total), speed});
  if (!utf8Name.empty()) {
    text += ": ";
    text += utf8Name;
  }
  return std::string(Fit(text, std::max(columns - 1, 1)));
}

ProgressLine::ProgressLine(bool shown, std::size_t total, int columns)
    : shown_(shown), total_(total), columns_(columns) {}

void ProgressLine::Started(std::string_view utf8Name) {
  running_.emplace_back(utf8Name);
  Draw();
}

void ProgressLine::Finished(std::string_view utf8Name, std::uint64_t bytes) {
  const auto it = std::find(running_.begin(), running_.end(), utf8Name);
  if (it != running_.end()) running_.erase(it);
  ++done_;
  bytes_ += bytes;
  Draw();
}

void ProgressLine::Clear() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
}

void ProgressLine::Draw() {
  if (!shown_) return;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  const double speed =
      elapsed.count() > 0 ? static_cast<double>(bytes_) / 1e6 / elapsed.count() : 0;
  const std::string_view atHand = running_.empty() ? std::string_view() : running_.back();
  const std::string text = ProgressText(done_, total_, speed, atHand, columns_);
  std::fprintf(stderr, "\r%s\x1b[K", text.c_str());
  std::fflush(stderr);
}

}  // namespace zelvane
