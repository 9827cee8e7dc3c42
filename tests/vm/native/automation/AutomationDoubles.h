#pragma once
// Test doubles of the automation component, which this build does not
// have: an object that records its calls and a gate that makes it.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/native/AutomationObjects.h"
#include "vm/types/state/StackEntry.h"

namespace automationdoubles {

inline constexpr int32_t kResult = 55;

struct SCall {
  char form;  // 'A' to 'D'
  int32_t nMember;
  std::u16string name;
  int32_t nArgs;
  int32_t nResultFlag;
  std::vector<int32_t> arguments;
};

// An automation object that records its calls; it fails with the
// component's number when asked to. A property read by number leaves
// kResult in the slot below its arguments when bAnswerValue is set.
class CFakeObject final : public IAutomationObject {
 public:
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nCallByNumber(int32_t nMember, CStackEntry*, int32_t nArgs, SAutomationCallError* pRecord) noexcept override {
    calls.push_back({'A', nMember, u"", nArgs, 0, {}});
    return nAnswer(pRecord);
  }
  int32_t nPropertyByNumber(int32_t nMember, CStackEntry* pTop, int32_t nArgs, int32_t nResultFlag,
                            SAutomationCallError* pRecord) noexcept override {
    calls.push_back({'B', nMember, u"", nArgs, nResultFlag, {}});
    if (bAnswerValue && !nFailWith && nResultFlag) pTop[-1 - nArgs].SetInt32(kResult);
    return nAnswer(pRecord);
  }
  int32_t nCallByName(const char16_t* pszName, CStackEntry*, int32_t nArgs, const int32_t* pnArguments,
                      SAutomationCallError* pRecord) noexcept override {
    calls.push_back({'C', 0, pszName, nArgs, 0, {pnArguments, pnArguments + nArgs}});
    return nAnswer(pRecord);
  }
  int32_t nPropertyByName(const char16_t* pszName, CStackEntry* pObjectSlot, int32_t nArgs,
                          const int32_t* pnArguments, SAutomationCallError* pRecord) noexcept override {
    calls.push_back({'D', 0, pszName, nArgs, 0, {pnArguments, pnArguments + nArgs}});
    if (!nFailWith) pObjectSlot->SetInt32(kResult);
    return nAnswer(pRecord);
  }

  int32_t nRefs = 1;
  uint32_t nFailWith = 0;
  bool bAnswerValue = false;
  std::vector<SCall> calls;

 private:
  int32_t nAnswer(SAutomationCallError* pRecord) noexcept {
    EXPECT_EQ(pRecord->nSize, sizeof(SAutomationCallError));
    EXPECT_NE(pRecord->pGate, nullptr);
    if (!nFailWith) return 1;
    pRecord->pError->nCode = int32_t(nFailWith);
    return 0;
  }
};

// The gate: the class "Missing" cannot be made by name (with bFreshObjects
// each other name gives a new object of made); by identifier only
// kKnownClass is registered, any other class answers nRefusal (handing out
// the object it made for the creation when bObjectWithRefusal is set).
class CFakeGate final : public IAutomationGate {
 public:
  static constexpr KGuid kKnownClass{0x12345678, 0x9abc, 0xdef0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};

  void VariantInit(SVariant* pVariant) noexcept override { *pVariant = SVariant{}; }
  int32_t nVariantCopy(SVariant* pTarget, const SVariant* pSource) noexcept override {
    *pTarget = *pSource;
    return 0;
  }
  void VariantClear(SVariant*) noexcept override {}
  IAutomationObject* pCreateObject(const char16_t* pszClass, SAutomationCallError* pRecord) noexcept override {
    created.push_back(pszClass);
    if (std::u16string(pszClass) == u"Missing") {
      pRecord->pError->nCode = 130001;
      return nullptr;
    }
    if (bFreshObjects) return &made.emplace_back();
    object.nRefs = 1;
    return &object;
  }
  int32_t nCreateObjectOfClass(const KGuid& classId, IAutomationObject** ppObject,
                               SAutomationCallError*) noexcept override {
    ++nClassCreations;
    const bool bKnown = std::memcmp(&classId, &kKnownClass, sizeof classId) == 0;
    if (!bKnown && !bObjectWithRefusal) return nRefusal;
    object.nRefs = 1;
    *ppObject = &object;
    return bKnown ? 0 : nRefusal;
  }
  CFakeObject object;
  bool bFreshObjects = false;
  std::deque<CFakeObject> made;
  std::vector<std::u16string> created;
  int nClassCreations = 0;
  bool bObjectWithRefusal = false;
  int32_t nRefusal = int32_t(0x80040154);
};

}  // namespace automationdoubles
