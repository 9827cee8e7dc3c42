#pragma once
// The class factory a foreign host asks the control library for: a counted
// object whose instance creation answers that no interface is offered, since
// the library makes its objects by control kind inside itself.
#include <atomic>
#include <cstdint>

// Operations in their fixed order.
class IClassFactory {
 public:
  virtual int32_t QueryInterface(const void* interfaceId, void** out) noexcept = 0;
  virtual uint32_t AddRef() noexcept = 0;
  virtual uint32_t Release() noexcept = 0;
  virtual int32_t CreateInstance(void* outer, const void* interfaceId, void** out) noexcept = 0;
  virtual int32_t LockServer(int32_t lock) noexcept = 0;

 protected:
  ~IClassFactory() = default;
};

inline constexpr int32_t kNoInterface = int32_t(0x80004002);

class CClassFactory final : public IClassFactory {
 public:
  int32_t QueryInterface(const void* interfaceId, void** out) noexcept override;
  uint32_t AddRef() noexcept override;
  uint32_t Release() noexcept override;
  int32_t CreateInstance(void* outer, const void* interfaceId, void** out) noexcept override;
  int32_t LockServer(int32_t lock) noexcept override;

 private:
  ~CClassFactory() = default;
  std::atomic<uint32_t> references_{0};
};

// A new factory with one reference; null without memory.
IClassFactory* pNewClassFactory() noexcept;
