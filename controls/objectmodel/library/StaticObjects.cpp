#include "controls/objectmodel/library/StaticObjects.h"

#include "controls/appearance/fonts/FontCache.h"

#include "platform/ui/Clipboard.h"

const CFlagSet kEmptyFlagSet = {{0, 0, 0, 0}};
const CFlagSet kFullFlagSet = {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};

namespace {

const char16_t* const kClipboardNames[kClipboardFormatCount] = {
    u"Kelvara Treeview Item",
    u"Kelvara ListeImage Occurence",
    u"Kelvara ListeImage Source",
    u"Kelvara ListeImage Image",
};

// Built at load in this order, destroyed at unload in reverse.
CFontCache gFontCache;
CWordHashMap gTimerMap{kTimerMapBuckets};

struct ClipboardFormats {
  uint16_t ids[kClipboardFormatCount];
  ClipboardFormats() noexcept {
    for (uint32_t i = 0; i < kClipboardFormatCount; ++i)
      ids[i] = uint16_t(platform::ui::RegisterClipboardFormat(kClipboardNames[i]));
  }
};
ClipboardFormats gClipboardFormats;

}  // namespace

CFontCache& SharedFontCache() noexcept { return gFontCache; }
CWordHashMap& TimerMap() noexcept { return gTimerMap; }

uint16_t nClipboardFormat(ControlsClipboardFormat format) noexcept {
  return format < kClipboardFormatCount ? gClipboardFormats.ids[format] : 0;
}
