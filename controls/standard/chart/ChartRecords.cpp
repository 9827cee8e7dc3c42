#include "controls/standard/chart/ChartRecords.h"

void InitFontRecord(ChartFontRecord& record) noexcept {
  std::memset(&record, 0, sizeof record);
  record.nSize = sizeof record;
}

void InitAxisRecord(ChartAxisRecord& record) noexcept {
  std::memset(&record, 0, sizeof record);
  record.nSize = sizeof record;
  record.bAuto0 = record.bAuto1 = record.bAuto6 = 1;
  record.nWord92 = record.nWord96 = 1;
  record.nWord156 = record.nWord160 = 1;
}

void InitParamRecord(ChartParamRecord& record) noexcept {
  struct Default {
    uint32_t word;
    int32_t value;
  };
  static constexpr Default kDefaults[] = {
      {0, 344},  {1, 2},   {2, 3},    {5, 1},   {6, 1},   {7, 1},   {8, 1},    {9, 1},
      {10, 1},   {12, 10}, {13, 2},   {14, 1},  {19, 0xFFF0F0},    {20, 0xC8C8C8},
      {21, 0xFFFFFF},      {22, 0xC0C0C0},      {23, int32_t(0xFF000000)}, {25, 0xFFFFFF},
      {26, 1},   {27, 1},  {46, -1},  {47, 1},  {49, 1},  {50, 1},  {55, 1},   {56, -1},
      {57, 1},   {58, 1},  {59, 1},   {60, 100}, {62, 1}, {63, 1},  {64, 10},  {65, 10},
      {67, 1},   {70, 0xC0C0C0},      {78, 1},  {80, -3}, {81, 0xBD814F},      {82, -3},
      {83, 0x59BB9B},      {84, 255},
  };
  std::memset(&record, 0, sizeof record);
  for (const Default& d : kDefaults) record.word[d.word] = d.value;
  record.SetByte112(255);
  record.SetDouble(72, 335.0);
  record.SetDouble(74, 0.0);
  record.SetDouble(76, 40.0);
}

void InitViewRecord(ChartViewRecord& record) noexcept {
  std::memset(&record, 0, sizeof record);
  record.nSize = sizeof record;
  record.d16 = -0.349;
  record.d24 = 1.89;
  record.n32 = 1;
  record.b36 = 70;
  record.f40 = 1.28f;
  record.f44 = 0.8f;
  record.n48 = 15;
  record.nColour56 = record.nColour60 = record.nColour64 = 0xD0D0D0;
}
