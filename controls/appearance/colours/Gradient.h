#pragma once
// CGradient: a linear background gradient of two to four colours: a first
// and a last colour, an angle, and up to two middle stops, each ending its
// segment at a width in percent. It has a text form, a record form in
// control descriptions, an external interface through which code reads and
// changes it, and gives the colour at any position from 0 to 100.
#include <cstdint>
#include <string>

#include "controls/appearance/base/AppearanceObject.h"

class CBinaryStream;
class CGradient;

// The gradient as code sees it; its references are the gradient's.
class CGradientInterface {
 public:
  explicit CGradientInterface(CGradient& owner) noexcept : owner_(owner) {}
  CGradientInterface(const CGradientInterface&) = delete;
  CGradientInterface& operator=(const CGradientInterface&) = delete;

  void AddRef() noexcept;
  // Destroys the gradient with its last reference.
  void Release() noexcept;
  CGradient& Owner() noexcept { return owner_; }
  void SetFirstColour(uint32_t colour) noexcept;
  uint32_t nGetFirstColour() noexcept;
  void SetLastColour(uint32_t colour) noexcept;
  uint32_t nGetLastColour() noexcept;
  // Kept to 0..360.
  void SetAngle(int32_t degrees) noexcept;
  int32_t nGetAngle() noexcept;
  // At least 2.
  int32_t nGetCount() noexcept;
  // Kept to 2..4.
  void SetCount(int32_t count) noexcept;
  // Stops 0 and 1 only; a no-colour mark leaves the stop's colour; the
  // count grows to hold the stop and the width is kept to 0..100.
  void SetStop(int32_t index, uint32_t colour, int32_t width) noexcept;
  // False for an index other than 0 and 1.
  bool bGetStop(int32_t index, uint32_t* colour, int32_t* width) noexcept;

 private:
  CGradient& owner_;
};

class CGradient : public CAppearanceObject {
 public:
  static constexpr int32_t kWrittenVersion = 1908, kOldestVersion = 1907, kNewestVersion = 2007;
  // Records from this version hold the middle stops.
  static constexpr int32_t kVersionWithStops = 1908;
  static constexpr int32_t kLeastCount = 2, kMostCount = 4, kStops = 2;

  CGradient() noexcept = default;
  ~CGradient() override;

  // Made on first call; owned by the gradient.
  CGradientInterface* pCreateInterface() noexcept;

  // "first,last,angle,count" then ",colour,width" per middle stop.
  std::u16string FormatText() const;
  // Items as FormatText writes them; a count outside 2..4 is kept to it,
  // and a no-colour end becomes the default colour.
  void ParseText(const std::u16string& text) noexcept;
  bool Write(CBinaryStream& stream) const noexcept;
  // A version outside 1907..2007 becomes the pending load error and the
  // record is not read.
  void Read(CBinaryStream& stream) noexcept;
  // The colour at position 0..100; colours above 0xFFFFFF pass through
  // `resolve` (white without one).
  uint32_t nColourAt(int32_t position, uint32_t (*resolve)(uint32_t)) noexcept;

  void SetFirstColour(uint32_t colour) noexcept { nFirstColour = nFirstCopy = colour; }
  void SetLastColour(uint32_t colour) noexcept { nLastColour = nLastCopy = colour; }
  // The count of middle stops a count stands for, 0 to 2.
  int32_t nStopCount() const noexcept;

  uint32_t nFirstColour = 0, nLastColour = 0;
  int32_t nAngle = 0, nCount = kLeastCount;
  uint32_t nStopColours[kStops] = {};
  int32_t nStopWidths[kStops] = {};
  uint32_t nFirstCopy = 0, nLastCopy = 0;

 private:
  CGradientInterface* interface_ = nullptr;  // owned
};

// The colour no-colour ends of a gradient text take.
inline constexpr uint32_t kGradientDefaultColour = 0x00FFFFFF;
