/*
 * Copies the tool images listed in kToolImages from a tool folder into an image folder byte for
 * byte. FindToolImages only checks that each source opens for reading, so a missing image can be
 * found before anything is written. CopyToolImages copies in list order through CopyFileBytes,
 * stops at the first failure and keeps the copies already made; each failure is recorded in the
 * job with its operation and name.
 */
#include "classic/paged/tool_images.h"

#include <string>

#include "classic/paged/paged_pieces.h"
#include "platform/streams.h"

namespace zelvane {

// The source is opened first, so a missing source leaves no empty target behind.
ToolImageResult CopyFileBytes(TConversionJob& job, std::string_view source,
                              std::string_view target) {
  InputStream in;
  if (!in.Open(source, StreamMode::kRaw)) {
    RecordFailure(job, FailedOperation::kOpenToRead, source, in.LastError());
    return kToolImageCopyFailed;
  }
  OutputStream out;
  if (!out.Open(target, StreamMode::kRaw)) {
    RecordFailure(job, FailedOperation::kCreate, target, out.LastError());
    return kToolImageCopyFailed;
  }
  char block[1 << 14];
  // Reads 16 KiB blocks until ReadBlock gives 0; an empty source yields an empty target.
  for (std::size_t size; (size = in.ReadBlock(block, sizeof block)) != 0;) {
    out.Write(std::string_view(block, size));
  }
  // A copy cut short (disk full) would show a broken button: reported like a target not made.
  if (!out.Close()) {
    RecordFailure(job, FailedOperation::kWrite, target, out.LastError());
    return kToolImageCopyFailed;
  }
  return kToolImagesCopied;
}

ToolImageResult FindToolImages(TConversionJob& job, std::string_view toolFolder) {
  for (const std::string_view image : kToolImages) {
    std::string source(toolFolder);
    source.append(image);
    InputStream in;
    if (!in.Open(source, StreamMode::kRaw)) {
      RecordFailure(job, FailedOperation::kOpenToRead, source, in.LastError());
      return kToolImageCopyFailed;
    }
  }
  return kToolImagesCopied;
}

ToolImageResult CopyToolImages(TConversionJob& job, std::string_view toolFolder,
                               std::string_view imageFolder) {
  for (const std::string_view image : kToolImages) {
    std::string source(toolFolder);
    source.append(image);
    std::string target(imageFolder);
    target.append(image);
    const ToolImageResult result = CopyFileBytes(job, source, target);
    if (result != kToolImagesCopied) return result;
  }
  return kToolImagesCopied;
}

}  // namespace zelvane
