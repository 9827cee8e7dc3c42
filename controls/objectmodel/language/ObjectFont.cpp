#include <cstring>
#include <new>

#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/ILanguageObject.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

platform::gdi::Hgdi hGetObjectFont(ILanguageObject* object, uint32_t* resolution, uint32_t* colour) noexcept {
  auto* description = object ? static_cast<FontDescription*>(object->pGetFont()) : nullptr;
  if (resolution) *resolution = description ? description->resolution : kScreenResolution;
  if (colour) *colour = description ? description->colour : 0;
  return description ? hDescriptionFont(*description) : 0;
}

platform::gdi::Hgdi hDescriptionFont(FontDescription& description) noexcept {
  if (!description.font) {
    platform::gdi::LogFont font;
    static_assert(sizeof font == sizeof description.logFont);
    std::memcpy(&font, &description.logFont, sizeof font);
    description.font = platform::gdi::CreateFont(font);
  }
  return description.font;
}

void ReleaseDescriptionFont(FontDescription& description) noexcept {
  if (description.font) platform::gdi::DeleteObject(description.font);
  description.font = 0;
}

FontDescription* pDescribeFont(std::unique_ptr<FontDescription>& kept, const LogFontRecord& font,
                               uint32_t colour) noexcept {
  if (!kept) kept.reset(new (std::nothrow) FontDescription{});
  if (!kept) return nullptr;
  ReleaseDescriptionFont(*kept);
  kept->logFont = font;
  kept->colour = colour;
  kept->resolution = kScreenResolution;
  return kept.get();
}
