#pragma once
// What the browser composer lays a page out in and hands to its sinks: the page grid, the ruby
// layout beside it and the texts it prepares for the NN file. Owned by the composer (about 27 KB,
// made once per composing); nothing in it outlives the composing.
#include "classic/browser/ruby_layout.h"
#include "classic/vertical/page_grid.h"
#include "platform/fixed_text.h"

namespace zelvane {

// Texts the browser composer prepares for the NN file (PrepareBrowserTexts).
struct BrowserTexts {
  FixedText<126> spacerBreaks;
  FixedText<256> nnTextLayerOpening;
  FixedText<256> nnLayerHead;
  FixedText<256> nnRubyLayerOpening;
};

struct BrowserPage {
  PageGrid grid;
  RubyLayout ruby;
  BrowserTexts texts;
};

}  // namespace zelvane
