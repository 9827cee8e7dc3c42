/*
 * Runs property access and child window creation on the thread that owns the window. A call
 * already on that thread goes straight to the field; any other call puts its arguments in a
 * request on its own stack, registers the address and sends it in a message. The nServe functions
 * on the receiving side turn the word back into a request only while it is registered. Failure and
 * refusal both come back as 0, which the sender reads as false.
 */
#include "controls/objectmodel/windows/PrivateMessages.h"

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

// Registers a request for the time of its send.
class ScopedRequest {
 public:
  explicit ScopedRequest(const void* request) : request_(request) { LivePrivateRequests().Add(request); }
  // Runs on leaving the sender's scope, so the address stops being accepted as soon as the send is
  // over.
  ~ScopedRequest() { LivePrivateRequests().Remove(request_); }
  ScopedRequest(const ScopedRequest&) = delete;
  ScopedRequest& operator=(const ScopedRequest&) = delete;

 private:
  const void* request_;
};

int32_t AsWord(const void* pointer) { return int32_t(reinterpret_cast<uintptr_t>(pointer)); }

template <class Request>
Request* pLiveRequest(int32_t word) {
  // Going through uint32_t avoids sign extension: address 0x80001000 travels as a negative word
  // and comes back as 0x80001000, not with its upper half filled with ones.
  const uintptr_t address = uintptr_t(uint32_t(word));
  return LivePrivateRequests().bContains(address) ? reinterpret_cast<Request*>(address) : nullptr;
}

// The request of a child window: the child, whether it is shown, and the
// window it goes under (0: the parent's own).
struct ChildWindowRequest {
  CField* child;
  bool shown;
  ui::Hwnd under;
};

}  // namespace

bool bWriteFieldProperty(CField* field, uint32_t id, CTypedValue* value, CXError* error) noexcept {
  if (!field) return false;
  if (!field->bWindowOfOtherThread()) return bSetProperty(field, id, value, error);
  // The request can live on the stack because SendMessage returns only after the message has been
  // dealt with. It is declared before its registration, so it is unregistered before it goes away.
  PropertyRequest request{value, error};
  ScopedRequest live(&request);
  return ui::SendMessage(field->hWnd(), kMsgWriteProperty, id, AsWord(&request)) != 0;
}

bool bReadFieldProperty(CField* field, uint32_t id, CTypedValue* out, CXError* error) noexcept {
  if (!field) return false;
  if (!field->bWindowOfOtherThread()) return bGetProperty(field, id, out, error);
  PropertyRequest request{out, error};
  ScopedRequest live(&request);
  return ui::SendMessage(field->hWnd(), kMsgReadProperty, id, AsWord(&request)) != 0;
}

bool bCreateChildFieldWindow(CField* parent, CField* child, bool shown, ui::Hwnd under) noexcept {
  if (!parent || !child || !parent->hWnd()) return false;
  if (!parent->bWindowOfOtherThread())
    return child->bCreateFieldWindow(under ? under : parent->hWnd(), shown, nullptr, nullptr);
  // A zero `under` is sent as it is and replaced by the parent's window on the serving thread.
  ChildWindowRequest request{child, shown, under};
  ScopedRequest live(&request);
  // The address travels in wParam here, unlike the property messages, whose wParam carries the id.
  // The serving side takes `shown` from the request and ignores lParam.
  return ui::SendMessage(parent->hWnd(), kMsgCreateChildWindow, uint32_t(AsWord(&request)), shown) != 0;
}

int32_t nServeWriteProperty(CField* field, uint32_t id, int32_t word) noexcept {
  PropertyRequest* request = pLiveRequest<PropertyRequest>(word);
  // The third argument chooses the direction: true writes the property, false in
  // nServeReadProperty reads it.
  return request ? field->nGetPropertyThroughTable(id, request->value, true, request->error) : 0;
}

int32_t nServeReadProperty(CField* field, uint32_t id, int32_t word) noexcept {
  PropertyRequest* request = pLiveRequest<PropertyRequest>(word);
  return request ? field->nGetPropertyThroughTable(id, request->value, false, request->error) : 0;
}

int32_t nServeCreateChildWindow(CField* parent, uint32_t word, int32_t) noexcept {
  ChildWindowRequest* request = pLiveRequest<ChildWindowRequest>(int32_t(word));
  // The parent's window is tested again because it may have gone between the sender's test and
  // this call.
  if (!request || !parent->hWnd()) return 0;
  const ui::Hwnd under = request->under ? request->under : parent->hWnd();
  return request->child->bCreateFieldWindow(under, request->shown, nullptr, nullptr) ? 1 : 0;
}
