/*
 * Implements the counted chart data value and its pool. Reads and writes go from the value through
 * its handle to the chart, so a value whose handle has lost its chart behaves like an unbound one.
 * A point number of 1 or more selects the series data or the label colour; otherwise the path
 * selects a node. Release on the last reference runs the destructor, which lets go of the handle,
 * and then operator delete, which pools or frees the memory.
 */
#include "charts/handle/ChartDataValue.h"

#include <cstdlib>
#include <new>

#include "charts/chart/Chart.h"
#include "charts/handle/ChartHandle.h"
#include "platform/Threads.h"

namespace charts {

namespace {

// The pool of freed objects: a list linked through their first word.
struct Pool {
  // 0 is free, 1 is held; head and count are read and changed only under it.
  std::atomic<int32_t> lock{0};
  void* head = nullptr;
  int32_t count = 0;
};
Pool gPool;

class PoolLock {
 public:
  PoolLock() noexcept {
    while (gPool.lock.exchange(1, std::memory_order_acquire) != 0) platform::Sleep(1);
  }
  ~PoolLock() { gPool.lock.store(0, std::memory_order_release); }
};

CChart* pChartOf(CChartHandle* handle) noexcept { return handle ? handle->pGetChart() : nullptr; }

}  // namespace

void* CChartDataValue::operator new(size_t size, const std::nothrow_t&) noexcept {
  {
    PoolLock lock;
    // Blocks in the pool all have the size of this final class, so a request of another size goes
    // to malloc.
    if (gPool.count >= 1 && size == sizeof(CChartDataValue)) {
      void* taken = gPool.head;
      gPool.head = *static_cast<void**>(taken);
      --gPool.count;
      return taken;
    }
  }
  return std::malloc(size);
}

void CChartDataValue::operator delete(void* memory) noexcept {
  if (!memory) return;
  {
    PoolLock lock;
    // With 10 blocks pooled, the next one freed goes back to the heap.
    if (gPool.count < kPoolSize) {
      *static_cast<void**>(memory) = gPool.head;
      gPool.head = memory;
      ++gPool.count;
      return;
    }
  }
  std::free(memory);
}

int32_t CChartDataValue::nPooled() noexcept {
  PoolLock lock;
  return gPool.count;
}

CChartDataValue* CChartDataValue::pCreate() noexcept { return new (std::nothrow) CChartDataValue; }

CChartDataValue* CChartDataValue::pCreateFor(CChartHandle* handle, const char16_t* path) noexcept {
  CChartDataValue* value = pCreate();
  if (!value) return nullptr;
  try {
    value->sPath = path ? path : u"";
  } catch (...) {
    // The value is not bound yet, so this destroys it without touching the handle's count.
    value->Release();
    return nullptr;
  }
  if (handle) handle->AddRef();
  value->pOwner = handle;
  value->nSeries = 1;
  value->nPoint = -1;
  return value;
}

CChartDataValue::~CChartDataValue() {
  if (pOwner) pOwner->Release();
}

int32_t CChartDataValue::AddRef() noexcept { return ++m_references; }

int32_t CChartDataValue::Release() noexcept {
  const int32_t left = --m_references;
  if (left == 0) delete this;
  return left;
}

void CChartDataValue::Assign(const CChartDataValue& source) noexcept {
  // Referencing first matters when both values share an owner: a count of 1 goes to 2 and back,
  // not to 0.
  if (source.pOwner) source.pOwner->AddRef();
  if (pOwner) pOwner->Release();
  pOwner = source.pOwner;
  nSeries = source.nSeries;
  nPoint = source.nPoint;
  if (&source == this) return;
  try {
    sPath = source.sPath;
  } catch (...) {
    // Without memory for the copy the value keeps its new owner and numbers but has no path.
    sPath.clear();
  }
}

void CChartDataValue::Reset() noexcept {
  if (pOwner) pOwner->Release();
  pOwner = nullptr;
  nSeries = nPoint = -1;
  sPath.clear();
}

double CChartDataValue::dValue() noexcept {
  CChart* chart = pChartOf(pOwner);
  if (!chart) return 0.0;
  // A value fresh from pCreateFor has series 1 and point -1, so it takes the path branch below.
  if (nSeries >= 1 && nPoint >= 1) {
    double value = 0;
    return chart->bGetValue(nSeries, nPoint, &value) ? value : 0.0;
  }
  if (!sPath.empty()) return chart->GetNodeValue(sPath.c_str(), nSeries);
  return 0.0;
}

bool CChartDataValue::bSetValue(double value, int32_t* error) noexcept {
  CChart* chart = pChartOf(pOwner);
  // Writing to a value without a chart stores nothing and still counts as success.
  if (!chart) return true;
  if (nSeries >= 1 && nPoint >= 1) {
    if (chart->Series.SetValue(nSeries, nPoint, value)) return true;
    *error = kErrNoSeries;
    return false;
  }
  if (!sPath.empty()) chart->SetNodeValue(sPath.c_str(), nSeries, value);
  return true;
}

int32_t CChartDataValue::nColour() noexcept {
  CChart* chart = pChartOf(pOwner);
  if (!chart) return 0;
  int32_t colour = int32_t(kNotGiven);
  if (nPoint >= 1 && chart->Series.pLabels) colour = chart->Series.pLabels->GetLabelColour(nPoint);
  // A point without a label colour falls back to the path's node; bSetColour has no such fallback.
  if (colour == int32_t(kNotGiven) && !sPath.empty()) colour = chart->GetNodeColour(sPath.c_str(), nSeries);
  return colour;
}

bool CChartDataValue::bSetColour(int32_t colour, int32_t* error) noexcept {
  CChart* chart = pChartOf(pOwner);
  if (!chart) return true;
  if (nPoint >= 1) {
    if (chart->Series.pLabels && chart->Series.pLabels->SetLabelColour(nPoint, colour)) return true;
    *error = kErrNoSeries;
    return false;
  }
  if (!sPath.empty()) chart->SetNodeColour(sPath.c_str(), nSeries, colour);
  return true;
}

}  // namespace charts
