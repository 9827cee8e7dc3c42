#pragma once
// CChartFieldProxy: the chart field's external interface. It keeps no state
// of its own: every operation reads or writes the owning field, pulling
// the part it needs from an attached chart first and pushing it back after
// a change; without a chart the field's own copies are used.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/standard/chart/ChartComponent.h"

class CChartField;

class CChartFieldProxy {
 public:
  // The external form of a bound that is automatic or not given.
  static constexpr double kNoBound = -2000000000.0;
  static constexpr uint32_t kBounds = 9;

  explicit CChartFieldProxy(CChartField& field) noexcept : field_(field) {}
  CChartField& Field() const noexcept { return field_; }

  // Texts 0-9 (texts 7 and 8 also set flags 0 and 1 by being non-empty).
  void SetText(uint32_t index, const char16_t* text) noexcept;
  std::u16string GetText(uint32_t index) noexcept;
  // Bounds 0-8 of the axis record.
  void SetBound(uint32_t index, double value) noexcept;
  double GetBound(uint32_t index) noexcept;
  // 32-bit words of the axis record by byte offset.
  void SetAxisWord(uint32_t offset, int32_t value) noexcept;
  int32_t GetAxisWord(uint32_t offset) noexcept;
  void SetChartKind(int32_t kind) noexcept;
  int32_t GetChartKind() const noexcept;
  void SetWord4(int32_t value) noexcept;
  int32_t GetWord4() const noexcept;
  // Parameter words; 64-bit values in two words from `first`.
  void SetParamWord(uint32_t index, int32_t value) noexcept;
  int32_t GetParamWord(uint32_t index) noexcept;
  void SetParam64(uint32_t first, uint64_t value) noexcept;
  uint64_t GetParam64(uint32_t first) noexcept;
  void SetParamByte112(int32_t value) noexcept;
  int32_t GetParamByte112() noexcept;
  // View record: doubles at 8, 16 and 24, words from 32.
  void SetViewDouble(uint32_t offset, double value) noexcept;
  double GetViewDouble(uint32_t offset) noexcept;
  void SetViewWord(uint32_t offset, int32_t value) noexcept;
  int32_t GetViewWord(uint32_t offset) noexcept;
  // The live series as lines of text ("\r\n" after each).
  void SetSeriesText(const char16_t* text) noexcept;
  std::u16string GetSeriesText() noexcept;
  void PushFontsAndColours() noexcept;
  void PullFontsAndParameters() noexcept;
  bool bImportState(const uint8_t* block, uint32_t length) noexcept;
  std::vector<uint8_t> ExportState() noexcept;
  void SetFlag(uint32_t index, int32_t value) noexcept;
  int32_t GetFlag(uint32_t index) noexcept;
  void MarkDescriptionLoaded() noexcept;
  void SetColourWord(uint32_t index, int32_t value) noexcept;
  int32_t GetColourWord(uint32_t index) noexcept;
  // Parameter words 32-39: the stored word when word 31 is set, else a
  // side of rectangle B (32-35) or A (36-39) that the chart computes: top,
  // left, bottom, right (0 without a chart).
  int32_t GetRectangleWord(uint32_t index) noexcept;
  // The chart writes the rectangle into the buffer (left, top, right,
  // bottom); nothing without a chart or a buffer.
  void GetRectangle(ChartRectangle which, int32_t* ltrb) noexcept;

 private:
  void PullAxes() noexcept;
  void PushAxes() noexcept;
  void PullParams() noexcept;
  void PushParams() noexcept;
  void PullView() noexcept;
  void PushView() noexcept;
  CChartField& field_;
};
