#pragma once
// A description's font record selected into a device context while the
// object lives; a record without a face name selects nothing, so the
// context keeps the font it has.
#include "controls/objectmodel/containers/LogFontRecord.h"
#include "platform/gdi/Records.h"

class CSelectedFont {
 public:
  CSelectedFont(platform::gdi::Hdc dc, const LogFontRecord* font) noexcept;
  ~CSelectedFont();
  CSelectedFont(const CSelectedFont&) = delete;
  CSelectedFont& operator=(const CSelectedFont&) = delete;

 private:
  platform::gdi::Hdc dc_;
  platform::gdi::Hgdi own_ = 0, previous_ = 0;
};
