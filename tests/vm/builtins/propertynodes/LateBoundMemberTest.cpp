/*
 * Checks an element that stands for a member found by name at run time and reached through an
 * accessor. The fake accessor has two forms, one working on stack entries and one on typed values,
 * and its preset statuses decide which form ends up serving a read or write. The remaining tests
 * cover the element's cloning, its value type, its shared external interface and the folding of
 * member names. Reference counts run through all of it, because the element takes over the
 * accessor reference it is created with.
 */
#include "vm/builtins/propertynodes/LateBoundMember.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/builtins/propertynodes/KeptExternalCheck.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A status that is neither done, failed nor a request for the other form, used to see how an
// unexpected answer is reported.
constexpr uint32_t kOtherStatus = 7;
constexpr int32_t kRefused = 1056;

// Answers each form with the status it is given; a done read gives 41 (an
// entry) or 42 (a typed value), a done write keeps the value written.
class FakeAccessor final : public ILateBoundAccessor {
 public:
  // Only counts and never deletes, since the accessors here are local variables. The count starts
  // at 1 and that reference passes to the member.
  void AddRef() noexcept override { ++refs; }
  void Release() noexcept override { --refs; }
  uint32_t nReadToEntry(const CMemberNameRecord& name, SEntrySink* sink, uint32_t, SLateBoundRequest* request,
                        CXError* error) noexcept override {
    // Stored before the status is acted on, so the name and size can be checked for refused reads
    // as well.
    seenName = name.name;
    seenSize = request->size;
    if (entryStatus == kAccessorDone) sink->entry->SetInt32(41);
    // The read forms fill in an error when they fail. The write forms below return the same status
    // but leave the error alone, which matters for the write check further down.
    if (entryStatus == kAccessorFailed) SetVmError(error, kRefused);
    return entryStatus;
  }
  uint32_t nReadToTypedValue(const CMemberNameRecord&, CTypedValue* value, uint32_t, SLateBoundRequest*,
                             CXError* error) noexcept override {
    if (valueStatus == kAccessorDone) value->SetInt32(42);
    if (valueStatus == kAccessorFailed) SetVmError(error, kRefused);
    return valueStatus;
  }
  uint32_t nWriteFromEntry(const CMemberNameRecord&, SEntrySink* sink, uint32_t, SLateBoundRequest*,
                           CXError*) noexcept override {
    if (entryStatus == kAccessorDone) bConvertToInt32(*sink->entry, &written, 0, nullptr);
    return entryStatus;
  }
  uint32_t nWriteFromTypedValue(const CMemberNameRecord&, CTypedValue* value, uint32_t, SLateBoundRequest*,
                                CXError*) noexcept override {
    if (valueStatus == kAccessorDone) value->nGetInt32(&written);
    return valueStatus;
  }

  int refs = 1;
  uint32_t entryStatus = kAccessorDone;
  uint32_t valueStatus = kAccessorDone;
  std::u16string seenName;
  uint32_t seenSize = 0;
  int32_t written = 0;
};

