#pragma once
// The answers of a window library that knows no events, tabs, outside
// objects, project names or database names: the base of the stand-ins that
// only find elements by name and say what object each stands for.
#include <string>

#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/members/RunTimeNames.h"

class CNameServicesDefaults : public IEventElementServices, public IRunTimeNameServices {
 public:
  int32_t nEventNumber(void*, int32_t) noexcept override { return -1; }
  int32_t nEventNumberOfCode(void*, const std::u16string&) noexcept override { return -1; }
  CCodeEntry* pEventProcedure(CExecContext*, void*, int32_t) noexcept override { return nullptr; }
  const SEventHook* pEventHook(void*, int32_t) noexcept override { return nullptr; }

  IVariable* pTabOfElement(CExecContext*, void*, int32_t) noexcept override { return nullptr; }
  IVariable* pExternalObject(CExecContext*, const char16_t*, int32_t) noexcept override { return nullptr; }
  int32_t nProjectNameKind(CExecContext*, const char16_t*) noexcept override { return 0; }
  int32_t nDatabaseNameClass(IDatabaseContext*, const char16_t*) noexcept override { return -1; }
  IVariable* pNewDatabaseElement(IDatabaseContext*, const char16_t*, int32_t) noexcept override { return nullptr; }
  bool bKnowsItem(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override { return false; }
  int32_t nItemData(IDatabaseContext*, const char16_t*, const char16_t*, IVariable**, CXError*) noexcept override {
    return kNameLookupAbsent;
  }
  IVariable* pMakeItemData(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override { return nullptr; }
  IVariable* pNewItemReference(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override {
    return nullptr;
  }
};
