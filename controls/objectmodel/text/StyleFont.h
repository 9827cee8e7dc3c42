#pragma once
// CStyleFont: the own font of a field whose text is drawn with one text
// style. Operation 102 answers a description of the style's font (kept
// here, its handle released with it); 103 writes the font into the style.
#include <cstdint>
#include <memory>

#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/text/TextStyle.h"

class CStyleFont {
 public:
  CStyleFont() noexcept = default;
  ~CStyleFont();
  CStyleFont(const CStyleFont&) = delete;
  CStyleFont& operator=(const CStyleFont&) = delete;

  // Null without a style or when memory runs out.
  FontDescription* pDescribe(const CTextStyle* style) noexcept;
  // Takes the logical font, and the colour unless it is omitted; the
  // style's line height is measured again. False without a font or style.
  static bool bWrite(CTextStyle* style, const void* logFont, uint32_t colour) noexcept;

 private:
  std::unique_ptr<FontDescription> kept_;
};
