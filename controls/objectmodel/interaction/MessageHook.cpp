/*
 * Puts an attached target between a field and its window messages. HookMessage offers each message
 * to the target first, then tells it of mouse messages, and only then sorts by message kind; 1
 * means taken, 0 leaves the message to the field. The hook owns one reference to the target,
 * handed over by whoever attaches it, and the field owns one to the hook.
 */
#include "controls/objectmodel/interaction/MessageHook.h"

#include <new>

#include "controls/objectmodel/fields/Field.h"
#include "platform/ui/Messages.h"

namespace ui = platform::ui;

namespace {

constexpr uint32_t kChartKind = 33;
constexpr uint32_t kLastMouseMessage = 0x020A;

bool bIsMouseMessage(uint32_t message) { return message >= ui::WM_MOUSEMOVE && message <= kLastMouseMessage; }

}  // namespace

CMessageHook::~CMessageHook() {
  if (target_) target_->Release();
}

void CMessageHook::Release() noexcept {
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void CMessageHook::Replace(IMessageHookTarget* target) noexcept {
  // The target already held is kept as it is; releasing it here could end the very object that
  // stays in use.
  if (target == target_) return;
  if (target_) target_->Release();
  target_ = target;
}

int32_t CMessageHook::HookMessage(uint32_t message, uint32_t wParam, int32_t lParam, uintptr_t,
                                  int32_t* result) noexcept {
  const bool chart = field_ && field_->nGetControlType() == kChartKind;
  if (target_) {
    if (target_->bSeesMessage(message, wParam, lParam)) {
      *result = 1;
      return 1;
    }
    if (bIsMouseMessage(message) && !chart) target_->MouseNotification(value_, message, wParam, lParam);
  }
  switch (message) {
    case ui::WM_DESTROY:
      // DetachMessageHook drops the field's reference, which may be the last one, so this extra
      // reference keeps the hook alive until the case is done.
      AddReference();
      if (target_) target_->Shutdown();
      if (field_) field_->DetachMessageHook();
      Release();
      return 0;
    case ui::WM_NOTIFY:
    case kMessageHookNotification:
      if (target_) target_->Notification(message, wParam, lParam);
      return 1;
    case ui::WM_COMMAND:
      *result = target_ ? target_->nCommand(wParam, lParam) : 0;
      return 1;
    case ui::WM_MOUSEMOVE:
      if (!field_ || field_->bHoverHit(lParam)) return 0;
      if (target_) target_->MoveNotification(wParam, lParam);
      return 1;
    default:
      return 0;
  }
}

void CField::AttachMessageHook(IMessageHookTarget* target, uintptr_t value) noexcept {
  if (pMessageHook) {
    pMessageHook->Replace(target);
    return;
  }
  pMessageHook = new (std::nothrow) CMessageHook(target, this, value);
  // Without a hook to own it, the reference handed over by the caller is given back here.
  if (!pMessageHook && target) target->Release();
}

void CField::DetachMessageHook() noexcept {
  CMessageHook* hook = pMessageHook;
  pMessageHook = nullptr;
  if (hook) hook->Release();
}
