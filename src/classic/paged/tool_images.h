#pragma once
// The six navigation images of the page-control window, copied byte for byte from the tool folder
// into the image folder "tool" beside the output.
#include <string_view>

#include "core/conversion_job.h"

namespace zelvane {

inline constexpr std::string_view kBackImage = "back.gif";
inline constexpr std::string_view kNextImage = "next.gif";
inline constexpr std::string_view kEndImage = "end.gif";
inline constexpr std::string_view kTopImage = "top.gif";
inline constexpr std::string_view kReloadImage = "reload.gif";
inline constexpr std::string_view kCloseImage = "close.gif";

// The copying order.
inline constexpr std::string_view kToolImages[] = {kBackImage, kNextImage,   kEndImage,
                                                   kTopImage,  kReloadImage, kCloseImage};

// The result of a copy; the driver turns a failure into its own result 4.
enum ToolImageResult : int {
  kToolImagesCopied = 0,
  kToolImageCopyFailed = 5,
};

// Opens each of the six images of toolFolder (ending in "/") for reading, in table order, and
// writes nothing. Returns 0, or 5 with FailedName = the first that is missing or cannot be read.
ToolImageResult FindToolImages(TConversionJob& job, std::string_view toolFolder);

// Copies the six images in table order from toolFolder to imageFolder (both ending in "/");
// stops at the first failure. Returns 0, or 5 with FailedName = the file that cannot be opened.
ToolImageResult CopyToolImages(TConversionJob& job, std::string_view toolFolder,
                               std::string_view imageFolder);

// Copies source to target byte for byte (target created or replaced). Returns 0, or 5 with
// FailedName = source when it cannot be opened, or = target when that cannot be created.
ToolImageResult CopyFileBytes(TConversionJob& job, std::string_view source,
                              std::string_view target);

}  // namespace zelvane
