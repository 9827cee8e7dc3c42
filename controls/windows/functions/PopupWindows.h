#pragma once
// Popup windows: a window opened for a field of the current window (its
// current field, or the field named by the call), run modally; the call's
// result is the popup's return value.
class CComponentBase;
class CField;
class CWindow;

// The current window and the popup's field in it: the named one (null when
// the window has no field of that name), else the window's current field,
// else the window itself. Null without a current window.
CWindow* pFindPopupOwner(const char16_t* fieldName, CField** field) noexcept;

// Element 237: (open text).
void vOpenPopup(void* call, CComponentBase* library, void** arguments);
// Element 238: (open text, position flags) or (open text, position flags,
// field name); with flag 8 the field name is required (10051 without it,
// 10009 when it is empty).
void vOpenPopupAt(void* call, CComponentBase* library, void** arguments);
