#pragma once
// Skipping the reading of a ruby notation when the plain files show no ruby.
#include "platform/streams.h"

namespace zelvane {

enum SkipRubyOutcome : int {
  kRubySkipped = 0,         // the reading and its ")" are consumed
  kRubySkipEndOfInput = 1,  // the input ended inside the reading
  kRubySkipGaveUp = 2,      // the reading is longer than 3 x baseCells: the input is back at the
                            // ":" so that it and the reading are read again as ordinary text
};

// Call right after the ":" of a notation was read. Counts cells as the composer places them.
SkipRubyOutcome SkipRubyText(InputStream& input, int baseCells);

}  // namespace zelvane
