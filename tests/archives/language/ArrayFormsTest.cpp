// The array overloads of the object form on values bound to the files of
// a zipArchive variable: deleting removes each file an element stands for,
// once, whatever the order of the elements; an element of another
// variable, a free-standing one, one that cannot be fetched and a place
// past the last file end the call before anything is deleted.
#include <gtest/gtest.h>

#include <vector>

#include "archives/language/ArchiveTypeObjects.h"
#include "archives/language/ObjectFormHandlers.h"
#include "common/errors/CXError.h"
#include "tests/archives/ArchiveFixtures.h"
#include "tests/archives/ListedArray.h"

namespace {

using namespace archive_fixtures;
using namespace archives;

class ArrayFormsTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    variable = CArchiveObject::pCreate();
    other = CArchiveObject::pCreate();
    ASSERT_EQ(variable->Variable().nCreate(Device("a.zip"), 0), 0);
    ASSERT_EQ(other->Variable().nCreate(Device("b.zip"), 0), 0);
    for (const char16_t* name : {u"w.txt", u"x.txt", u"y.txt", u"z.txt"})
      ASSERT_EQ(variable->Variable().nAddBuffer("data", name, 0), 0);
    ASSERT_EQ(other->Variable().nAddBuffer("data", u"o.txt", 0), 0);
  }
  void TearDown() override {
    for (CArchivedFileObject* value : values) value->Release();
    variable->Release();
    other->Release();
    ArchiveTest::TearDown();
  }
  // A value bound to the place (0-based) of the object's archive.
  void* Bound(CArchiveObject* to, int32_t place) {
    CArchivedFileObject* value = CArchivedFileObject::pCreate();
    value->Value().Bind(to->SharedVariable(), place);
    values.push_back(value);
    return static_cast<IArchiveLanguageObject*>(value);
  }
  void* FreeStanding() {
    CArchivedFileObject* value = CArchivedFileObject::pCreate();
    values.push_back(value);
    return static_cast<IArchiveLanguageObject*>(value);
  }
  // Deletes the array's files; the error the call reported goes to error.
  void Delete(ListedArray& array) {
    void* block[] = {static_cast<IArrayArgument*>(&array)};
    error.Reset();
    ObjectDeleteArchivedFiles(static_cast<IArchiveLanguageObject*>(variable), block, nullptr, &error);
  }
  std::u16string Names() {
    std::u16string list;
    variable->Variable().nGetNameList(&list);
    return list;
  }

  CArchiveObject* variable = nullptr;
  CArchiveObject* other = nullptr;
  std::vector<CArchivedFileObject*> values;
  CXError error;
};

TEST_F(ArrayFormsTest, EachFileAnElementStandsForIsDeletedOnce) {
  ListedArray array({Bound(variable, 1), nullptr, Bound(variable, 0), Bound(variable, 3), Bound(variable, 1)});
  Delete(array);
  EXPECT_EQ(error.nCode, 0);
  EXPECT_EQ(Names(), u"y.txt");
}

TEST_F(ArrayFormsTest, ARefusedElementEndsTheCallBeforeAnyDeletion) {
  int* const unfetchable = &ListedArray::unfetchable;
  struct Case {
    const char* why;
    std::vector<void*> elements;
    int32_t error;
  } const cases[] = {
      {"a value of another variable", {Bound(variable, 0), Bound(other, 0)}, 420141},
      {"a free-standing value", {Bound(variable, 0), FreeStanding()}, 420141},
      {"an element that cannot be fetched, with the array's error", {Bound(variable, 0), unfetchable}, 2304},
      {"a place past the last file", {Bound(variable, 0), Bound(variable, 4)}, 420101},
  };
  for (const Case& c : cases) {
    ListedArray array(c.elements);
    Delete(array);
    EXPECT_EQ(error.nCode, c.error) << c.why;
    EXPECT_EQ(Names(), u"w.txt\r\nx.txt\r\ny.txt\r\nz.txt") << c.why;
  }
}

TEST_F(ArrayFormsTest, ValuesBoundToTheSameVariableAreNotAddedAgain) {
  ListedArray array({Bound(variable, 0), Bound(other, 0)});
  void* block[] = {static_cast<IArrayArgument*>(&array)};
  ObjectAddArchivedFiles(static_cast<IArchiveLanguageObject*>(variable), block, nullptr, &error);
  EXPECT_EQ(error.nCode, 0);
  EXPECT_EQ(Names(), u"w.txt\r\nx.txt\r\ny.txt\r\nz.txt\r\no.txt") << "the other archive's file copied in";
}

}  // namespace
