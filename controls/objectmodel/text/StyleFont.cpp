#include "controls/objectmodel/text/StyleFont.h"

CStyleFont::~CStyleFont() {
  if (kept_) ReleaseDescriptionFont(*kept_);
}

FontDescription* CStyleFont::pDescribe(const CTextStyle* style) noexcept {
  return style ? pDescribeFont(kept_, style->font, style->nFontColour) : nullptr;
}

bool CStyleFont::bWrite(CTextStyle* style, const void* logFont, uint32_t colour) noexcept {
  if (!style || !logFont) return false;
  style->font = *static_cast<const LogFontRecord*>(logFont);
  if (colour != kColourOmitted) style->nFontColour = colour;
  style->nCachedMeasure = 0;
  return true;
}
