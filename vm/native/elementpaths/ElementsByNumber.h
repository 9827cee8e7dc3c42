#pragma once
// Elements of the project reached by their number (or by name) for the
// compiled code: the window made current for the next access, a member of
// an element, an element read or assigned whole, its name or its object
// pushed, and the field of the current window. Elements come from the
// element services the window library installs (identity number 0 stands
// for the project's main element). The routines set the context's error
// and answer false (null) when they fail.
#include <cstdint>

class CExecContext;
class CTypedValue;
class IVariable;

// Identity number of the project's main element, and the last number of
// the project's own elements.
inline constexpr int32_t kMainElementNumber = 0;
inline constexpr int32_t kLastProjectElementNumber = 500;

// Answers of SelectWindowElement.
enum : int32_t {
  kSelectFailed = -1,
  kSelectWindowOnly = 0,
  kSelectPushedControl = 0xfe00,  // the control's object is on the stack
};

// Makes the element of the number the context's current window (not the
// main element when no member is asked). With a member, pushes the object
// of the window's control of that name (1017 with the name when there is
// none).
int32_t SelectWindowElement(CExecContext* pContext, int32_t nElement, const char16_t* pszMember) noexcept;

// The member of the name of the element of the number, used by the byte
// that follows in the code (2405 with the member and the element's name
// when the element has no such member).
bool AccessMemberOfElement(CExecContext* pContext, int32_t nElement, const char16_t* pszMember) noexcept;

// Reads the element into *pDestination, or, with a value, assigns the value
// to it. By name: an empty name is the context's own element, "." the
// project itself, another name the project's element of that name; a
// non-zero selector takes the element's property of that number instead.
// By number: 1 to 500 are the project's elements, others the context's
// lookup of the number.
bool bAccessElementByName(CExecContext* pContext, CTypedValue* pDestination, const char16_t* pszName,
                          int32_t nSelector, const CTypedValue* pValue) noexcept;
bool bAccessElementByNumber(CExecContext* pContext, CTypedValue* pDestination, int32_t nElement,
                            const CTypedValue* pValue) noexcept;

// Pushes the element of the number: its name as a string (bNameOnly), else
// its object (0xfe00, owned).
bool PushElementByDescriptor(CExecContext* pContext, int32_t nElement, bool bNameOnly) noexcept;

// The object of field nField of the current window (the main window when
// there is none), one reference: a field of kind 40 or 43 itself, another
// through the object it holds; 1165 (1024) with the line "Champ : %d" (its
// kind) when it has none.
IVariable* pCurrentFieldObject(CExecContext* pContext, int32_t nField) noexcept;
