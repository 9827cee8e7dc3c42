#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// Storage of a value type, aligned on nothing in particular (one byte in).
struct SStorage {
  alignas(8) uint8_t bytes[65] = {};
  uint8_t* p() { return bytes + 1; }
};

CRefString Wide(const char16_t* psz) {
  CRefString s;
  s.nAssignWideZ(psz);
  return s;
}

// Stores a new reference on the string; the storage owns it.
void StoreString(void* p, const CRefString& s) {
  alignas(CRefString) uint8_t bytes[sizeof(CRefString)];
  new (bytes) CRefString(s);
  std::memcpy(p, bytes, sizeof(void*));
}

TEST(StorageOperations, FlagsAndClassesByCode) {
  const struct {
    uint16_t nCode;
    uint32_t nParameters;
    uint8_t nFlags;
    int32_t nClass;
  } cases[] = {
      {8, 0, 0, 1},        {16, 0, 14, 1},     {16, 10, 14, 0},  {28, 4, 14, 0},   {13, 0x0a02, 0, 0},
      {24, 0, 1, 1},       {128, 0, 1, 1},     {31, 0, 3, 3},    {36, 0, 15, 2},   {4132, 0, 15, 2},
      {4130, 0, 15, 3},    {4133, 0, 3, 3},    {16421, 0, 3, 3}, {4168, 0, 2, 3},  {4207, 0, 3, 3},
      {0, 0, 0, 3},        {18, 0, 0, 3},      {20, 0, 15, 3},   {8 | 0x100, 0, 0, 1},
  };
  for (const auto& c : cases) {
    CValueType type(c.nCode, c.nParameters);
    EXPECT_EQ(nStorageFlags(type), c.nFlags) << c.nCode;
    EXPECT_EQ(nStorageClass(type), c.nClass) << c.nCode;
  }
}

TEST(StorageOperations, StringsShareTheStoredBlockAndFixedOnesAreInlineOnly) {
  SStorage storage;
  CRefString text = Wide(u"abc");
  StoreString(storage.p(), text);
  CValueType variable(16, 0);
  for (uint32_t nMode : {0u, uint32_t(kStorageStackForm)}) {
    CTypedValue value;
    ASSERT_TRUE(bTypedValueFromStorage(storage.p(), variable, &value, nMode));
    EXPECT_EQ(value.nType(), kTypeString);
    EXPECT_EQ(LoadStorage<char*>(value.pData()), text.pText()) << "the string is shared, not copied";
  }
  FreeStorageRun(storage.p(), variable, 1, nullptr);
  EXPECT_EQ(text.nRefCount(), 1);

  SStorage fixed;
  std::memcpy(fixed.p(), u"hi", 6);
  CValueType fixedType(16, 4);
  CTypedValue value;
  EXPECT_FALSE(bTypedValueFromStorage(fixed.p(), fixedType, &value, kStorageStackForm));
  ASSERT_TRUE(bTypedValueFromStorage(fixed.p(), fixedType, &value, 0));
  CRefString read;
  ASSERT_EQ(value.nGetRefString(&read), 0);
  EXPECT_EQ(std::u16string(read.pszGet()), u"hi");
}

TEST(StorageOperations, EightBitFormsBecomeStringsAndDates) {
  SStorage counted;
  std::memcpy(counted.p(), "\x03xyzq", 5);
  CTypedValue value;
  ASSERT_TRUE(bTypedValueFromStorage(counted.p(), CValueType(21, 4), &value, 0));
  EXPECT_EQ(value.nType(), kTypeAnsiString);
  char* pHandle = LoadStorage<char*>(value.pData());
  EXPECT_EQ(std::string(reinterpret_cast<const CRefString*>(&pHandle)->pszGetA()), "xyz");
  EXPECT_FALSE(bTypedValueFromStorage(counted.p(), CValueType(21, 4), &value, kStorageStackForm));

  SStorage date;
  std::memcpy(date.p(), "20240229", 9);
  ASSERT_TRUE(bTypedValueFromStorage(date.p(), CValueType(128, 0), &value, 0));
  EXPECT_EQ(value.nType(), kTypeDateText);
  EXPECT_EQ(LoadStorage<char16_t>(value.pData() + 14), u'9');
  ASSERT_TRUE(bTypedValueFromStorage(date.p(), CValueType(128, 0), &value, kStorageKeepAnsiDates));
  EXPECT_EQ(value.nType(), kTypeAnsiDateText);

  const char* pszOwned = "own";
  SStorage pointer;
  StoreStorage(pointer.p(), pszOwned);
  EXPECT_FALSE(bTypedValueFromStorage(pointer.p(), CValueType(18, 0), &value, 0));
  ASSERT_TRUE(bTypedValueFromStorage(pointer.p(), CValueType(18, 0), &value, kStorageStackForm));
  EXPECT_EQ(value.nType(), kTypeAnsiString);
}

