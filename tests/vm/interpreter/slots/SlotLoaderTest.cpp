#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

std::u16string WideOf(const CStackEntry& slot) {
  const auto& text = *static_cast<const CRefString*>(slot.pValue());
  return text.pszGet() ? std::u16string(text.pszGet()) : std::u16string();
}

std::string AnsiOf(const CStackEntry& slot) {
  const auto& text = *static_cast<const CRefString*>(slot.pValue());
  return text.pszGetA() ? std::string(text.pszGetA()) : std::string();
}

// Storage bytes placed at an odd address, as values inside records lie.
struct SOddStorage {
  alignas(8) uint8_t ab[64] = {};
  uint8_t* p() { return ab + 1; }
  template <class T>
  uint8_t* Put(const T& value) {
    std::memcpy(p(), &value, sizeof value);
    return p();
  }
};

TEST(SlotLoaderTest, TextFormsBecomeNewOrSharedStrings) {
  static const char kPointed[] = "hi";
  static const char16_t kWide[] = u"wide";
  struct SCase {
    const char* pszName;
    uint16_t nTypeWord;
    std::string bytes;  // the storage (a pointer is put there instead when empty)
    const void* pPointer;
    uint16_t nCode;
    const char* pszAnsi;
    const char16_t* pszWide;
    CValueType source;
  };
  const SCase cases[] = {
      {"counted 8-bit", 21, std::string("\x03" "abcX", 5), nullptr, 19, "abc", nullptr, {}},
      {"inline 8-bit", 23, std::string("xyz\0", 4), nullptr, 19, "xyz", nullptr, {}},
      {"pointer to 8-bit", 18, "", kPointed, 19, "hi", nullptr, {}},
      {"pointer to wide", 110, "", kWide, 16, nullptr, u"wide", {}},
      // Fixed-length strings hold their characters inline, bounded by the length.
      {"fixed 8-bit", 19, "abcdefgh", nullptr, 19, "abcd", nullptr, CValueType(19, 4)},
      {"fixed wide", 16, std::string("x\0y\0z\0\0\0", 8), nullptr, 16, nullptr, u"xy", CValueType(16, 2)},
      {"count from the type", 22, "abcdef", nullptr, 19, "abc", nullptr, CValueType(22, 3)},
  };
  for (const SCase& c : cases) {
    SOddStorage storage;
    uint8_t* p = c.bytes.empty() ? storage.Put(c.pPointer) : storage.p();
    if (!c.bytes.empty()) std::memcpy(p, c.bytes.data(), c.bytes.size());
    CStackEntry slot{};
    ASSERT_TRUE(bLoadRaw(&slot, p, c.nTypeWord, c.source.nCode() ? &c.source : nullptr)) << c.pszName;
    EXPECT_EQ(slot.nCode(), c.nCode) << c.pszName;
    EXPECT_EQ(slot.m_nOwns, 1) << c.pszName;
    if (c.pszAnsi) {
      EXPECT_EQ(AnsiOf(slot), c.pszAnsi) << c.pszName;
    }
    if (c.pszWide) {
      EXPECT_EQ(WideOf(slot), c.pszWide) << c.pszName;
    }
    // A copy of the slot counts once more; clearing it gives that back.
    const auto& text = *static_cast<const CRefString*>(slot.pValue());
    const int32_t nLoaded = text.nRefCount();
    CStackEntry copy{};
    copy.Duplicate(slot);
    EXPECT_EQ(text.nRefCount(), nLoaded + 1) << c.pszName;
    copy.Clear(nullptr);
    EXPECT_EQ(text.nRefCount(), nLoaded) << c.pszName;
    slot.Clear(nullptr);
  }
}

TEST(SlotLoaderTest, CodePageTextAndEightBitDatesAndTimes) {
  CRefString ansi;
  ansi.nAssignAnsi("caf\xe9", 4);
  SOddStorage handle;
  CStackEntry slot{};
  ASSERT_TRUE(bLoadRaw(&slot, handle.Put(ansi), 134));
  EXPECT_EQ(slot.nCode(), 16);
  EXPECT_EQ(WideOf(slot), u"caf\u00e9");
  slot.Clear(nullptr);

  // Dates keep 8 characters and times 9, each followed by a zero byte.
  ASSERT_TRUE(bLoadRaw(&slot, "2026122199", 128));
  EXPECT_EQ(slot.nCode(), 128);
  EXPECT_STREQ(reinterpret_cast<const char*>(slot.m_abValue), "20261221");
  ASSERT_TRUE(bLoadRaw(&slot, "1230", 0x181));
  EXPECT_EQ(slot.nCode(), 0x181);
  EXPECT_STREQ(reinterpret_cast<const char*>(slot.m_abValue), "1230");
  EXPECT_EQ(slot.m_nOwns, 0);
}

TEST(SlotLoaderTest, ArraysByTheirSourceType) {
  // A 4130 source: the slot holds its own reference on the array (a missing
  // one frees the array before its last release).
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
  ASSERT_NE(pArray, nullptr);
  SOddStorage storage;
  const CValueType dynamic(kVtDynamicArray, 0);
  CStackEntry slot{};
  ASSERT_TRUE(bLoadRaw(&slot, storage.Put(pArray), 34, &dynamic));
  EXPECT_EQ(slot.nCode(), kVtDynamicArray);
  EXPECT_EQ(slot.pPointer(), pArray);
  slot.Clear(nullptr);
  pArray->Release(nullptr);

  // An element reference holds its own reference too.
  alignas(8) uint8_t abStorage[8] = {};
  CVariable* pVariable = pAllocVariable(CValueType(8, 0), abStorage, nullptr, 0);
  ASSERT_NE(pVariable, nullptr);
  ASSERT_TRUE(bLoadRaw(&slot, storage.Put(pVariable), 138));
  EXPECT_EQ(slot.nCode(), kSlotVariableRef);
  slot.Clear(nullptr);
  pVariable->Release();

  // A 34 source: the declaration without a value.
  const CValueType declared(34, 0);
  ASSERT_TRUE(bLoadRaw(&slot, storage.p(), 34, &declared));
  EXPECT_EQ(slot.nCode(), 34);
  EXPECT_EQ(slot.pPointer(), nullptr);
  slot.Clear(nullptr);

  // Without a source type, or for a code that has no loader, the slot is
  // left as it was.
  slot.SetInt32(7);
  EXPECT_FALSE(bLoadRaw(&slot, storage.p(), 34));
  EXPECT_FALSE(bLoadRaw(&slot, storage.p(), 29));
  EXPECT_EQ(slot.nCode(), 8);
  EXPECT_EQ(slot.Get<int32_t>(), 7);
}

}  // namespace
