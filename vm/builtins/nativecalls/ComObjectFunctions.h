#pragma once
// The functions of "COMObjet" values: making one from the identifier texts
// of a class and an interface, and calling a method of the interface it
// holds by number or through an "API" description. Their errors are left
// non-fatal on the library object's error object.
#include "vm/interpreter/members/AccessRecord.h"
#include "vm/builtins/frame/BuiltinFrame.h"

// A "COMObjet" owning a new object's interface (context default 23); the
// null object when the object cannot be made.
void CreateComObject(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The form with two "GUID" objects: the null object, no error.
void NullComObject(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The method of the held interface by number or described by an "API",
// with the further arguments; 1166 and the integer 0 without interface.
void CallComObjectMethodByNumber(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CallComObjectDescribedMethod(SBuiltinCall* call, CComponentBase* library, void** arguments);

// The method forms on a "COMObjet" (pObject): a new "COMObjet" owning the
// interface the object's interface gives for the identifier text, the null
// object with 1166, 1167 or 1168 left non-fatal; with a "GUID" in place of
// the text, the null object and no error.
void QueryComObjectInterface(void* pObject, void** arguments, SAccessRecord* access, CXError* error);
void NullComObjectInterface(void* pObject, void** arguments, SAccessRecord* access, CXError* error);
