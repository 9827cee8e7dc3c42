#pragma once
// The calendar's looks: one look per element the painter draws, each with
// a layer mask telling which of its attributes count when it is laid over
// the look below it (a day cell starts from the day-cell look and gets the
// looks of its states laid over it).
#include <cstdint>
#include <string>

#include "controls/objectmodel/containers/LogFontRecord.h"

class CBinaryStream;

class CCalendarLook {
 public:
  static constexpr uint32_t kDefaultColour = 0xFF000000, kUnsetColour = 0xFBADC0DE;
  // Layer mask bits.
  static constexpr uint32_t kFace = 0x1, kWeight = 0x2, kItalic = 0x4, kUnderline = 0x8, kStrikeOut = 0x10,
                            kHeight = 0x20, kFrame = 0x80, kHorizontal = 0x100, kVertical = 0x200,
                            kBackgroundSet = 0x10000, kTextSet = 0x20000, kBackgroundForced = 0x10000000;
  static constexpr uint32_t kDerived = kBackgroundSet | kTextSet;
  static constexpr int32_t kNormalWeight = 400;

  static bool bIsSetColour(uint32_t colour) noexcept {
    return colour != kUnsetColour && colour != kDefaultColour && colour != 0xFFFFFFFF;
  }
  // The mask that counts when this look is laid over another.
  uint32_t nEffectiveMask() const noexcept;
  // Lays another look over this one, as far as the other's mask says;
  // answers this look.
  CCalendarLook* pLayer(const CCalendarLook& upper) noexcept;
  void SetLayerBits(uint32_t bits) noexcept { layerMask |= bits & ~kDerived; }
  // The look's font as a logical font record, and back; a look whose font
  // attributes are all the defaults draws with the font in place.
  LogFontRecord LogFont() const noexcept;
  void SetLogFont(const LogFontRecord& font) noexcept;
  bool bHasOwnFont() const noexcept {
    return !face.empty() || height != 0 || weight != kNormalWeight || italic || underline || strikeOut;
  }
  // The look's record: a version, its length, the appearance part, the
  // layer mask. The look keeps what it draws with from the appearance part.
  bool Write(CBinaryStream& stream) const noexcept;
  void Read(CBinaryStream& stream) noexcept;
  // The appearance part (frame, caption text style) alone.
  bool WriteAppearancePart(CBinaryStream& stream) const noexcept;
  void ReadAppearancePart(CBinaryStream& stream) noexcept;
  // The text style alone (font, text colour, alignments).
  bool WriteTextStyle(CBinaryStream& stream) const noexcept;
  void ReadTextStyle(CBinaryStream& stream) noexcept;

  int32_t frameShape = 0;
  uint32_t background = kDefaultColour, border1 = kDefaultColour, border2 = kDefaultColour;
  uint32_t text = kDefaultColour;
  std::u16string face;
  int32_t weight = kNormalWeight, height = 0;
  bool italic = false, underline = false, strikeOut = false;
  // 0 left or top, 1 centre, 2 right or bottom.
  int32_t horizontal = 0, vertical = 1;
  uint32_t layerMask = 0;
};

class CCalendarStyle {
 public:
  static constexpr uint32_t kVersionWritten = 13105;
  // The first word of a style set record lies in this range.
  static constexpr uint32_t kOldestVersion = 13100, kNewestVersion = 13999;

  CCalendarStyle() noexcept;
  // The style set's record inside the calendar's appearance description.
  bool WriteDescription(CBinaryStream& stream) const noexcept;
  void ReadDescription(CBinaryStream& stream) noexcept;

  CCalendarLook field, dayCells, oddRows, evenRows, saturdays, sundays, holidays, outOfLimits, otherMonths, today,
      selected, todayBar, dayHeader, title, arrows;
  std::u16string nextArrowImage, previousArrowImage;
};
