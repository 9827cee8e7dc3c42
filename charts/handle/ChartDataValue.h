#pragma once
// CChartDataValue: a value of the language's chart data type, which
// designates one data point of a chart: the chart handle it belongs to
// (held with a reference, or none), a series number, a point number and a
// node path. Values are counted; freed values go back to a small pool that
// every thread shares, guarded by a spin lock.
#include <atomic>
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"

namespace charts {

class CChartHandle;

class CChartDataValue final : public IValueInterface {
 public:
  // A value from the pool with one reference: unbound (series and point
  // -1, no path), or bound to a handle (series 1, point -1, the path);
  // null when memory runs out.
  static CChartDataValue* pCreate() noexcept;
  static CChartDataValue* pCreateFor(CChartHandle* handle, const char16_t* path) noexcept;

  int32_t AddRef() noexcept override;
  int32_t Release() noexcept override;
  int32_t nReferences() const noexcept { return m_references.load(); }

  // The language type's assignment: the owner (the new one referenced
  // before the old one is released), series, point and path.
  void Assign(const CChartDataValue& source) noexcept;
  // Back to an unbound value.
  void Reset() noexcept;

  // The value member: the value of the series at the point, or the node
  // value of the path; 0.0 otherwise. Writing stores it the same way
  // (60004 pending on the chart when it cannot be stored).
  double dValue() noexcept;
  bool bSetValue(double value, int32_t* error) noexcept;
  // The colour member: the point's category-label colour, or the path's
  // node colour; 0xFBADC0DE when none, 0 when unbound.
  int32_t nColour() noexcept;
  bool bSetColour(int32_t colour, int32_t* error) noexcept;

  CChartHandle* pOwner = nullptr;
  int32_t nSeries = -1;
  int32_t nPoint = -1;
  std::u16string sPath;

  // The pool: objects kept for reuse (at most kPoolSize).
  static constexpr int32_t kPoolSize = 10;
  static int32_t nPooled() noexcept;
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* memory) noexcept;

 private:
  CChartDataValue() noexcept = default;
  ~CChartDataValue();
  std::atomic<int32_t> m_references{1};
};

}  // namespace charts