// The entry form is asked first. Only when it answers that a typed value should be used is the
// other form tried, so the first row gives 41 although its typed-value status is unusable. Any
// status outside the known ones becomes error 1150 on a read.
TEST(LateBoundMember, ReadsAndWritesThroughTheAccessorsForms) {
  const struct {
    const char* name;
    uint32_t entryStatus;
    uint32_t valueStatus;
    bool ok;
    int32_t read;
    int32_t error;
  } cases[] = {
      {"entry form", kAccessorDone, kOtherStatus, true, 41, 0},
      {"typed-value form", kAccessorUseTypedValue, kAccessorDone, true, 42, 0},
      {"refused with its error", kAccessorFailed, kAccessorDone, false, 0, kRefused},
      {"typed value refused", kAccessorUseTypedValue, kAccessorFailed, false, 0, kRefused},
      {"typed value answers another status", kAccessorUseTypedValue, kOtherStatus, false, 0, 1150},
      {"another status", kOtherStatus, kAccessorDone, false, 0, 1150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAccessor accessor;
    accessor.entryStatus = c.entryStatus;
    accessor.valueStatus = c.valueStatus;
    CLateBoundMember* pMember = CLateBoundMember::pCreate(&accessor, u"Width", nullptr);
    ASSERT_NE(pMember, nullptr);
    EXPECT_EQ(pMember->nGetKind(), kElementKindLateBound);
    EXPECT_EQ(pMember->nGetTypeCode(nullptr), 31);
    CStackEntry out;
    out.SetEmpty();
    CXError error;
    EXPECT_EQ(pMember->bGetPropriete(&out, nullptr, &error, 0), c.ok);
    EXPECT_EQ(error.nCode, c.error);
    if (c.ok) {
      // Read through a conversion because the result may have come from either form: 41 from the
      // entry, 42 from the typed value.
      int32_t n = 0;
      ASSERT_TRUE(bConvertToInt32(out, &n, 0, nullptr));
      EXPECT_EQ(n, c.read);
    }
    out.Clear(nullptr);
    EXPECT_EQ(accessor.seenName, u"Width");
    EXPECT_EQ(accessor.seenSize, 28u);

    CStackEntry value;
    value.SetInt32(9);
    CXError writeError;
    EXPECT_EQ(pMember->bSetPropriete(value, nullptr, &writeError, 0), c.ok);
    // An unexpected status is 1149 on a write where it is 1150 on a read. A failed write shows 0,
    // because the fake sets no error and the member adds none of its own.
    EXPECT_EQ(writeError.nCode, c.error == 1150 ? 1149 : c.error == kRefused ? 0 : c.error);
    if (c.ok) EXPECT_EQ(accessor.written, 9);
    pMember->Release();
    // Zero shows that the member gave back the reference it was created with, after failures too.
    EXPECT_EQ(accessor.refs, 0);
  }
}

// Duplicating returns the same object with one more reference, so both pointers have to be
// released.
TEST(LateBoundMember, TheElementIsItsOwnClone) {
  FakeAccessor accessor;
  CLateBoundMember* pMember = CLateBoundMember::pCreate(&accessor, u"X", nullptr);
  IVariable* pClone = pMember->pDuplicate();
  EXPECT_EQ(pClone, static_cast<IVariable*>(pMember));
  EXPECT_EQ(pMember->nRefCount(), 2);
  pClone->Release();
  pMember->Release();
}

TEST(LateBoundMember, ValueTypeRecordIsTheAnyValueTypeWithoutParameters) {
  FakeAccessor accessor;
  CLateBoundMember* pMember = CLateBoundMember::pCreate(&accessor, u"X", nullptr);
  // Starts as another type with a parameter, so that the checks below prove the record is
  // overwritten and not merely filled in.
  CValueType type(16, 7);  // replaced, parameters included
  EXPECT_EQ(pMember->nGetValueTypeRecord(&type, nullptr), 31);
  EXPECT_EQ(type.nCode(), 31);
  EXPECT_EQ(type.nParameters(), 0u);
  EXPECT_EQ(uint32_t(pMember->nGetSize(nullptr)), CValueType(31, 0).nStorageSize());
  type.Release();
  pMember->Release();
}

TEST(MemberName, NamesAreCopiedAndFoldedIgnoringCaseAndAccents) {
  CMemberNameRecord first, second, empty;
  std::u16string source = u"\u00c9lan";
  ASSERT_EQ(InitMemberName(&first, source.c_str(), nullptr), 0);
  source[0] = u'x';  // the record holds its own copy
  EXPECT_EQ(std::u16string(first.name), u"\u00c9lan");
  // Initialising leaves the folded form empty; it exists only after MakeFolded has been called.
  EXPECT_EQ(std::u16string(first.folded), u"");
  ASSERT_EQ(first.MakeFolded(), 0);
  ASSERT_EQ(InitMemberName(&second, u"ELAN", nullptr), 0);
  ASSERT_EQ(second.MakeFolded(), 0);
  // Without this, two folded names that were both empty would pass the comparison that follows.
  // With it, "Élan" and "ELAN" are known to fold to the same real text.
  EXPECT_NE(std::u16string(first.folded), u"");
  EXPECT_EQ(std::u16string(first.folded), std::u16string(second.folded));
  // A null name is accepted and gives empty text, and folding it succeeds.
  ASSERT_EQ(InitMemberName(&empty, nullptr, u""), 0);
  EXPECT_EQ(empty.MakeFolded(), 0);
  EXPECT_EQ(std::u16string(empty.name), u"");
  EXPECT_EQ(std::u16string(empty.folded), u"");
}

TEST(LateBoundMember, ALateBoundMemberKeepsOneExternalInterface) {
  FakeAccessor accessor;
  // The helper uses up the member's only reference, so nothing is released here and the accessor
  // must be back at 0.
  ExpectOneKeptExternalInterface(CLateBoundMember::pCreate(&accessor, u"X", nullptr));
  EXPECT_EQ(accessor.refs, 0);
}

}  // namespace
