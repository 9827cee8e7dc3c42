#pragma once
// The window of a value: a class instance that stands for a window or a
// control (the window library says which) has the window that holds it;
// components ask the context for that window's object.
class CExecContext;
class CTypedValue;
class IRunTimeNameServices;
class IVariable;

// The nearest element of a window kind (a window or a window container) at
// or above the element; null when none holds it.
void* pWindowElementOf(IRunTimeNameServices& names, void* pElement) noexcept;

// The object of the window of the value's object, with one reference: for
// a class instance (code 111) that stands for a window or a control, the
// nearest window (or window container) at or above it. Null for any other
// value, or while the window library is not installed.
IVariable* pWindowOfValue(CExecContext* pContext, const CTypedValue& value) noexcept;
