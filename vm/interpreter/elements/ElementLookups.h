#pragma once
// The windows and controls a context finds by name: the lookups of the
// element instructions and of the components' element queries.
#include <cstdint>

class CCodeStore;
class CExecContext;
class IVariable;

// The object of the window or control of a name, with one reference in
// *ppObject. Blanks at the end of the name are ignored; an empty name,
// with bUseWindow, is the context's window element. Answers one of
// kNameLookupFound, kNameLookupAbsent, kNameLookupFailed (error set).
int32_t nFindObjectByName(CExecContext* pContext, IVariable** ppObject, const char16_t* pszName,
                          bool bUseWindow) noexcept;

// The object of the element of a name in a library (its code index), with
// one reference in *ppObject: in the context's own index, the element
// lookup by name of the project; in another, that library's own element,
// never the project's. Blanks at the end of the name are ignored. Answers
// as nFindObjectByName.
int32_t nFindLibraryElement(CExecContext* pContext, const CCodeStore* pLibrary, IVariable** ppObject,
                            const char16_t* pszName) noexcept;
