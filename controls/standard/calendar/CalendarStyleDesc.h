#pragma once
// CCalendarStyleDesc: the calendar's appearance description. After the
// base record it holds the record of the calendar's looks; a description
// written without one (its next word is no style set version) leaves the
// looks as they are.
#include "controls/appearance/descriptions/StyleDesc.h"
#include "controls/standard/calendar/CalendarStyle.h"

class CCalendarStyleDesc final : public CStyleDesc {
 public:
  bool bWrite(CBinaryStream& stream) noexcept override;
  void Read(CBinaryStream& stream) noexcept override;

  CCalendarStyle* pLooks = nullptr;  // the calendar's, not owned
};
