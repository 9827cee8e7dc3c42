#pragma once
// The check that an element keeps one external interface for all callers.
#include <gtest/gtest.h>

#include "vm/variables/model/ElementExternal.h"
#include "vm/types/variablemodel/VariableObject.h"

// Takes the element's only reference. Two callers get the same interface
// and each holds the element until it drops its use; an interface a
// component keeps beyond the element's end is detached, then freed at its
// last release.
inline void ExpectOneKeptExternalInterface(CVariableObject* pElement) {
  ASSERT_NE(pElement, nullptr);
  IElementExternal* pFirst = pElement->pGetExternal(nullptr);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pElement->pGetExternal(nullptr), pFirst);
  EXPECT_EQ(pElement->nRefCount(), 3) << "one reference per caller";
  pFirst->AddRef();  // a component keeps it
  pFirst->Release();
  pFirst->Release();
  EXPECT_EQ(pElement->nRefCount(), 1) << "each use given back";
  pElement->Release();
  EXPECT_FALSE(pFirst->bHasElement()) << "detached at the element's end";
  EXPECT_EQ(pFirst->Release(), 0);
}
