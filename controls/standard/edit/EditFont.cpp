// The edit field's font is its description's font, the one its text is
// drawn with.
#include <cstring>

#include "controls/appearance/descriptions/FontFrameStyleDesc.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/edit/NativeEdit.h"

// Finds the font description behind the field's appearance, or null when the appearance is of
// another kind, and the methods below all start from it. Drawing gets a font handle, callers get a
// record with the colour added, and a new font is written back into the description. Without a
// description they answer 0 or null, or change nothing.
CFontFrameStyleDesc* CEdit::pTextDescription() noexcept {
  auto* appearance = dynamic_cast<CDescAppearance*>(pAppearance);
  return appearance ? dynamic_cast<CFontFrameStyleDesc*>(appearance->Description) : nullptr;
}

platform::gdi::Hgdi CEdit::hTextFont() noexcept {
  CFontFrameStyleDesc* description = pTextDescription();
  return description && description->Font.pEntry ? description->Font.hGetFont() : 0;
}

void* CEdit::pGetFont() noexcept {
  CFontFrameStyleDesc* description = pTextDescription();
  if (!description) return nullptr;
  platform::gdi::LogFont font{};
  description->Font.GetLogFont(&font);
  LogFontRecord record;
  std::memcpy(&record, &font, sizeof record);
  return pDescribeFont(fontDescription_, record, description->Font.nColour);
}

void CEdit::SetFont(const void* logFont, uint32_t colour, uint32_t) noexcept {
  CFontFrameStyleDesc* description = pTextDescription();
  if (!logFont || !description) return;
  platform::gdi::LogFont font;
  std::memcpy(&font, logFont, sizeof font);
  // A refused font leaves the colour and the native control as they were.
  if (!description->Font.SetLogFont(&font)) return;
  if (colour != kColourOmitted) description->Font.nColour = colour;
  // The control is handed no font here, so the description must already hold the new one.
  if (INativeEdit* native = pGetControlInterface()) native->SetFont();
  InvalidateField(nullptr, 0);
}
