#pragma once
// Controls and sub-elements of windows found by name, and the language
// object that stands for an element. Elements are the opaque handles of the
// element services (vm/code/conversions/ElementServices.h) that the window
// library installs; every element answered carries one reference, given
// back through ElementServices().Release.
#include <cstdint>

class CExecContext;
class CXError;
class IVariable;

// The control of the name as the window sees it (its controls, then
// beyond), else the open window of the name; null when none.
void* pFindControlByName(CExecContext* pContext, const char16_t* pszName, void* pWindow) noexcept;

// The sub-element of the name. With bRestrict, a sub-element is kept only
// when it is a window or a top-level control (kinds 1, 31, 32, 40, 43 and
// 95) that is no sub-element itself; otherwise the name is looked for as a
// control from the element (pFindControlByName).
void* pFindSubElement(CExecContext* pContext, void* pElement, const char16_t* pszName, bool bRestrict) noexcept;

// The language object of an element (one reference): the object the
// run-time name services give for it, or, without them, the element itself
// (the machine's default handles are its variables). Null, with the error
// set, when there is none.
IVariable* pControlObject(CExecContext* pContext, void* pElement, CXError* pError) noexcept;
