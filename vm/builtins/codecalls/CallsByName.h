#pragma once
// The language functions that call a procedure named by a text: by a name
// and a procedure kind, and by a composite name (an element and its
// member), and that call a method named by a text on the object a variable
// holds. The further arguments of the call become the procedure's own
// arguments and the procedure's result becomes the function's result.
#include <string>

#include "vm/builtins/frame/BuiltinFrame.h"

void CallByNameAndKind(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The same with a name and a kind of any type, each converted first (a
// failed conversion raises its error); a call without both raises 1061.
void CallByConvertedNameAndKind(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CallByCompositeName(SBuiltinCall* call, CComponentBase* library, void** arguments);
// (variable by reference, method name, further arguments): an object without
// the method, or a variable holding no class instance, raises error 1027.
void CallMethodByName(SBuiltinCall* call, CComponentBase* library, void** arguments);
