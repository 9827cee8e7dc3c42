#pragma once
// The handlers of the native-call functions: each hands the call's
// arguments on the evaluation stack to the native-call engine and stores
// the converted result; two of them make automation objects and read
// their value. Their errors never stop the program: they are left
// on the library object's error object as non-fatal ones. Only libraries
// the language loaded are freed by it.
#include "vm/builtins/frame/BuiltinFrame.h"

void CallNativeByName(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CallNativeByOrdinal(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CallNativeAtAddress(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CallNativeInterfaceMethod(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The method an "API" description designates, of the raw interface pointer
// given first (an argument that is no description is refused).
void CallDescribedInterfaceMethod(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The function an "API" description designates; for an automation object,
// its value.
void CallDescribedFunction(SBuiltinCall* call, CComponentBase* library, void** arguments);
void LoadNativeLibrary(SBuiltinCall* call, CComponentBase* library, void** arguments);
void FreeNativeLibrary(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The running program's own module handle.
void ProgramModuleHandle(SBuiltinCall* call, CComponentBase* library, void** arguments);
void CopyNativeMemory(SBuiltinCall* call, CComponentBase* library, void** arguments);
void NativeCallOption(SBuiltinCall* call, CComponentBase* library, void** arguments);
// A new automation object of the class whose identifier text is given,
// owned by the result.
void CreateAutomationObjectOfClass(SBuiltinCall* call, CComponentBase* library, void** arguments);
// The value of the automation object given (1166 for anything else).
void AutomationObjectValue(SBuiltinCall* call, CComponentBase* library, void** arguments);
