// Default values of value types and the initial content of storage whose
// code an owner registered: dates and times take the installed clock, a
// set-up that fails is reported with its own error or 1081 naming the value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/serialization/ValueSetServices.h"
#include "vm/variables/storage/DescriptionObjects.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// 29 February 2024, 13:45:02.123.
SDateTime FixedNow() noexcept { return SDateTime{{29, 2, 2024}, ((13 * 60 + 45) * 60 + 2) * 1000 + 123}; }

// Runs each test with the clock fixed at one moment, so the expected texts can be constants. The
// clock is a global setting, so it is removed after each test. The buffer is aligned to 8 bytes
// because tests place pointers and a date with time in it.
class DefaultValue : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultValueClock(FixedNow); }
  void TearDown() override { SetDefaultValueClock(nullptr); }
  alignas(8) uint8_t storage[64];
};

std::string Ansi(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
// Here n counts 16-bit units, so 2 * n bytes are copied. Copying avoids reading the byte buffer
// through a pointer of another type.
std::u16string Wide(const uint8_t* p, size_t n) {
  std::u16string text(n, u'\0');
  std::memcpy(text.data(), p, 2 * n);
  return text;
}

TEST_F(DefaultValue, DatesAndTimesTakeTheClock) {
  struct Case {
    uint16_t code;
    const char* text;
    bool wide;
  } cases[] = {
      {24, "20240229", true}, {128, "20240229", false}, {25, "134502123", true}, {129, "134502123", false}};
  // The fixed time is 49502123 ms after midnight, which must come out as the nine digits
  // 134502123. Codes 24 and 25 store 16-bit characters, 128 and 129 store single bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The filler makes bytes that the call did not write show up as a mismatch.
    std::memset(storage, 0xAB, sizeof storage);
    const CValueType type(c.code, 0);
    ASSERT_TRUE(bInitDefaultValue(nullptr, type, storage));
    const size_t n = std::strlen(c.text);
    if (c.wide)
      EXPECT_EQ(Wide(storage, n), std::u16string(c.text, c.text + n));
    else
      EXPECT_EQ(Ansi(storage, n), c.text);
  }
  std::memset(storage, 0xAB, sizeof storage);
  ASSERT_TRUE(bInitDefaultValue(nullptr, CValueType(26, 0), storage));
  SDateTime stored;
  // Code 26 stores the date and time as a binary structure, not as digits, so it is copied out and
  // compared field by field.
  std::memcpy(&stored, storage, sizeof stored);
  EXPECT_EQ(stored.date.nYear, 2024);
  EXPECT_EQ(stored.date.nMonth, 2);
  EXPECT_EQ(stored.date.nDay, 29);
  EXPECT_EQ(stored.nTimeMs, FixedNow().nTimeMs);
}

TEST_F(DefaultValue, OtherCodesTakeTheirEmptyValue) {
  std::memset(storage, 0xAB, sizeof storage);
  ASSERT_TRUE(bInitDefaultValue(nullptr, CValueType(8, 0), storage));
  EXPECT_EQ(LoadStorage<int32_t>(storage), 0);
  const CValueType variant(31, 0);
  ASSERT_TRUE(bInitDefaultValue(nullptr, variant, storage));
  // The expected type is taken from a default-made value, so the test does not fix a number for
  // the empty variant.
  EXPECT_EQ(CHeldTypedValue(storage).Value().nLowType(), CTypedValue().nLowType());
  // The buffer is raw bytes and has no destructor, so whatever the variant holds must be freed by
  // its type.
  FreeStorageForType(variant, storage);
}

// A description object that counts its references.
class CDescription final : public IPropertyObject {
 public:
  void AddRef() noexcept override { ++nRefs; }
  // Only counts and never deletes, because the object is a member of the global below.
  void Release() noexcept override { --nRefs; }
  bool bSetProperty(int32_t, int32_t, const CTypedValue&, CXError*) noexcept override { return false; }
  bool bGetProperty(int32_t, int32_t, CTypedValue*, CXError*) noexcept override { return false; }
  int nRefs = 0;
};

