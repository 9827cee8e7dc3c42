#pragma once
// The calendar's looks: one look per element the painter draws, each with
// a layer mask telling which of its attributes count when it is laid over
// the look below it (a day cell starts from the day-cell look and gets the
// looks of its states laid over it).
#include <cstdint>
#include <string>

class CCalendarLook {
 public:
  static constexpr uint32_t kDefaultColour = 0xFF000000, kUnsetColour = 0xFBADC0DE;
  // Layer mask bits.
  static constexpr uint32_t kFace = 0x1, kWeight = 0x2, kItalic = 0x4, kUnderline = 0x8, kStrikeOut = 0x10,
                            kHeight = 0x20, kFrame = 0x80, kHorizontal = 0x100, kVertical = 0x200,
                            kBackgroundSet = 0x10000, kTextSet = 0x20000, kBackgroundForced = 0x10000000;
  static constexpr uint32_t kDerived = kBackgroundSet | kTextSet;

  static bool bIsSetColour(uint32_t colour) noexcept {
    return colour != kUnsetColour && colour != kDefaultColour && colour != 0xFFFFFFFF;
  }
  // The mask that counts when this look is laid over another.
  uint32_t nEffectiveMask() const noexcept;
  // Lays another look over this one, as far as the other's mask says;
  // answers this look.
  CCalendarLook* pLayer(const CCalendarLook& upper) noexcept;
  void SetLayerBits(uint32_t bits) noexcept { layerMask |= bits & ~kDerived; }

  int32_t frameShape = 0;
  uint32_t background = kDefaultColour, border1 = kDefaultColour, border2 = kDefaultColour;
  uint32_t text = kDefaultColour;
  std::u16string face;
  int32_t weight = 400, height = 0;
  bool italic = false, underline = false, strikeOut = false;
  // 0 left or top, 1 centre, 2 right or bottom.
  int32_t horizontal = 0, vertical = 1;
  uint32_t layerMask = 0;
};

class CCalendarStyle {
 public:
  CCalendarStyle() noexcept;

  CCalendarLook field, dayCells, oddRows, evenRows, saturdays, sundays, holidays, outOfLimits, otherMonths, today,
      selected, todayBar, dayHeader, title, arrows;
  std::u16string nextArrowImage, previousArrowImage;
};