TEST(StorageOperations, NullMarkAndUnknownCodes) {
  SStorage storage;
  StoreStorage<int32_t>(storage.p(), 7);
  CTypedValue value;
  ASSERT_TRUE(bTypedValueFromStorage(storage.p(), CValueType(8 | kTypeNullBit, 0), &value, 0));
  EXPECT_TRUE(value.bIsNull());
  EXPECT_EQ(value.nLowType(), kTypeInt32);
  ASSERT_TRUE(bTypedValueFromStorage(storage.p(), CValueType(0x200, 0), &value, 0));
  EXPECT_TRUE(value.bIsEmpty());
  for (uint16_t nCode : {uint16_t(144), uint16_t(62), uint16_t(83), uint16_t(0x00fd)})
    EXPECT_FALSE(bTypedValueFromStorage(storage.p(), CValueType(nCode, 0), &value, kStorageStackForm)) << nCode;
}

TEST(StorageOperations, CopyingStringsTakesOneReferencePerValue) {
  CValueType type(16, 0);
  CRefString a = Wide(u"a"), b = Wide(u"b");
  alignas(4) uint8_t source[8], dest[8];
  StoreString(source, a);
  StoreString(source + 4, b);
  CXError error;
  ASSERT_TRUE(bCopyStorageRun(dest, source, type, u"v", 0, 2, nullptr, &error));
  EXPECT_EQ(a.nRefCount(), 3);
  EXPECT_EQ(b.nRefCount(), 3);
  EXPECT_EQ(LoadStorage<char*>(dest + 4), b.pText());

  // Assignment releases the old value; assigning a value to itself keeps it.
  ASSERT_TRUE(bCopyStorage(dest, source + 4, type, 0, u"v", nullptr, &error));
  EXPECT_EQ(a.nRefCount(), 2);
  EXPECT_EQ(b.nRefCount(), 4);
  ASSERT_TRUE(bCopyStorage(dest, dest, type, 0, u"v", nullptr, &error));
  EXPECT_EQ(b.nRefCount(), 4);

  FreeStorageRun(dest, type, 2, nullptr);
  FreeStorageRun(source, type, 2, nullptr);
  EXPECT_EQ(a.nRefCount(), 1);
  EXPECT_EQ(b.nRefCount(), 1);
}

TEST(StorageOperations, VariantsCopyAndResetTheirTypedValue) {
  CValueType type(kTypeVariant, 0);
  SStorage source, dest;
  CXError error;
  ASSERT_TRUE(bInitStorageRun(source.p(), type, u"v", 0, 0, 1, false, 0, nullptr, &error));
  ASSERT_TRUE(bInitStorageRun(dest.p(), type, u"v", 0, 0, 1, false, 0, nullptr, &error));
  CTypedValue text;
  text.SetString(u"held");
  alignas(CTypedValue) uint8_t held[sizeof(CTypedValue)];
  std::memcpy(held, static_cast<const void*>(&text), sizeof held);
  bCopyStorage(source.p(), held, type, 0, u"v", nullptr, &error);
  ASSERT_TRUE(bCopyStorage(dest.p(), source.p(), type, 0, u"v", nullptr, &error));
  EXPECT_EQ(CHeldTypedValue(dest.p()).Value().nType(), kTypeString);

  int32_t bNull = -1;
  ASSERT_TRUE(bIsNullValue(dest.p(), type, &bNull, true, nullptr, &error));
  EXPECT_EQ(bNull, 0);
  ASSERT_TRUE(bResetStorage(dest.p(), type, 0, 0, 0, u"v", nullptr, &error));
  ASSERT_TRUE(bIsNullValue(dest.p(), type, &bNull, true, nullptr, &error));
  EXPECT_EQ(bNull, 1);
  FreeStorageRun(source.p(), type, 1, nullptr);
}

