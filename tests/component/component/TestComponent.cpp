// A test component built on the common glue: it counts what the protocol asks
// of its link object, lets a test refuse its start, and computes through the
// value operations it bound from the virtual machine.
#include <cstring>
#include <new>

#include "common/component/ComponentExports.h"
#include "common/strings/CRefString.h"
#include "common/text/TextCompare.h"
#include "common/text/TextService.h"
#include "common/values/CTypedValue.h"
#include "tests/component/support/MessageTableBuilder.h"
#include "tests/component/support/TestProbe.h"


namespace {

TestProbe gProbe{0, 0, 0, 0, 0, 0, 0, true, true, true};

class TestLink final : public CComponentLink {
 public:
  bool Init() noexcept override {
    ++gProbe.inits;
    return gProbe.initResult;
  }
  void Attach(uint32_t mode, uint32_t platform) noexcept override {
    ++gProbe.attaches;
    gProbe.lastMode = mode;
    gProbe.lastPlatform = platform;
  }
  void Detach(uint32_t flag) noexcept override {
    ++gProbe.detaches;
    gProbe.detachFlag = flag;
  }
  void OnChange(uintptr_t, uintptr_t) noexcept override { ++gProbe.changes; }
  bool bCheckElements(uintptr_t) noexcept override { return gProbe.checkResult; }
  bool bSaveState(uintptr_t, uintptr_t) noexcept override { return gProbe.saveResult; }
};

// The library class: its query (operation 30) answers the word it is given plus 1.
class TestLibraryObject final : public CComponentBase {
 public:
  static CComponentBase* Make() noexcept {
    auto* object = new (std::nothrow) TestLibraryObject;
    if (object && !object->TakeErrorObject()) {
      object->Destroy(1);
      return nullptr;
    }
    return object;
  }
  uintptr_t Query(uintptr_t what) noexcept override { return what + 1; }
  void Destroy(uint32_t flags) noexcept override {
    ReleaseErrorObject(flags);
    if (flags & 1) delete this;
  }
};

const std::vector<uint8_t>& MessageBytes() {
  static const std::vector<uint8_t> bytes = BuildMessageTable({
      {257, 0, true, u"KELVARA RES BLOC UTF16 START"},
      {1001, 1, false, u"Bonjour à tous"},
      {1002, 2, true, u"Grüße €"},
      {1003, 0, false, u"0123456789"},
      {65535, 3, false, u"fin"},
  });
  return bytes;
}

const CMessageTable& Messages() {
  static const CMessageTable table(MessageBytes());
  return table;
}

bool SearchMessages(MessageLookup* request) noexcept { return Messages().Search(request); }

CComponentLink* NewLink() noexcept { return new (std::nothrow) TestLink; }

uintptr_t OwnTables(uint32_t query, uint32_t index) noexcept { return query == 33 ? 4 : 0; }

void* OwnObjects(uint32_t classId) noexcept {
  static int gate;
  return classId == 11 ? &gate : nullptr;
}

const ProvidedProxy kProvided[] = {{1, 22, 0, 19, 0}};

}  // namespace

extern const ModuleInfo gstModuleInfo = {
    nullptr, 0, 99, u"kp200tst.dll", u"20.0.1.0", SearchMessages, bInitLibrary, TermLibrary, 1, pQueryProxy,
    nullptr, InfoComposante};

namespace {
const ComponentDescription kComponent = {
    &gstModuleInfo, &Messages(), 225, NewLink, TestLibraryObject::Make, OwnObjects, OwnTables,
    kProvided, 1, nullptr, 0, false};
}  // namespace

KP_COMPONENT_ENTRY_POINTS(kComponent)

KP_EXPORT TestProbe* TestComponentProbe() noexcept { return &gProbe; }
KP_EXPORT const BoundServices* TestComponentServices() noexcept { return &component::Services(); }
KP_EXPORT int32_t TestComponentAttachCount() noexcept { return component::AttachCount(); }
KP_EXPORT bool TestComponentHasLink() noexcept { return component::Link() != nullptr; }
KP_EXPORT bool TestComponentInitialised() noexcept { return component::IsInitialised(); }
KP_EXPORT const ConversionBinding* TestComponentConversion() noexcept { return &BoundConversion(); }
KP_EXPORT const CalcBinding* TestComponentCalc() noexcept { return &BoundCalc(); }

// Adds two 32-bit integers through the bound addition; its result code, or
// -1 when the addition is not bound.
KP_EXPORT int32_t TestComponentAdd(int32_t a, int32_t b, int32_t* sum) noexcept {
  ArithmeticFn add = BoundArithmetic(kCalcAdd);
  if (!add) return -1;
  uint16_t type = 0;
  return add(&a, 8, &b, 8, sum, &type, 0, nullptr);
}

// Converts a typed 32-bit integer into a wide string through this library's
// copy of the typed value: the result code shows whether the copy reached the
// machine's conversion (the test machine refuses the pair with 104) or found
// it unbound (105).
KP_EXPORT int32_t TestComponentTypedConversion() noexcept {
  CTypedValue value;
  value.SetInt32(7);
  return value.nConvert(16, 0, nullptr);
}

// The text service this copy of the common library compares and folds with.
KP_EXPORT void* TestComponentTextService() noexcept { return pTextService(); }
KP_EXPORT int32_t TestComponentCodePage() noexcept { return pTextService()->nCodePage(); }
KP_EXPORT int32_t TestComponentCompare(const char16_t* a, const char16_t* b) noexcept {
  return nCompareText(a, b, kTextCurrentLocale | 3);
}

// Makes, grows and frees one string in this copy of the library.
KP_EXPORT bool TestComponentMakeString() noexcept {
  CRefString text;
  return text.nAssignWideZ(u"made in the component") == 0 && text.nAppendWideZ(u", then grown past its block") == 0;
}
