#include "modern/html/modern_images.h"

#include "modern/html/modern_text_writer.h"

namespace zelvane {

void ModernTextWriter::Image(const ImageNote& image) {
  Text(image.text, image.at);
}

}  // namespace zelvane