TEST(StorageOperations, NullTestByCode) {
  const struct {
    uint16_t nCode;
    const char* pBytes;
    uint32_t nBytes;
    int32_t bNull;
  } cases[] = {
      {8, "\0\0\0\0", 4, 1},           {8, "\1\0\0\0", 4, 0},      {8 | kTypeNullBit, "\1\0\0\0", 4, 1},
      {6, "\0\7", 1, 1},               {12, "\0\0\0\0\0\0\0\x80", 8, 1},  // -0.0 equals 0.0
      {11, "\0\0\x80\x3f", 4, 0},      {26, "\0\0\0\0\0\0\0\0", 8, 1},
      {128, "", 1, 1},                 {128, "17991231", 9, 1},    {128, "18000101", 9, 0},
      {129, "000000000", 10, 1},       {129, "000000010", 10, 0},  {0, "\1", 1, 1},
      {19, "\0\0\0\0", 4, 0},          {113, "\0\0\0\0", 4, 0},
  };
  for (const auto& c : cases) {
    SStorage storage;
    std::memcpy(storage.p(), c.pBytes, c.nBytes);
    int32_t bNull = -1;
    CXError error;
    ASSERT_TRUE(bIsNullValue(storage.p(), CValueType(c.nCode, 0), &bNull, true, nullptr, &error)) << c.nCode;
    EXPECT_EQ(bNull, c.bNull) << c.nCode << " " << c.pBytes;
  }

  // A numeric of 10 digits, 2 decimals is a packed integer; zero is null.
  SStorage numeric;
  int32_t bNumericNull = -1;
  CXError numericError;
  ASSERT_TRUE(bIsNullValue(numeric.p(), CValueType(13, 0x0a02), &bNumericNull, true, nullptr, &numericError));
  EXPECT_EQ(bNumericNull, 1);
  numeric.p()[0] = 5;
  ASSERT_TRUE(bIsNullValue(numeric.p(), CValueType(13, 0x0a02), &bNumericNull, true, nullptr, &numericError));
  EXPECT_EQ(bNumericNull, 0);

  const char16_t wideDate[] = u"18000230";
  SStorage storage;
  std::memcpy(storage.p(), wideDate, sizeof wideDate);
  int32_t bNull = -1;
  CXError error;
  EXPECT_FALSE(bIsNullValue(storage.p(), CValueType(24, 0), &bNull, true, nullptr, &error));
  EXPECT_EQ(error.nCode, 1104);
  CXError unsupported;
  EXPECT_FALSE(bIsNullValue(storage.p(), CValueType(0xFE00, 0), &bNull, true, nullptr, &unsupported));
  EXPECT_EQ(unsupported.nCode, 1098);
  EXPECT_EQ(bNull, 0);
}

TEST(StorageOperations, ObjectCodesWithoutStorageServiceAreRefused) {
  SStorage a, b;
  // The composite codes (arrays, structures, procedure values, queues),
  // shared data objects, class instance pointers, automation handles and
  // font descriptions register their storage service at library start, so
  // they are not among these.
  for (uint16_t nCode : {uint16_t(137)}) {
    CValueType type(nCode, 0);
    CXError copy, init, reset;
    EXPECT_FALSE(bCopyStorage(a.p(), b.p(), type, 0, u"obj", nullptr, &copy)) << nCode;
    EXPECT_EQ(copy.nCode, 1081);
    EXPECT_FALSE(bInitStorageRun(a.p(), type, u"obj", 0, 0, 1, true, 0, nullptr, &init)) << nCode;
    EXPECT_EQ(init.nCode, 1081);
    EXPECT_FALSE(bResetStorage(a.p(), type, 0, 0, 0, u"obj", nullptr, &reset)) << nCode;
    EXPECT_EQ(reset.nCode, 1081);
  }
}

}  // namespace

