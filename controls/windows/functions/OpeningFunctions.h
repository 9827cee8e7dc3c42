#pragma once
// The language functions that close a window by name.
class CComponentBase;

// Element 2: (), (window name) or (window name, return value). The window
// (the current one for no or an empty name) takes the return value when
// one is given and closes; no such window raises 10001.
void CloseWindowByName(void* call, CComponentBase* library, void** arguments);
