#pragma once
// The chart manager other components get through the gate "GrfGate": it
// creates charts under unique names and hands their handles out, finds
// charts by name, releases them, and makes the series the report engine
// fills. It lives while it is referenced; once its component is gone it
// stays valid but makes and finds nothing. And the gate itself.
#include <atomic>
#include <cstdint>

class CXError;
class IExecContext;

namespace charts {

class CChartComponent;
class IChart;
class IChartSeries;
class CChartLabelSeries;

class IChartManager {
 public:
  virtual int32_t nKind() noexcept = 0;                                            // 0: 3
  virtual int32_t nVersion() noexcept = 0;                                         // 1: 1
  virtual int32_t nComponent() noexcept = 0;                                       // 2: 6
  virtual IChartManager* pIdentity3() noexcept = 0;                                // 3-5
  virtual IChartManager* pIdentity4() noexcept = 0;
  virtual IChartManager* pIdentity5() noexcept = 0;
  virtual int32_t AddRef() noexcept = 0;                                           // 6
  virtual int32_t Release() noexcept = 0;                                          // 7
  virtual int32_t bHasOwner() noexcept = 0;                                        // 8
  // 9: a chart under a unique name, its handle registered with one
  // reference; null without an owner.
  virtual IChart* CreateChart(const char16_t* name, int32_t type) noexcept = 0;
  virtual int32_t ReleaseChart(IChart* chart, int32_t flag) noexcept = 0;          // 10
  virtual IChart* FindChart(const char16_t* name) noexcept = 0;                    // 11
  virtual IChartSeries* NewValueSeries() noexcept = 0;                             // 12
  // 13, 16: series rebuilt from a stored description (its own issue).
  virtual IChartSeries* ReadValueSeries(const uint8_t* bytes, uint32_t length, void* source,
                                        void* context) noexcept = 0;
  virtual uintptr_t Zero14() noexcept = 0;                                         // 14
  virtual CChartLabelSeries* NewLabelSeries() noexcept = 0;                        // 15
  virtual CChartLabelSeries* ReadLabelSeries(const uint8_t* bytes, uint32_t length, void* source,
                                             void* context) noexcept = 0;

 protected:
  ~IChartManager() = default;
};

class CChartManager final : public IChartManager {
 public:
  // One reference, held by the component.
  static CChartManager* pCreate(CChartComponent* owner) noexcept;
  void DetachOwner() noexcept { m_owner.store(nullptr); }

  int32_t nKind() noexcept override { return 3; }
  int32_t nVersion() noexcept override { return 1; }
  int32_t nComponent() noexcept override { return 6; }
  IChartManager* pIdentity3() noexcept override { return this; }
  IChartManager* pIdentity4() noexcept override { return this; }
  IChartManager* pIdentity5() noexcept override { return this; }
  int32_t AddRef() noexcept override { return ++m_references; }
  int32_t Release() noexcept override;
  int32_t bHasOwner() noexcept override { return m_owner.load() != nullptr; }
  IChart* CreateChart(const char16_t* name, int32_t type) noexcept override;
  int32_t ReleaseChart(IChart* chart, int32_t flag) noexcept override;
  IChart* FindChart(const char16_t* name) noexcept override;
  IChartSeries* NewValueSeries() noexcept override;
  IChartSeries* ReadValueSeries(const uint8_t* bytes, uint32_t length, void* source, void* context) noexcept override;
  uintptr_t Zero14() noexcept override { return 0; }
  CChartLabelSeries* NewLabelSeries() noexcept override;
  CChartLabelSeries* ReadLabelSeries(const uint8_t* bytes, uint32_t length, void* source,
                                     void* context) noexcept override;

 private:
  CChartManager() noexcept = default;
  ~CChartManager() = default;
  std::atomic<int32_t> m_references{1};
  std::atomic<CChartComponent*> m_owner{nullptr};
};

// The gate "GrfGate" (class 42): it holds only its table.
class CChartGate {
 public:
  virtual int32_t nKind() noexcept { return 1; }                                   // 0
  virtual int32_t nVersion() noexcept { return 1; }                                // 1
  virtual int32_t nComponent() noexcept { return 6; }                              // 2
  virtual CChartGate* pIdentity3() noexcept { return this; }                       // 3-5
  virtual CChartGate* pIdentity4() noexcept { return this; }
  virtual CChartGate* pIdentity5() noexcept { return this; }
  virtual void Release() noexcept;                                                 // 6
  // 7: the manager of a library object with a reference added; null for null.
  virtual IChartManager* pManagerOf(void* library) noexcept;
  // 8: the manager of the chart component's library object that the
  // execution context gives; with the flag the library object keeps the
  // context.
  virtual IChartManager* pManagerThrough(IExecContext* context, CXError* error, int32_t flag) noexcept;
  virtual IChartManager* pNoManager9() noexcept { return pNoManager(0); }          // 9
  virtual IChartManager* pNoManager(uintptr_t) noexcept { return nullptr; }        // 10
  virtual ~CChartGate() = default;
};

inline constexpr uint32_t kClassChartComponent = 60;
inline constexpr uint32_t kClassChartGate = 42;

}  // namespace charts
