// Value sets of a catalogue: lookups by plain and qualified names, the
// flattened value list and the clearing that frees the value objects.
#include "vm/types/catalog/ValueSets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/catalog/ClassCatalog.h"

namespace {

// A value that sorts itself as its answer says and counts its deletion.
class Value : public IValueSetValue {
 public:
  // An answer of 1 or 2 makes the value hand itself to the sorter. With another answer, such as 5,
  // it adds nothing and reports just the number, which gives the tests a value that refuses.
  Value(int* deleted, bool own, int32_t answer = 1) : m_deleted(deleted), m_own(own), m_answer(answer) {}
  ~Value() override { ++*m_deleted; }
  int32_t nSort(IValueSetSorter& sorter) noexcept override {
    if (m_answer == 1 || m_answer == 2) sorter.Add(this, m_own);
    return m_answer;
  }

 private:
  // Points at a counter in the test, which must outlive the value because the destructor writes
  // through it.
  int* m_deleted;
  bool m_own;
  int32_t m_answer;
};

class Libraries : public IClassLibrary {
 public:
  CClassCatalog* pLibraryCatalog(const char16_t* name) noexcept override {
    // The lookup builds a std::u16string from the pointer, so the name must not be null, and it
    // compares case exactly.
    auto it = others.find(name);
    return it == others.end() ? nullptr : it->second;
  }
  CClassCatalog* pMainCatalog() noexcept override { return main; }
  bool bFindClassElement(const char16_t*, SClassElement*) noexcept override { return false; }
  bool bInitialisesStatics() noexcept override { return false; }
  int32_t nRunClassCode(CClassDescription*, uint32_t, CExecContext*) noexcept override { return 1; }
  std::map<std::u16string, CClassCatalog*> others;
  CClassCatalog* main = nullptr;
};

CValueSet* Add(CClassCatalog& catalog, const char16_t* name) {
  auto* set = new CValueSet(CValueSet::EKind::kEnumeration, name);
  // EXPECT_TRUE, since the ASSERT macros return without a value and can't be used in a function
  // that returns a pointer.
  EXPECT_TRUE(catalog.bAddValueSet(set));
  set->Release();  // the catalogue keeps its own reference
  // The caller gets a borrowed pointer, good for as long as the catalogue keeps its reference.
  return set;
}

TEST(ValueSets, AreFoundByPlainAndQualifiedNames) {
  // Declared before the catalogues, which hold its address, so that it is destroyed after them.
  Libraries libraries;
  CClassCatalog app(&libraries), geo(&libraries), mainLibrary(&libraries);
  libraries.others[u"Geo"] = &geo;
  libraries.main = &mainLibrary;
  CValueSet* colour = Add(app, u"Colour");
  CValueSet* shape = Add(geo, u"Shape");
  CValueSet* size = Add(mainLibrary, u"Size");

  // Geo.Size is found although Geo has no Size, because the main library is asked as well. Shape
  // without a qualifier is not looked for in Geo, and an unknown library gives nothing even though
  // app itself has a Colour.
  struct {
    const char16_t* name;
    const char16_t* library;
    CValueSet* found;
  } cases[] = {{u"COLOUR", nullptr, colour}, {u"Geo.shape", nullptr, shape}, {u"Shape", u"Geo", shape},
               {u"Geo.Size", nullptr, size},  {u"Shape", nullptr, nullptr},  {u"Geo.Colour2", nullptr, nullptr},
               {u"Colour", u"Nowhere", nullptr}};
  for (const auto& c : cases) {
    // Without the reset, code 2411 from a failed lookup could still stand when a later, successful
    // case expects 0.
    app.Error().Reset();
    EXPECT_EQ(app.pFindValueSet(c.name, c.library), c.found);
    EXPECT_EQ(app.Error().nCode, c.found ? 0u : 2411u);
  }
}

TEST(ValueSets, FlattenPutsOwnValuesFirstAndOnlyOnce) {
  int deleted = 0;
  auto* set = new CValueSet(CValueSet::EKind::kCombination, u"Options");
  // Added first but not marked as own, so it must move behind the two own values, which keep their
  // order of adding.
  Value* other = new Value(&deleted, false);
  Value* first = new Value(&deleted, true);
  Value* second = new Value(&deleted, true, 2);
  for (Value* v : {other, first, second}) ASSERT_TRUE(set->bAddValue(v));
  ASSERT_TRUE(set->bFlatten());
  EXPECT_EQ(set->Flattened(), (std::vector<IValueSetValue*>{first, second, other}));
  // A second call on a built list must not append the values again.
  ASSERT_TRUE(set->bFlatten());
  EXPECT_EQ(set->Flattened().size(), 3u);

  // The new value makes the list out of date, and its answer of 5 makes the rebuild fail, so the
  // set no longer counts as flattened.
  ASSERT_TRUE(set->bAddValue(new Value(&deleted, true, 5)));  // refuses to sort
  EXPECT_FALSE(set->bFlatten());
  EXPECT_FALSE(set->bFlattened());
  set->Release();
  // Four values were handed over, and the set frees them whatever their own flag or answer: the
  // refusing value and the one not marked as own are counted too.
  EXPECT_EQ(deleted, 4);
}

TEST(ValueSets, ValuesAreFoundFromManyThreadsBeforeTheListIsBuilt) {
  // Comparisons and conversions look values up from any thread; the first
  // lookups of a set build its list while the others wait for it.
  constexpr uint32_t kValues = 512, kThreads = 8;
  // A set builds its list once, so each round needs a new set to meet the first lookup again.
  for (int round = 0; round < 20; ++round) {
    int deleted = 0;
    auto* set = new CValueSet(CValueSet::EKind::kEnumeration, u"Colour");
    std::vector<IValueSetValue*> values;
    for (uint32_t i = 0; i < kValues; ++i) {
      values.push_back(new Value(&deleted, true));
      ASSERT_TRUE(set->bAddValue(values.back()));
    }
    std::atomic<int> misplaced{0};
    std::atomic<uint32_t> ready{0};
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // The threads wait until the eighth has arrived, so that their lookups start close
        // together and compete to build the list.
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        // Steps of 61 give the indexes 0, 61 and so on up to 427, all below 512, so no two threads
        // look for the same value.
        const uint32_t i = (t * 61) % kValues;
        uint32_t position = kValues;
        // The values are own ones added in order, so value i must stand at position i. An atomic
        // counter collects failures, which the main thread checks after the join.
        if (!set->bPositionOf(values[i], &position) || position != i) ++misplaced;
      });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(misplaced.load(), 0);
    set->Release();
    EXPECT_EQ(deleted, int(kValues));
  }
}

