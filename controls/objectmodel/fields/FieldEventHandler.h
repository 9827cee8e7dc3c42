#pragma once
// The base of the fields' event handlers: the object a field's window
// procedure asks before the field's own message map. A handler keeps a
// table of the messages it takes; the base finds a message's routine in it
// and runs the handler's operation for the field that owns the window,
// holding a reference on the field for the time of the call.
#include <cstdint>
#include <span>
#include <utility>

#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "controls/objectmodel/windows/WindowObject.h"

template <class Owner, class Handler>
class CFieldEventHandler {
 public:
  using Entry = std::pair<uint32_t, WindowHandler>;

  // The routine of the message in the table; null when the table has none.
  static WindowHandler pFindHandler(std::span<const Entry> table, uint32_t message) noexcept {
    for (const auto& [number, handler] : table)
      if (number == message) return handler;
    return nullptr;
  }

  // Runs the operation of the handler of the window's owner; 0 when the
  // window belongs to no such owner or it has no handler.
  template <int32_t (Handler::*kOperation)(uint32_t, int32_t)>
  static int32_t Route(CWindowObject* object, uint32_t wParam, int32_t lParam) noexcept {
    auto* owner = dynamic_cast<Owner*>(object->pOwningField());
    Handler* handler = owner ? owner->pEventHandler() : nullptr;
    if (!handler) return 0;
    owner->nAddReference();
    const int32_t result = (handler->*kOperation)(wParam, lParam);
    owner->nReleaseReference();
    return result;
  }

 protected:
  CFieldEventHandler() = default;
  ~CFieldEventHandler() = default;
};
