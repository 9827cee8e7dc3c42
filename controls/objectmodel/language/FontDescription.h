#pragma once
// What an object's current font description (ILanguageObject operation 102)
// gives the font properties: the logical font, its colour and the
// resolution its height is measured in. The field classes answer it; plain
// objects have none.
#include <cstdint>
#include <memory>

#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/containers/LogFontRecord.h"
#include "platform/gdi/Records.h"

struct FontDescription {
  LogFontRecord logFont;
  uint32_t colour;
  uint32_t resolution;  // dots per inch of the height
  platform::gdi::Hgdi font = 0;  // made from the logical font on first use
};

inline constexpr uint32_t kScreenResolution = 96;

class ILanguageObject;

// The object's current logical font with its height at screen resolution,
// and the description's resolution; false (the font cleared) without one.
bool bGetLogFont(ILanguageObject* object, LogFontRecord* font, uint32_t* resolution) noexcept;

// The font handle of the object's current font description (made on first
// use and kept by the description; ReleaseDescriptionFont deletes it), its
// colour and its resolution; without a description no handle, colour 0 and
// the screen's resolution. Either out may be null.
platform::gdi::Hgdi hGetObjectFont(ILanguageObject* object, uint32_t* resolution, uint32_t* colour) noexcept;
void ReleaseDescriptionFont(FontDescription& description) noexcept;
// The description's font handle, made on first use and kept by it (0 when
// the platform cannot make it).
platform::gdi::Hgdi hDescriptionFont(FontDescription& description) noexcept;
// An object's answer to operation 102 for a font at screen resolution: the
// description it keeps (made on first use) takes the font and its colour;
// null when memory runs out.
FontDescription* pDescribeFont(std::unique_ptr<FontDescription>& kept, const LogFontRecord& font,
                               uint32_t colour) noexcept;

// Fields of the logical font's first 28 bytes.
int32_t nFontHeight(const LogFontRecord& font) noexcept;
void SetFontHeight(LogFontRecord& font, int32_t height) noexcept;
int32_t nFontWeight(const LogFontRecord& font) noexcept;
void SetFontWeight(LogFontRecord& font, int32_t weight) noexcept;
enum FontByte : uint32_t { kFontItalic = 20, kFontUnderline = 21, kFontStrikeOut = 22, kFontCharSet = 23 };
