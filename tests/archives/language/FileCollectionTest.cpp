// The file collection a zipArchive variable's member hands out: keys of
// every kind designate a place (a name in any case, a 1-based number, any
// other key the first place), out of range and without archive the element
// is refused with the archive's messages, and each element is a new value
// bound to its entry that keeps the variable alive.
#include <gtest/gtest.h>

#include "archives/language/ArchiveTypeObjects.h"
#include "archives/language/ArchiveTypeRecords.h"
#include "archives/language/ArchiveTypeRoutines.h"
#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "tests/archives/ArchiveFixtures.h"

namespace {

using namespace archive_fixtures;
using namespace archives;

class FileCollectionTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    variable = CArchiveObject::pCreate();
    ASSERT_EQ(variable->Variable().nCreate(Device("a.zip"), 0), 0);
    for (const char16_t* name : {u"one.txt", u"two.txt", u"three.txt"})
      ASSERT_EQ(variable->Variable().nAddBuffer("data", name, 0), 0);
    // The collection as the machine reaches it: the member record's accessor.
    const ArchiveTypeRecord* record = ArchiveTypeRecords()[0];
    ASSERT_EQ(record->memberCount, 1u);
    const auto* member = reinterpret_cast<const ArchiveMemberRecord*>(record->members);
    const auto accessor = reinterpret_cast<MemberAccessor>(member->accessor);
    collection = static_cast<IKeyedCollectionFace*>(accessor(static_cast<IArchiveLanguageObject*>(variable)));
  }
  void TearDown() override {
    if (collection) collection->Release();
    if (variable) variable->Release();
    ArchiveTest::TearDown();
  }
  // The name of the element of the key; the message of its refusal.
  std::u16string NameAt(const CTypedValue& key) {
    error.Reset();
    void* element = collection->pElementByKey(key, &error);
    if (!element) return u"";
    CArchivedFileObject* file = CArchivedFileObject::pFrom(element);
    std::u16string name;
    file->Value().nName(&name);
    EXPECT_EQ(file->Value().pVariable(), &variable->Variable());
    file->Release();
    return name;
  }

  CArchiveObject* variable = nullptr;
  IKeyedCollectionFace* collection = nullptr;
  CXError error;
};

TEST_F(FileCollectionTest, KeysDesignateTheirPlace) {
  struct Case {
    const char* why;
    CTypedValue key;
    std::u16string name;
    uint32_t message;
  };
  auto text = [](const char16_t* s) { CTypedValue v; v.SetString(s); return v; };
  auto number = [](int32_t n) { CTypedValue v; v.SetInt32(n); return v; };
  auto wide = [](int64_t n) { CTypedValue v; v.SetInt64(n); return v; };
  CTypedValue real;
  real.SetType(kTypeReal64);
  const Case cases[] = {
      {"a name in other case", text(u"TWO.TXT"), u"two.txt", 0},
      {"a name not there", text(u"four.txt"), u"", 420101},
      {"the first number", number(1), u"one.txt", 0},
      {"the last number", wide(3), u"three.txt", 0},
      {"one past the last", number(4), u"", 420101},
      {"zero", number(0), u"", 420101},
      {"a negative number", number(-1), u"", 420101},
      {"past the 32-bit range", wide(int64_t(1) << 32), u"", 420101},
      {"another kind of key", real, u"one.txt", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameAt(c.key), c.name) << c.why;
    EXPECT_EQ(error.nCode, c.message) << c.why;
  }
}

TEST_F(FileCollectionTest, PositionsCountAndKeysFollowTheArchive) {
  EXPECT_EQ(collection->nCount(nullptr), 3);
  CTypedValue key;
  EXPECT_EQ(collection->nKeyAt(2, &key, &error), 0u);
  const char16_t* name = nullptr;
  ASSERT_EQ(key.nGetTextW(&name), 0);
  EXPECT_EQ(std::u16string(name), u"three.txt");
  EXPECT_EQ(collection->nKeyAt(3, &key, &error), 0x80000001u);
  EXPECT_EQ(error.nCode, 420101u);
  error.Reset();
  void* element = collection->pElementAt(0, &error);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(CArchivedFileObject::pFrom(element)->Value().nPlace(), 0);
  static_cast<IArchiveLanguageObject*>(element)->Release();
  EXPECT_EQ(collection->pElementAt(3, &error), nullptr);

  variable->Variable().Close();
  EXPECT_EQ(collection->nCount(nullptr), 0);
  error.Reset();
  EXPECT_EQ(collection->pElementAt(0, &error), nullptr);
  EXPECT_EQ(error.nCode, 420141u);
}

// An element keeps its variable: it still reads its entry once the
// machine let the variable go.
TEST_F(FileCollectionTest, AnElementOutlivesTheVariableObject) {
  void* element = collection->pElementAt(1, &error);
  ASSERT_NE(element, nullptr);
  collection->Release();
  variable->Release();
  collection = nullptr;
  variable = nullptr;
  std::u16string name;
  EXPECT_EQ(CArchivedFileObject::pFrom(element)->Value().nName(&name), 0);
  EXPECT_EQ(name, u"two.txt");
  static_cast<IArchiveLanguageObject*>(element)->Release();
}

}  // namespace
