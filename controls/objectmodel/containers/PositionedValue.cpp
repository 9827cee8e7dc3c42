#include "controls/objectmodel/containers/PositionedValue.h"

#include <charconv>

#include "common/values/TypeCodes.h"
#include "controls/objectmodel/component/ControlsLink.h"

CPositionedValue::CPositionedValue() noexcept {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, reinterpret_cast<uintptr_t>(this)).ptr;
  char16_t text[sizeof digits + 1] = {};
  for (const char* c = digits; c != end; ++c) text[c - digits] = char16_t(*c);
  name.nAssignWideZ(text);
  value.SetType(kTypeString);
  value.ClearMarkerBits();
}

void CPositionedValue::SetPosition(IGeoPosition* position) noexcept {
  if (m_position) m_position->Release();
  m_position = position;
}

bool CPositionedValue::bCopyFrom(const CPositionedValue& source, GeoPositionMaker make) noexcept {
  name.Assign(source.name);
  firstText.Assign(source.firstText);
  secondText.Assign(source.secondText);
  value.Assign(source.value);
  if (!source.m_position && !m_position) return true;
  IGeoPosition* made = make ? make(pPositionType()) : nullptr;
  if (!made) {
    SetPosition(nullptr);
    return !source.m_position;
  }
  if (source.m_position) {
    made->CopyCoordinates(*source.m_position);
    SetPosition(made);
  } else {
    m_position->CopyCoordinates(*made);
    made->Release();
  }
  return true;
}
