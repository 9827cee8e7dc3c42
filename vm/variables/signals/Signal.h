#pragma once
// CSyncSignal: the event object of the language's signals (a reference-
// counted platform event that threads wait on), and CSignalInstance: the
// instance object of the language's two signal types, automatic reset and
// manual reset, which embeds one.
#include <atomic>
#include <cstdint>

#include "platform/Synchronization.h"
#include "vm/variables/signals/VmTypeInstance.h"

class CXError;

// The waitable operations shared by the synchronisation objects.
class IWaitable {
 public:
  // 0 signalled, 1 time-out, 2 any other result (no event, failure).
  virtual int nWait() noexcept = 0;                                // 0
  virtual int nWaitTimeout(uint32_t nMilliseconds) noexcept = 0;   // 1

 protected:
  ~IWaitable() = default;
};

class CSyncSignal : public IWaitable {
 public:
  // Makes the event (not signalled). A failed creation leaves no event:
  // waits then answer 2.
  explicit CSyncSignal(bool bManualReset) noexcept : CSyncSignal(bManualReset, false) {}
  CSyncSignal(bool bManualReset, bool bInitiallySet) noexcept;
  virtual ~CSyncSignal();
  CSyncSignal(const CSyncSignal&) = delete;
  CSyncSignal& operator=(const CSyncSignal&) = delete;

  void AddRef() noexcept { m_nRefs.fetch_add(1, std::memory_order_relaxed); }
  int32_t Release() noexcept;

  int nWait() noexcept override { return nWaitTimeout(platform::kWaitForever); }
  int nWaitTimeout(uint32_t nMilliseconds) noexcept override;

  platform::ObjectHandle hEvent() const noexcept { return m_hEvent; }
  bool bSet() noexcept { return m_hEvent && platform::SetEvent(m_hEvent); }
  bool bReset() noexcept { return m_hEvent && platform::ResetEvent(m_hEvent); }

 private:
  std::atomic<int32_t> m_nRefs{1};
  platform::ObjectHandle m_hEvent = platform::kNoObject;
};

// Static descriptions of the two language types (slot 8 of IObjectBase).
struct SSignalTypeInfo : SVmTypeInfo {
  bool bManualReset;
};
extern const SSignalTypeInfo kAutomaticSignalType;  // "SignalAutomatique"
extern const SSignalTypeInfo kManualSignalType;     // "SignalManuel"

constexpr uint32_t kErrSignalCopy = 1046;

class CSignalInstance final : public CVmTypeInstance {
 public:
  // A new instance with both counts 1; the event starts signalled exactly
  // when bClosed is false. Null when no memory is left.
  static CSignalInstance* pCreateAutomatic(bool bClosed) noexcept;
  static CSignalInstance* pCreateManual(bool bClosed) noexcept;
  // The signal of either type that an element designates, or null.
  static CSignalInstance* pFromElement(IElement* pElement) noexcept;

  CSyncSignal& Signal() noexcept { return m_signal; }
  // Copying a signal is refused: the other object's slot 7 is asked and
  // error 1046 set.
  bool bCopyFrom(IObjectBase* pOther, CXError* pError) noexcept;
  bool bCopyContent(IObjectBase* pOther) noexcept override { return bCopyFrom(pOther, nullptr); }

 private:
  CSignalInstance(const SSignalTypeInfo& type, bool bClosed) noexcept;
  ~CSignalInstance() override = default;

  CSyncSignal m_signal;
};
