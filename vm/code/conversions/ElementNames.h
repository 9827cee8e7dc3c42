#pragma once
// Elements of the running application named by a text: a dotted path from
// a root element ("Window.Group.Control"), a name resolved as the code of
// the current window sees it, and a name that may also be a variable
// holding an object reference. Elements are the handles of
// ElementServices.h; every element answered carries one reference.
#include <cstdint>
#include <string_view>

class CExecContext;

// Modes of the last part of a dotted name.
enum : int32_t {
  kDottedAnyChild = 0,
  kDottedTopLevelOnly = 1,  // not a sub-element, and of kind 1, 31, 32, 40, 43 or 95
};

// Answers of the resolutions.
enum : int32_t {
  kNameFound = 0,
  kNameNotFound = 1,
  kNameNoVariable = 3,
};

// A window or a control that is no sub-element of another: kinds 1, 31,
// 32, 40, 43 and 95.
bool bIsTopLevelElement(void* pElement) noexcept;

// The element a.b.c below the root (the root keeps its count), or null.
void* pFindByDottedName(std::u16string_view text, void* pRoot, int32_t nMode) noexcept;

// Trailing blanks ignored. An empty text names the current window (with
// bUseWindow) or the context's current element. A dotted name starts in the
// current window, else among the open windows; any other name is looked up
// from the current window. With bUseCache the context's cache is asked
// first and learns every hit.
int32_t nResolveElementName(CExecContext* pContext, void** ppElement, std::u16string_view text, bool bUseWindow,
                            int32_t nMode, bool bUseCache) noexcept;

// nResolveElementName (mode 0, cache on), then a variable of that name (as
// the context finds variables by name) whose value holds an object
// reference: its element. kNameNoVariable when there is no such variable.
int32_t nResolveElementOrVariable(CExecContext* pContext, void** ppElement, std::u16string_view text,
                                  bool bUseWindow) noexcept;
