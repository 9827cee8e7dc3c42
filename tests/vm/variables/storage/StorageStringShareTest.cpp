// Strings stored over strings of the same kind share the counted text.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

CRefString Text(uint16_t code, const char* psz) {
  CRefString s;
  if (code == kTypeString) {
    std::u16string wide(psz, psz + std::char_traits<char>::length(psz));
    s.nAssignWideZ(wide.c_str());
  } else {
    s.nAssignAnsi(psz, int32_t(std::char_traits<char>::length(psz)));
  }
  return s;
}

TEST(StorageStringShare, SameKindSharesAndReleasesTheOldText) {
  for (uint16_t code : {uint16_t(kTypeString), uint16_t(kTypeAnsiString)}) {
    const CValueType type(code, 0);
    CRefString old = Text(code, "old");
    CRefString value = Text(code, "value");
    uint8_t storage[4];
    StoreStorage<void*>(storage, nullptr);
    ASSERT_EQ(nConvertIntoStorage(&old, code, storage, type, 0), kResultOk);
    EXPECT_EQ(old.nRefCount(), 2) << code;
    ASSERT_EQ(nConvertIntoStorage(&value, code, storage, type, 0), kResultOk);
    EXPECT_EQ(LoadStorage<char*>(storage), value.pText()) << code;
    EXPECT_EQ(value.nRefCount(), 2) << code;
    EXPECT_EQ(old.nRefCount(), 1) << "the replaced text is released";
    // Storing the held text again changes nothing.
    CRefString held;
    held = value;
    ASSERT_EQ(nConvertIntoStorage(&held, code, storage, type, 0), kResultOk);
    EXPECT_EQ(value.nRefCount(), 3) << code;
    FreeStorageForType(type, storage);
    EXPECT_EQ(value.nRefCount(), 2) << code;
  }
}

TEST(StorageStringShare, OtherKindsAreStillConverted) {
  CRefString wide = Text(kTypeString, "abc");
  uint8_t storage[4];
  StoreStorage<void*>(storage, nullptr);
  const CValueType ansi(kTypeAnsiString, 0);
  ASSERT_EQ(nConvertIntoStorage(&wide, kTypeString, storage, ansi, 0), kResultOk);
  char* handle = LoadStorage<char*>(storage);
  EXPECT_NE(handle, wide.pText());
  EXPECT_STREQ(reinterpret_cast<CRefString*>(&handle)->pszGetA(), "abc");
  EXPECT_EQ(wide.nRefCount(), 1);
  FreeStorageForType(ansi, storage);
}

}  // namespace
