/*
 * Converts between Qt's UTF-16 text and Shift-JIS bytes, passing through UTF-8 on the way to and
 * from the platform encoding routines.
 */
#include "ui/sjis_qt.h"

#include "platform/encoding.h"

namespace zelvane {

QString FromSjis(std::string_view sjis) {
  const std::string utf8 = SjisToUtf8Lossy(sjis);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> ToSjis(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToSjis(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string ToSjisForMessage(const QString& text) {
  if (auto whole = ToSjis(text)) return *whole;
  std::string sjis;
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is converted as one piece, so a character outside the basic plane becomes a
    // single "?", not two.
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const auto piece = ToSjis(text.mid(i, length));
    sjis += piece ? *piece : std::string("?");
    i += length;
  }
  return sjis;
}

}  // namespace zelvane