TEST(ValueSets, CatalogueClearFreesTheValuesOfItsSets) {
  int deleted = 0;
  Libraries libraries;
  auto catalog = std::make_unique<CClassCatalog>(&libraries);
  auto* set = new CValueSet(CValueSet::EKind::kEnumeration, u"Colour");
  ASSERT_TRUE(set->bAddValue(new Value(&deleted, true)));
  // Unlike in Add, the reference from new is not released here, so the set now has two holders.
  ASSERT_TRUE(catalog->bAddValueSet(set));
  catalog->Clear();
  EXPECT_EQ(deleted, 1);  // cleared while the caller still holds the set
  EXPECT_EQ(catalog->nValueSetCount(), 1u);  // the slots stay
  // Zero shows that Clear gave up the catalogue's reference, although the slot is still counted.
  EXPECT_EQ(set->Release(), 0);
}

// Reads one value per byte left in the stream; refuses an empty stream.
class Reader final : public IValueSetReader {
 public:
  explicit Reader(int* deleted) : deleted(deleted) {}
  bool bReadValueSet(CValueSet& set, CBinaryStream& stream) noexcept override {
    if (stream.nSize() == 0) return false;
    // The bytes are counted but not looked at, so a stream of two bytes gives two values whatever
    // they hold.
    for (uint32_t i = 0; i < stream.nSize(); ++i) set.bAddValue(new Value(deleted, true));
    return true;
  }
  int* deleted;
};

TEST(ValueSets, RegisteredEnumerationIsReadByTheModuleAndFoundByName) {
  // Declared before the catalogue, so the counter still exists if values are freed when the
  // catalogue is destroyed.
  int deleted = 0;
  Libraries libraries;
  CClassCatalog catalog(&libraries);
  Reader reader(&deleted);
  CBinaryStream empty;
  // A reader that refuses must leave no half-registered set behind, hence the count of 0.
  EXPECT_FALSE(catalog.bRegisterValueSet(u"Broken", reader, empty));
  EXPECT_EQ(catalog.nValueSetCount(), 0u);

  CBinaryStream stream;
  const uint8_t bytes[2] = {1, 2};
  stream.WriteBytes(bytes, 2);
  ASSERT_TRUE(catalog.bRegisterValueSet(u"Colour", reader, stream));
  CValueSet* set = catalog.pFindValueSet(u"Colour", nullptr);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Kind(), CValueSet::EKind::kEnumeration);
  catalog.Clear();
  EXPECT_EQ(deleted, 2);
}

}  // namespace
