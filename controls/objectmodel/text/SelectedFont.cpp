#include "controls/objectmodel/text/SelectedFont.h"

#include <cstring>

#include "platform/gdi/Dc.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace gdi = platform::gdi;

CSelectedFont::CSelectedFont(gdi::Hdc dc, const LogFontRecord* font) noexcept : dc_(dc) {
  if (!dc || !font || !font->faceName[0]) return;
  gdi::LogFont record;
  static_assert(sizeof record == sizeof *font);
  std::memcpy(&record, font, sizeof record);
  own_ = gdi::CreateFont(record);
  if (own_) previous_ = gdi::SelectObject(dc, own_);
}

CSelectedFont::~CSelectedFont() {
  if (!own_) return;
  gdi::SelectObject(dc_, previous_);
  gdi::DeleteObject(own_);
}
