#pragma once
// The message hook an outside object attaches to an image field: the
// object's interface sees the field's window messages before the field
// does and is told of its mouse moves, notifications and commands. The
// hook object holds the interface, the field and one value of the field;
// it is reference-counted and releases the interface with its last
// reference.
#include <atomic>
#include <cstdint>

class CField;

// The interface an outside object attaches.
class IMessageHookTarget {
 public:
  // True when the message is handled; the field then does nothing more.
  virtual bool bSeesMessage(uint32_t message, uint32_t wParam, int32_t lParam) noexcept = 0;
  virtual void MouseNotification(uintptr_t value, uint32_t message, uint32_t wParam, int32_t lParam) noexcept = 0;
  virtual void Notification(uint32_t message, uint32_t wParam, int32_t lParam) noexcept = 0;
  virtual int32_t nCommand(uint32_t wParam, int32_t lParam) noexcept = 0;
  virtual void MoveNotification(uint32_t wParam, int32_t lParam) noexcept = 0;
  virtual void Shutdown() noexcept = 0;
  virtual void Release() noexcept = 0;

 protected:
  ~IMessageHookTarget() = default;
};

class CMessageHook {
 public:
  static constexpr uint32_t kMessageHookNotification = 1863;

  CMessageHook(IMessageHookTarget* target, CField* field, uintptr_t value) noexcept
      : target_(target), field_(field), value_(value) {}
  CMessageHook(const CMessageHook&) = delete;
  CMessageHook& operator=(const CMessageHook&) = delete;
  void AddReference() noexcept { references_.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;
  // Another interface takes the place of the one held (which is released).
  void Replace(IMessageHookTarget* target) noexcept;
  // 1 when the message was taken (the answer in `result`), else 0.
  int32_t HookMessage(uint32_t message, uint32_t wParam, int32_t lParam, uintptr_t extra, int32_t* result) noexcept;

 private:
  ~CMessageHook();
  std::atomic<int32_t> references_{1};
  IMessageHookTarget* target_;
  CField* field_;
  uintptr_t value_;
};
