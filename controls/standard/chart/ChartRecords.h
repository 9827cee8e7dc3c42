#pragma once
// The records a chart field exchanges with the chart component and keeps in
// its description: fonts, axes, parameters and view options. Their bytes
// are stored as they lie in memory, so every layout is pinned to its byte
// offsets (doubles sit on multiples of 8 with explicit padding, which gives
// the same layout whatever alignment the compiler gives doubles).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi/Records.h"

struct ChartFontRecord {
  int32_t nSize;
  platform::gdi::LogFont font;
  uint32_t nColour;  // RGB
};
static_assert(sizeof(ChartFontRecord) == 100);
static_assert(offsetof(ChartFontRecord, nColour) == 96);

// Bounds 0, 1 and 6 carry an automatic flag; bounds 2 and 3 a given flag,
// bounds 4 and 5 share one, as do bounds 7 and 8.
struct ChartAxisRecord {
  int32_t nSize;
  int32_t bAuto0;
  double dBound0;
  int32_t bAuto1, nPad20;
  double dBound1;
  int32_t bGiven2, nPad36;
  double dBound2;
  int32_t bGiven3, nPad52;
  double dBound3;
  int32_t bGiven45, nPad68;
  double dBound4;
  double dBound5;
  int32_t nWord88, nWord92, nWord96, nWord100, nWord104;
  int32_t bAuto6;
  double dBound6;
  int32_t bGiven78, nPad124;
  double dBound7;
  double dBound8;
  int32_t nWord144, nWord148, nWord152, nWord156, nWord160, nWord164;
};
static_assert(sizeof(ChartAxisRecord) == 168);
static_assert(offsetof(ChartAxisRecord, dBound0) == 8 && offsetof(ChartAxisRecord, dBound1) == 24);
static_assert(offsetof(ChartAxisRecord, dBound2) == 40 && offsetof(ChartAxisRecord, dBound3) == 56);
static_assert(offsetof(ChartAxisRecord, dBound4) == 72 && offsetof(ChartAxisRecord, dBound5) == 80);
static_assert(offsetof(ChartAxisRecord, nWord88) == 88 && offsetof(ChartAxisRecord, nWord96) == 96);
static_assert(offsetof(ChartAxisRecord, bAuto6) == 108 && offsetof(ChartAxisRecord, dBound6) == 112);
static_assert(offsetof(ChartAxisRecord, bGiven78) == 120 && offsetof(ChartAxisRecord, dBound7) == 128);
static_assert(offsetof(ChartAxisRecord, dBound8) == 136 && offsetof(ChartAxisRecord, nWord144) == 144);
static_assert(offsetof(ChartAxisRecord, nWord164) == 164);

// Word n at byte 4n; word 1 is the chart kind. Words 16-17 and the pairs
// from 72 hold 64-bit values; byte 112 (word 28) is a one-byte field.
struct ChartParamRecord {
  static constexpr uint32_t kWords = 86;
  int32_t word[kWords];

  double Double(uint32_t first) const noexcept {
    double x;
    std::memcpy(&x, &word[first], sizeof x);
    return x;
  }
  void SetDouble(uint32_t first, double x) noexcept { std::memcpy(&word[first], &x, sizeof x); }
  uint8_t Byte112() const noexcept { return uint8_t(word[28] & 0xFF); }
  void SetByte112(uint8_t b) noexcept { word[28] = int32_t((uint32_t(word[28]) & ~0xFFu) | b); }
};
static_assert(sizeof(ChartParamRecord) == 344);

struct ChartViewRecord {
  int32_t nSize, nPad4;
  double d8, d16, d24;
  int32_t n32;
  uint8_t b36, nPad37[3];
  float f40, f44;
  int32_t n48, n52;
  uint32_t nColour56, nColour60, nColour64;
  int32_t n68;
};
static_assert(sizeof(ChartViewRecord) == 72);
static_assert(offsetof(ChartViewRecord, d8) == 8 && offsetof(ChartViewRecord, n32) == 32);
static_assert(offsetof(ChartViewRecord, b36) == 36 && offsetof(ChartViewRecord, f40) == 40);
static_assert(offsetof(ChartViewRecord, n48) == 48 && offsetof(ChartViewRecord, nColour56) == 56);
static_assert(offsetof(ChartViewRecord, n68) == 68);

// Parameter words of the chart kind and of the first axis's direction.
inline constexpr uint32_t kParamKind = 1, kParamWord4 = 4, kParamHorizontal = 6;
// The first of the seven colour words (18-20, 22-25 carry the appearance's
// colours 1-7 in the order of kAppearanceColourWords).
inline constexpr uint32_t kParamColours = 18;
inline constexpr uint32_t kAppearanceColourWords[7] = {18, 19, 24, 25, 22, 23, 20};

// The defaults of a new field.
void InitFontRecord(ChartFontRecord& record) noexcept;
void InitAxisRecord(ChartAxisRecord& record) noexcept;
void InitParamRecord(ChartParamRecord& record) noexcept;
void InitViewRecord(ChartViewRecord& record) noexcept;