// What the maker was asked and how it shall answer. It is global because the maker is installed as
// a plain function and has no other way to reach the test. A code of 0 means that the maker was
// not called.
struct SMade {
  CDescription object;
  uint16_t nAskedCode = 0;
  bool bRefuse = false;
  bool bOwnError = false;
} gMade;

IPropertyObject* pMakeForTest(uint16_t nCode, CXError* pError) noexcept {
  gMade.nAskedCode = nCode;
  if (gMade.bRefuse) {
    // Without this error the refusal carries no reason, which is the case where the caller has to
    // supply 1081.
    if (gMade.bOwnError) SetVmError(pError, 3005);
    return nullptr;
  }
  // Counts the reference for the caller, which passes it on to the storage. The test therefore
  // expects a count of exactly 1.
  gMade.object.AddRef();
  return &gMade.object;
}

// Codes 53-55 start with a description object of the database component,
// holding its one reference; when none can be made the storage is left as
// it was and the answer is false, with the maker's error or 1081.
TEST_F(DefaultValue, DescriptionCodesTakeANewDescriptionObject) {
  struct SCase {
    bool bInstalled;
    bool bRefuse;
    bool bOwnError;
    uint32_t nError;
  } const cases[] = {
      {true, false, false, 0}, {true, true, true, 3005}, {true, true, false, 1081}, {false, false, false, 1081},
  };
  for (uint16_t nCode : {53, 54, 55}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << nCode << " installed " << c.bInstalled << " refused " << c.bRefuse);
      // Clears the count, the asked code and the flags of the previous round, since all twelve
      // rounds share this object.
      gMade = SMade{};
      gMade.bRefuse = c.bRefuse;
      gMade.bOwnError = c.bOwnError;
      SetDescriptionObjectMaker(c.bInstalled ? pMakeForTest : nullptr);
      std::memset(storage, 0xAB, sizeof storage);
      CXError error;
      const bool bMade = bInitDefaultValue(nullptr, CValueType(nCode, 0), storage, &error);
      // The maker is removed before the checks, because a failed ASSERT leaves the function at
      // once and would otherwise leave it installed for later tests.
      SetDescriptionObjectMaker(nullptr);
      EXPECT_EQ(gMade.nAskedCode, c.bInstalled ? nCode : 0);
      if (c.nError == 0) {
        ASSERT_TRUE(bMade);
        EXPECT_EQ(LoadStorage<IPropertyObject*>(storage), &gMade.object);
        EXPECT_EQ(gMade.object.nRefs, 1);
        // Gives back the reference the storage held, as nothing else releases it from raw bytes.
        LoadStorage<IPropertyObject*>(storage)->Release();
        continue;
      }
      EXPECT_FALSE(bMade);
      EXPECT_EQ(error.nCode, c.nError);
      for (uint8_t b : storage) ASSERT_EQ(b, 0xAB) << "the storage is left as it was";
    }
  }
  // The codes just below and above the range take no description object.
  EXPECT_FALSE(bTakesDescriptionObject(52));
  EXPECT_FALSE(bTakesDescriptionObject(56));
}

TEST_F(DefaultValue, WithoutAClockADateStaysEmpty) {
  // Undoes what the fixture's set-up installed. Removing the clock again in the tear-down does no
  // harm.
  SetDefaultValueClock(nullptr);
  std::memset(storage, 0xAB, sizeof storage);
  const CValueType type(24, 0);
  ASSERT_TRUE(bInitDefaultValue(nullptr, type, storage));
  for (uint32_t i = 0; i < type.nStorageSize(); ++i) ASSERT_EQ(storage[i], 0) << i;
}

// A registered code whose set-up records what it was given and fails as
// the test asks.
struct SSetUp {
  const char16_t* pszName = nullptr;
  CExecContext* pContext = nullptr;
  bool bFail = false;
  bool bOwnError = false;
} gSetUp;

constexpr uint16_t kProbeCode = 0x2e00;  // no owner registers it; no null mark

