#pragma once
// The control library's windows and controls as the machine holds them:
// an element is the companion the library hands over for one of its
// language objects (a reference on the object). The library's own object
// is reached through the companion; its name and control type through the
// library's property gate.
#include <cstdint>
#include <string>

#include "common/component/CompanionReferences.h"

class IObjGate;
class ILanguageObject;

// The library's object the element stands for; null for null.
ILanguageObject* pControlObjectOf(void* pElement) noexcept;
// The element of one of the library's objects, with one reference; null
// when the object is null, no gate is bound or it has no companion.
void* pControlElementOf(ILanguageObject* pObject) noexcept;
// The object's name and control type, asked of the gate (empty and 0
// without a gate).
std::u16string ControlObjectName(ILanguageObject* pObject);
uint32_t nControlObjectType(ILanguageObject* pObject) noexcept;
// An object of one name as the code of a window sees it: a field of the
// window, else an open window (borrowed, as the gate answers it).
ILanguageObject* pFindControlObject(IObjGate& gate, ILanguageObject* pWindow, const char16_t* pszName) noexcept;
