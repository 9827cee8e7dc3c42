#pragma once
// The control library's private window messages, and the roads through
// which a thread other than a window's own reads or writes a property of its
// field or makes a child field's window: the request is sent to the window
// and served on its thread. Messages that carry a pointer act only on a
// request the library registered for the time of the send; the same number
// sent by anyone else (language code included) is refused with 0.
#include <cstdint>

#include "platform/ui/Types.h"

class CField;
class CTypedValue;
class CXError;

enum PrivateMessage : uint32_t {
  kMsgRelayDrawItem = 1739,
  kMsgRelayMeasureItem = 1740,
  kMsgRelayMenuCommand = 1741,
  kMsgLoopQuery = 1871,
  kMsgLayoutChange = 1880,
  kMsgDrawCaption = 1884,
  kMsgWriteProperty = 1902,
  kMsgCreateChildWindow = 1907,
  kMsgReadProperty = 1911,
  kMsgObjectOfWindow = 2035,
  kMsgObjectOfWindow2 = 2037,
};

// The answer of a message loop's query that asks to drop the message.
inline constexpr int32_t kDropMessage = 1413055043;

// What a property request carries.
struct PropertyRequest {
  CTypedValue* value;
  CXError* error;
};

// Writes / reads property `id` of the field, on its window's thread.
bool bWriteFieldProperty(CField* field, uint32_t id, CTypedValue* value, CXError* error) noexcept;
bool bReadFieldProperty(CField* field, uint32_t id, CTypedValue* out, CXError* error) noexcept;
// Makes the child field's window inside the parent field's window (or
// inside `under`, a window of the parent's such as a page), on the parent
// window's thread.
bool bCreateChildFieldWindow(CField* parent, CField* child, bool shown, platform::ui::Hwnd under = 0) noexcept;

// The handlers (window-handler form) of the requests.
int32_t nServeWriteProperty(CField* field, uint32_t id, int32_t request) noexcept;
int32_t nServeReadProperty(CField* field, uint32_t id, int32_t request) noexcept;
int32_t nServeCreateChildWindow(CField* parent, uint32_t child, int32_t shown) noexcept;