// Only the set-up entry is filled. It answers false on request and writes an error only when one
// is asked for, so both kinds of failure can be produced.
const SStorageKind kProbeKind = {
    [](void*, const CValueType&, const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept {
      gSetUp.pszName = pszName;
      gSetUp.pContext = pContext;
      if (gSetUp.bFail && gSetUp.bOwnError) SetVmError(pError, 1063);
      return !gSetUp.bFail;
    },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// Registers the probe code before each test and takes it out afterwards, so the global table does
// not keep it. The record is reset too, so a test cannot see the name or flags of an earlier one.
class InitStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    gSetUp = SSetUp{};
    RegisterStorageKind(kProbeCode, &kProbeKind);
  }
  void TearDown() override { RegisterStorageKind(kProbeCode, nullptr); }
  alignas(8) uint8_t storage[16] = {};
  CXError error;
};

TEST_F(InitStorage, RegisteredSetUpIsGivenTheNameAndTheContext) {
  // The probe stores this pointer and never follows it, so any distinct address can stand for a
  // context.
  auto* pContext = reinterpret_cast<CExecContext*>(&storage[8]);
  ASSERT_TRUE(InitStorageForType(storage, CValueType(kProbeCode, 0), u"total", pContext, &error));
  EXPECT_EQ(std::u16string(gSetUp.pszName), u"total");
  EXPECT_EQ(gSetUp.pContext, pContext);
  EXPECT_FALSE(error.bIsError());
}

TEST_F(InitStorage, FailedSetUpKeepsItsErrorOrGives1081) {
  gSetUp.bFail = true;
  EXPECT_FALSE(InitStorageForType(storage, CValueType(kProbeCode, 0), u"total", nullptr, &error));
  EXPECT_EQ(error.nCode, 1081) << "a failure without a reason names the value";
  // A fresh error object, so the 1081 left by the first failure cannot be mistaken for the result
  // of the second.
  CXError own;
  gSetUp.bOwnError = true;
  EXPECT_FALSE(InitStorageForType(storage, CValueType(kProbeCode, 0), u"total", nullptr, &own));
  EXPECT_EQ(own.nCode, 1063) << "the set-up's own error stays";
  EXPECT_FALSE(bInitDefaultValue(nullptr, CValueType(kProbeCode, 0), storage, nullptr)) << "no error object: silent";
}

}  // namespace

namespace {

// An enumeration whose set names a default value, or refuses to.
int gnFirstValue = 0;
bool gbSetHasDefault = true;
bool bSetDefault(uint8_t* pStorage, const CValueType&) noexcept {
  if (!gbSetHasDefault) return false;
  // Stores the address of the variable, not its value; the test compares pointers.
  StoreStorage<void*>(pStorage, &gnFirstValue);
  return true;
}
const SValueSetServices kSetServices{nullptr, nullptr, bSetDefault, nullptr};

// 135 starts with its set's default value, or null when the set names none
// or the type has no set; the answer is true in each case.
TEST_F(DefaultValue, AnEnumerationStartsWithItsSetsDefault) {
  // Only the address of this variable matters: it makes the type one that has a set.
  int set = 0;
  CValueType withSet(kTypeEnumeration, 0);
  withSet.SetParameters(uint32_t(reinterpret_cast<uintptr_t>(&set)));
  struct SCase {
    const char* what;
    // A reference may be used here because brace initialization keeps the unnamed type of the
    // third row alive as long as the table.
    const CValueType& type;
    bool bSetHasDefault;
    const void* pExpected;
  } const cases[] = {
      {"the set's default", withSet, true, &gnFirstValue},
      {"a set without a default", withSet, false, nullptr},
      {"no set", CValueType(kTypeEnumeration, 0), true, nullptr},
  };
  // The services found here are put back at the end. The loop uses only EXPECT checks, which do
  // not leave the function, so the restoring call is reached even after a failure.
  const SValueSetServices* pSaved = pValueSetServices();
  SetValueSetServices(&kSetServices);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gbSetHasDefault = c.bSetHasDefault;
    // With the filler in place, an expected null proves that the pointer was written and not
    // merely left alone.
    std::memset(storage, 0xAB, sizeof storage);
    CXError error;
    EXPECT_TRUE(bInitDefaultValue(nullptr, c.type, storage, &error));
    EXPECT_FALSE(error.bIsError());
    EXPECT_EQ(LoadStorage<void*>(storage), c.pExpected);
  }
  SetValueSetServices(pSaved);
}

}  // namespace
