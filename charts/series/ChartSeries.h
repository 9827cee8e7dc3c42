#pragma once
// CChartSeries: one numbered value series of a chart. Values are stored by
// point number (any int32) at the point slots, may be refilled by the
// series' data source, and keep their own extremes. The series is
// reference counted; the series list holds one reference per slot, and the
// report engine and the language hold the series through IChartSeries.
#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/series/ChartValues.h"

class CTypedValue;

namespace charts {

class CChartSeries;
class CChartSource;

// The record of a series property read or written by number.
enum SeriesProperty : int32_t {
  kPropertyColour = 0,
  kPropertyName = 1,
  kPropertyLineWidth = 2,
  kPropertyAutoRead = 3,
  kPropertyMinimum = 4,
  kPropertyMaximum = 5,
  kPropertySourceKind = 7,
  kPropertySourceText = 8,
  kPropertySecondaryAxis = 9,
};

// The interface other components and the language hold a series by.
class IChartSeries {
 public:
  virtual int32_t AddRef() noexcept = 0;                               // 0
  virtual int32_t Release() noexcept = 0;                              // 1
  virtual const char16_t* pszName() noexcept = 0;                      // 2
  virtual void SetName(const char16_t* name) noexcept = 0;             // 3
  virtual int32_t nGetLineWidth() noexcept = 0;                        // 4: 0 reads as 1
  virtual void SetLineWidth(int32_t width) noexcept = 0;               // 5
  virtual int32_t nGetColour() noexcept = 0;                           // 6
  virtual void SetColour(int32_t colour) noexcept = 0;                 // 7
  virtual int32_t nGetStyle() noexcept = 0;                            // 8
  virtual void SetStyle(int32_t style) noexcept = 0;                   // 9
  virtual CChartSeries* pObject() noexcept = 0;                        // 10: the series behind the interface
  virtual int32_t bGetSecondaryAxis() noexcept = 0;                    // 11
  virtual void SetSecondaryAxis(int32_t on) noexcept = 0;              // 12
  virtual const char16_t* pszImageName() noexcept = 0;                 // 13
  virtual void SetImageName(const char16_t* name) noexcept = 0;        // 14
  // 15: the value at a point: 0.0 for a missing slot, dNoValue kept.
  virtual double dValueAt(int32_t point) noexcept = 0;
  // 16: stores a value; false (error 60004 for the caller) when it cannot.
  virtual bool bStoreValue(int32_t point, double value) noexcept = 0;
  // 17, 18: a property by number into or from a typed value; false with the
  // error (60024) in *error when the number has no such access.
  virtual bool bGetProperty(int32_t number, CTypedValue* out, int32_t* error) noexcept = 0;
  virtual bool bSetProperty(int32_t number, const CTypedValue& value, int32_t* error) noexcept = 0;

 protected:
  ~IChartSeries() = default;
};

class CChartSeries final : public IChartSeries {
 public:
  // A new series with one reference; null when memory runs out.
  static CChartSeries* pCreate(int32_t colour, int32_t lineWidth) noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  const char16_t* pszName() noexcept override { return sName.c_str(); }
  void SetName(const char16_t* name) noexcept override;
  int32_t nGetLineWidth() noexcept override { return nLineWidth ? nLineWidth : 1; }
  void SetLineWidth(int32_t width) noexcept override { nLineWidth = width; }
  int32_t nGetColour() noexcept override { return nColour; }
  void SetColour(int32_t colour) noexcept override { nColour = colour; }
  int32_t nGetStyle() noexcept override { return nStyle; }
  void SetStyle(int32_t style) noexcept override { nStyle = style; }
  CChartSeries* pObject() noexcept override { return this; }
  int32_t bGetSecondaryAxis() noexcept override { return bSecondaryAxis; }
  void SetSecondaryAxis(int32_t on) noexcept override { bSecondaryAxis = on ? 1 : 0; }
  const char16_t* pszImageName() noexcept override { return sImageName.c_str(); }
  void SetImageName(const char16_t* name) noexcept override;
  double dValueAt(int32_t point) noexcept override;
  bool bStoreValue(int32_t point, double value) noexcept override { return bSetValue(point, value); }
  bool bGetProperty(int32_t number, CTypedValue* out, int32_t* error) noexcept override;
  bool bSetProperty(int32_t number, const CTypedValue& value, int32_t* error) noexcept override;

  // Stores a value at a point; false when the array cannot grow (the
  // earlier values stay).
  bool bSetValue(int32_t point, double value) noexcept;
  // The value of a point; false for a missing slot or one without a value.
  bool bGetValue(int32_t point, double* out) const noexcept;
  bool bGetPreviousValue(int32_t point, double* out) const noexcept;
  bool HasValue(int32_t point) const noexcept;
  // At the last point + 1, or at point 1 when the series is empty.
  bool AppendValue(double value) noexcept;
  // A value of the language: a number, else no value.
  bool AppendTypedValue(const CTypedValue* value) noexcept;
  // A text read as a number: text left after the number, or no text, gives
  // no value.
  bool AppendText(const char16_t* text, size_t length) noexcept;
  // One element of a source: the value given, with its type code.
  bool AppendFromSource(const CTypedValue* value) noexcept { return AppendTypedValue(value); }
  void Reserve(uint32_t count) noexcept;
  // Forgets the extremes; with bValues the values too.
  void ResetStats(bool bValues) noexcept;
  void RecomputeStats() noexcept;
  // Copies the values into PreviousValues.
  void Snapshot() noexcept;
  int32_t GetIndex() const noexcept { return nIndex; }
  // A copy with the values, name, colour, width, style, axis, image and a
  // clone of the source; null when memory runs out.
  CChartSeries* pDuplicate() const noexcept;

  // The source (never null after the list made the series).
  CChartSource* pSource() const noexcept { return m_source; }
  // Replaces the source; the old one is destroyed.
  void SetSourceObject(CChartSource* source) noexcept;

  int32_t nFirstPoint = INT32_MAX;
  int32_t nLastPoint = INT32_MIN;
  std::u16string sName;
  int32_t nColour = kPaletteColour;
  int32_t nLineWidth = 0;
  std::vector<double> Values;
  std::vector<double> PreviousValues;
  double dMin = DBL_MAX;
  double dMax = -DBL_MAX;
  int32_t bIntegral = 1;
  int32_t nStyle = -1;
  int32_t bSecondaryAxis = 0;
  std::u16string sImageName;
  int32_t anImageSettings[17] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  int32_t bValuesSet = 0;
  int32_t nIndex = 0;
  int32_t bDrawn = 0;

 private:
  CChartSeries() noexcept = default;
  ~CChartSeries();
  void TakeIntoStats(int32_t point, double value) noexcept;

  std::atomic<int32_t> m_references{1};
  CChartSource* m_source = nullptr;
};

}  // namespace charts