namespace {

// A data-source name starts as the name of the value it is declared as (in
// code page 1252 for 134); without a name, or with an empty one, it holds
// no text. Freeing gives the text back (the leak check sees a lost one).
TEST(StorageOperations, ADataSourceNameStartsAsTheValuesName) {
  CRefString ansi;
  ASSERT_EQ(ansi.nAssignAnsi("Cl\xE9", 3), 0);
  struct SCase {
    uint16_t nCode;
    const char16_t* pszName;
    CRefString expected;  // null: no text
  } const cases[] = {
      {20, u"CLIENT", Wide(u"CLIENT")}, {20 | 0x100, u"CLIENT", Wide(u"CLIENT")},
      {134, u"Cl\u00e9", ansi},         {20, u"", CRefString()},
      {20, nullptr, CRefString()},      {134, nullptr, CRefString()},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nCode);
    const CValueType type(c.nCode, 0);
    SStorage storage;
    CXError error;
    ASSERT_TRUE(InitStorageForType(storage.p(), type, c.pszName, nullptr, &error)) << error.nCode;
    char* pHandle = LoadStorage<char*>(storage.p());
    const auto& held = *reinterpret_cast<const CRefString*>(&pHandle);
    EXPECT_EQ(pHandle == nullptr, c.expected.bIsNull());
    if (pHandle) {
      EXPECT_TRUE(CRefString::bEqual(held, c.expected));
    }
    FreeStorageRun(storage.p(), type, 1, nullptr);
    EXPECT_EQ(LoadStorage<char*>(storage.p()), nullptr);
  }
}

}  // namespace

namespace {

// Storage of a registered code whose values each hold an allocation; the
// third copy fails.
int gnHeld = 0;
int gnCopies = 0;
constexpr uint16_t kHoldingCode = 113;  // a code of one pointer, its own kind set aside
const SStorageKind kHoldingKind = {
    [](void* p, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
      void* pHeld = std::malloc(8);
      std::memcpy(p, &pHeld, sizeof pHeld);
      ++gnHeld;
      return true;
    },
    [](void* p, const CValueType&, CExecContext*) noexcept {
      void* pHeld;
      std::memcpy(&pHeld, p, sizeof pHeld);
      std::free(pHeld);
      --gnHeld;
    },
    [](void*, const void*, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
      return ++gnCopies != 3;
    },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

}  // namespace

// A run of values of a registered kind that fails to copy part-way holds
// nothing afterwards: the values set up before the failure, and the one
// that failed, are given back.
TEST(StorageOperations, ARunThatFailsToCopyPartWayGivesBackWhatItSetUp) {
  const SStorageKind* pOwnKind = pStorageKind(kHoldingCode);
  RegisterStorageKind(kHoldingCode, &kHoldingKind);
  const CValueType type(kHoldingCode, 0);
  ASSERT_GE(type.nStorageSize(), sizeof(void*));
  for (uint32_t nCount : {2u, 3u, 4u}) {
    SCOPED_TRACE(nCount);
    gnHeld = gnCopies = 0;
    std::vector<uint8_t> source(size_t(nCount) * type.nStorageSize()), copy(source.size());
    CXError error;
    EXPECT_EQ(bCopyStorageRun(copy.data(), source.data(), type, u"v", 0, nCount, nullptr, &error), nCount < 3);
    if (nCount < 3) {
      EXPECT_EQ(gnHeld, int(nCount));
      FreeStorageRun(copy.data(), type, nCount, nullptr);
    }
    EXPECT_EQ(gnHeld, 0);
  }
  RegisterStorageKind(kHoldingCode, pOwnKind);
}
