/*
 * Tests how a class catalogue finds, loads, forgets and releases class descriptions, and how their
 * static data is set up and ended. A fake library supplies encoded class blocks by name, resolves
 * other libraries, and records the class code that it is asked to run. A lookup goes from the
 * catalogue to that library, the block is read into a description, and base classes come back
 * through the same catalogue. Failures are read from the catalogue's error. Later tests build
 * descriptions by hand to control the types of the static members, and those have to be dropped by
 * the test itself.
 */
#include "vm/types/catalog/ClassCatalog.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>

#include "common/binarystream/BinaryStream.h"
#include "common/strings/CRefString.h"
#include "tools/fixturekit/ClassBlockWriter.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/Instance.h"

namespace {

// Describes a class with an "Id" member and, when staticOffset is given, a static "Total" member.
// The value ~0u means no static, so that offset 0 stays usable. Sizes grow by 4 bytes for each
// base: with one base the instance size is 8 and the base size 4.
fixture::ClassBlock Block(const std::u16string& name, std::vector<std::u16string> bases = {},
                          uint32_t staticOffset = ~0u) {
  fixture::ClassBlock b;
  b.name = name;
  b.instanceSizes = fixture::SameLayout(4 + 4 * uint32_t(bases.size()));
  b.baseSizes = fixture::SameLayout(4 * uint32_t(bases.size()));
  for (const std::u16string& base : bases) b.bases.push_back({base, 2});
  b.variables = {{u"Id", 0x02, {8, 0}, fixture::SameLayout(0), {}}};
  if (staticOffset != ~0u) b.variables.push_back({u"Total", 0x42, {8, 0}, fixture::SameLayout(staticOffset), {}});
  return b;
}

// One library: its class blocks, the libraries it reaches by name, and the
// record of the class code it was asked to run.
class FakeLibrary : public IClassLibrary, public IClassReaderContext {
 public:
  explicit FakeLibrary(std::u16string name) : name(std::move(name)) {}

  CClassCatalog* pLibraryCatalog(const char16_t* library) noexcept override {
    // Library names are matched exactly here, unlike class names in the catalogue; a null answer
    // means that no such library is known.
    auto it = others.find(library);
    return it == others.end() ? nullptr : &it->second->catalog;
  }
  CClassCatalog* pMainCatalog() noexcept override { return &catalog; }
  bool bFindClassElement(const char16_t* className, SClassElement* out) noexcept override {
    auto it = blocks.find(className);
    if (it == blocks.end()) return false;
    *out = {&catalog, this, 7, it->second.data(), uint32_t(it->second.size())};
    return true;
  }
  bool bInitialisesStatics() noexcept override { return true; }
  int32_t nRunClassCode(CClassDescription* d, uint32_t kind, CExecContext*) noexcept override {
    // The order of these entries is what the tests compare; code of a kind other than
    // initialisation is recorded as "term".
    runs.push_back(std::u16string(kind == kStaticInitialisationKind ? u"init " : u"term ") + d->Name());
    // The class's initialisation uses the class itself.
    if (reenter && kind == kStaticInitialisationKind) reentered = d->bInitStatics(nullptr);
    return 1;
  }
  IClassListReporter* pWarnings() noexcept override { return warnings; }

  CClassDescription* pResolveClass(const char16_t* className) noexcept override {
    // Bases are resolved by the same catalogue, which is why loading "Car" also loads "Vehicle".
    return catalog.pGetClass(className);
  }
  uint32_t nLayoutVariant() noexcept override { return 0; }
  uint32_t nFormatNumber() noexcept override { return 3; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return nullptr; }
  bool bCodeElementText(uint64_t, std::u16string&) noexcept override { return false; }
  CProcedure* pResolveProcedure(uint64_t, int32_t) noexcept override { return nullptr; }

  // A second block with the same name replaces the first.
  void Add(const fixture::ClassBlock& block) { blocks[block.name] = fixture::ClassBlockBytes(block); }
  bool reenter = false;
  bool reentered = false;
  IClassListReporter* warnings = nullptr;

  std::u16string name;
  CClassCatalog catalog{this};
  std::map<std::u16string, fixture::Bytes> blocks;
  std::map<std::u16string, FakeLibrary*> others;
  std::vector<std::u16string> runs;
};

TEST(ClassCatalog, ClassesAreLoadedOnceAndFoundIgnoringCase) {
  FakeLibrary app(u"App");
  app.Add(Block(u"Vehicle"));
  app.Add(Block(u"Car", {u"Vehicle"}));
  CClassDescription* car = app.catalog.pGetClass(u"Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->Name(), u"Car");
  EXPECT_EQ(car->nDataDisplacement(), kLoadedByNameDisplacement);
  EXPECT_EQ(app.catalog.nLoadedCount(), 2u);  // the base was loaded for it
  // The library knows the block only as "Car", so this match ignoring case comes from the class
  // already loaded.
  EXPECT_EQ(app.catalog.pGetClass(u"CAR"), car);
  EXPECT_EQ(app.catalog.pFindLoaded(u"vehicle", nullptr), app.catalog.pGetClass(u"Vehicle"));
  EXPECT_EQ(app.catalog.nLoadedCount(), 2u);
}

TEST(ClassCatalog, QualifiedNameUsesThatLibrarysClass) {
  FakeLibrary app(u"App");
  FakeLibrary geo(u"Geo");
  app.others[u"Geo"] = &geo;
  app.Add(Block(u"Shape"));
  // Only this Shape has a static member, so its static size of 4 shows that the block came from
  // Geo.
  geo.Add(Block(u"Shape", {}, 0));
  CClassDescription* own = app.catalog.pGetClass(u"Shape");
  CClassDescription* theirs = app.catalog.pGetClass(u"Geo.Shape");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(own, theirs);
  EXPECT_EQ(theirs->pCatalog(), &geo.catalog);
  EXPECT_EQ(theirs->m_nStaticSize, 4u);
}

TEST(ClassCatalog, FailedLookupsLeaveTheirReason) {
  struct Case {
    const char16_t* name;
    // A name or library that cannot be found gives 2411; a block that is found but cannot be read
    // gives 2408.
    int32_t error;
  } cases[] = {{u"Missing", 2411}, {u"Nowhere.Shape", 2411}, {u"Geo.Missing", 2411}, {u"Broken", 2408}};
  for (const Case& c : cases) {
    FakeLibrary app(u"App");
    FakeLibrary geo(u"Geo");
    app.others[u"Geo"] = &geo;
    app.blocks[u"Broken"] = {0x1A, 0x00, 0x03};
    EXPECT_EQ(app.catalog.pGetClass(c.name), nullptr) << std::string(c.name, c.name + 1);
    EXPECT_EQ(app.catalog.Error().nCode, c.error);
    // A failed load must not leave a partly read class in the catalogue.
    EXPECT_EQ(app.catalog.nLoadedCount(), 0u);
  }
}

// Class blocks come from compiled code: a damaged one is refused as not
// read, and a size its instance block cannot hold is damage too.
TEST(ClassCatalog, DamagedClassBlocksAreNotRead) {
  struct Case {
    const char* what;
    void (*editBlock)(fixture::ClassBlock&);
    size_t cut;  // bytes taken off the end
    bool read;
  };
  // The whole block and the largest allowed size are expected to load, so the refusals next to
  // them show exactly where the limit lies: kMaxInstanceDataSize passes and one more does not.
  const Case cases[] = {
      {"whole", nullptr, 0, true},
      {"one byte short", nullptr, 1, false},
      {"end tag short", nullptr, 2, false},
      {"instance size that wraps", [](fixture::ClassBlock& b) { b.instanceSizes = fixture::SameLayout(0xFFFFFFF0); },
       0, false},
      {"largest instance size", [](fixture::ClassBlock& b) { b.instanceSizes = fixture::SameLayout(kMaxInstanceDataSize); },
       0, true},
      {"one past the largest instance size",
       [](fixture::ClassBlock& b) { b.instanceSizes = fixture::SameLayout(kMaxInstanceDataSize + 1); }, 0, false},
      {"bases that wrap when summed",
       [](fixture::ClassBlock& b) {
         b.version = 84;
         // Half has an instance size of 0x80000000, so two of them add up to 0x100000000, which is
         // 0 in 32 bits.
         b.bases = {{u"Half", 2}, {u"Half", 2}};
       },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLibrary app(u"App");
    fixture::ClassBlock half = Block(u"Half");
    half.instanceSizes = fixture::SameLayout(0x80000000);
    app.Add(half);
    fixture::ClassBlock b = Block(u"Shape");
    if (c.editBlock) c.editBlock(b);
    app.Add(b);
    // The cut is made on the encoded bytes, after the edit, so the block itself is complete except
    // for its end.
    app.blocks[u"Shape"].resize(app.blocks[u"Shape"].size() - c.cut);
    CClassDescription* shape = app.catalog.pGetClass(u"Shape");
    EXPECT_EQ(shape != nullptr, c.read);
    if (!c.read) EXPECT_EQ(app.catalog.Error().nCode, 2408);
  }
}

TEST(ClassCatalog, AnInstanceBlockTooLargeToSizeIsNotMade) {
  FakeLibrary app(u"App");
  app.Add(Block(u"Shape"));
  CClassDescription* shape = app.catalog.pGetClass(u"Shape");
  ASSERT_NE(shape, nullptr);
  // Set by hand after loading, because the reader refuses such a size in a block. It leaves too
  // little room below the 32-bit limit for anything of 16 bytes or more to be added.
  shape->m_nInstanceSize = 0xFFFFFFF0;
  EXPECT_EQ(CInstance::pNew(shape), nullptr);
  // Puts back the size that Block gives a class without bases before the catalogue is destroyed.
  shape->m_nInstanceSize = 4;
}

TEST(ClassCatalog, DeferredClassIsReadOnFirstUse) {
  FakeLibrary app(u"App");
  const fixture::Bytes bytes = fixture::ClassBlockBytes(Block(u"Later"));
  CBinaryStream stream;
  ASSERT_TRUE(stream.WriteBytes(bytes.data(), uint32_t(bytes.size())));
  // Writing left the position at the end, and registration has to start at the first byte of the
  // block.
  stream.bSetPosition(0);
  ASSERT_TRUE(app.catalog.bRegisterDeferred(u"Later", &app, stream, uint32_t(bytes.size())));
  CDeferredClassDescription* deferred = app.catalog.pFindDeferred(u"LATER");
  ASSERT_NE(deferred, nullptr);
  // Finding a deferred class does not read it, so its name is still empty.
  EXPECT_TRUE(deferred->Name().empty());
  // The first real use fills in the same description, so pointers obtained earlier stay good.
  EXPECT_EQ(app.catalog.pGetDeferredClass(u"later"), deferred);
  EXPECT_EQ(deferred->Name(), u"Later");
  EXPECT_EQ(deferred->m_variables.size(), 1u);
  EXPECT_EQ(app.catalog.pGetDeferredClass(u"Sooner"), nullptr);
  EXPECT_EQ(app.catalog.Error().nCode, 2411);
}

// Registers a deferred class block under a name.
void RegisterDeferred(FakeLibrary& library, const std::u16string& name, const std::u16string& className) {
  // The registered name and the name inside the block are separate, which lets a plain "Shape"
  // block be filed under a name with dots.
  const fixture::Bytes bytes = fixture::ClassBlockBytes(Block(className));
  CBinaryStream stream;
  ASSERT_TRUE(stream.WriteBytes(bytes.data(), uint32_t(bytes.size())));
  stream.bSetPosition(0);
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_TRUE(library.catalog.bRegisterDeferred(name.c_str(), &library, stream, uint32_t(bytes.size())));
}

TEST(ClassCatalog, NameWithTwoDotsIsLookedUpInTheLibraryBeforeTheFirstDot) {
  FakeLibrary app(u"App");
  FakeLibrary geo(u"Geo");
  app.others[u"Geo"] = &geo;
  RegisterDeferred(geo, u"Plane.Shape", u"Shape");
  RegisterDeferred(app, u"Other.Plane.Shape", u"Shape");
  CClassDescription* theirs = app.catalog.pGetDeferredClassQualified(u"Geo.Plane.Shape");
  ASSERT_NE(theirs, nullptr);
  // "Geo" selects the library, and everything after the first dot, "Plane.Shape", is looked up
  // there as one name.
  EXPECT_EQ(theirs, geo.catalog.pFindDeferred(u"Plane.Shape"));
  // No library of that name: the whole name is looked up here.
  CClassDescription* own = app.catalog.pGetDeferredClassQualified(u"Other.Plane.Shape");
  EXPECT_EQ(own, app.catalog.pFindDeferred(u"Other.Plane.Shape"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(app.catalog.pGetDeferredClassQualified(u"Geo.Plane.Missing"), nullptr);
}

TEST(ClassCatalog, StaticsRunBasesFirstAndOnce) {
  FakeLibrary app(u"App");
  app.Add(Block(u"Vehicle", {}, 0));
  app.Add(Block(u"Car", {u"Vehicle"}, 0));
  CClassDescription* car = app.catalog.pGetClass(u"Car");
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->bInitStatics(nullptr));
  ASSERT_TRUE(car->bInitStatics(nullptr));
  // Two calls give two entries, not four: the second call finds the statics already set up.
  EXPECT_EQ(app.runs, (std::vector<std::u16string>{u"init Vehicle", u"init Car"}));
  EXPECT_NE(car->m_pStaticData, nullptr);

  EXPECT_TRUE(car->bTermStatics(nullptr));
  EXPECT_TRUE(car->bTermStatics(nullptr));
  EXPECT_EQ(app.runs.back(), u"term Car");
  // Ending Car's statics runs no code for Vehicle, and the second call adds nothing, so the count
  // is 3.
  EXPECT_EQ(app.runs.size(), 3u);
  EXPECT_EQ(car->m_pStaticData, nullptr);
  app.catalog.ReleaseStatics(&app);
  // Releasing the statics also empties the catalogue of its classes.
  EXPECT_EQ(app.catalog.nLoadedCount(), 0u);
}

// A forgotten class (its statics ended) leaves the catalogue and is read
// afresh on its next use; one that an instance holds stays whole for it
// until the instance goes.
TEST(ClassCatalog, AForgottenClassIsReadAfreshAndStaysWholeForItsInstances) {
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "held by an instance" : "not held");
    FakeLibrary app(u"App");
    app.Add(Block(u"Vehicle", {}, 0));
    app.Add(Block(u"Car", {u"Vehicle"}, 0));
    CClassDescription* car = app.catalog.pGetClass(u"Car");
    ASSERT_NE(car, nullptr);
    // The statics have to be ended before the class is forgotten.
    ASSERT_TRUE(car->bInitStatics(nullptr) && car->bTermStatics(nullptr));
    CInstance* instance = held ? CInstance::pNew(car) : nullptr;
    // If no instance holds the class, car must not be used after this.
    app.catalog.ForgetClass(u"Car");
    EXPECT_EQ(app.catalog.pFindLoaded(u"Car", nullptr), nullptr);
    EXPECT_EQ(app.catalog.nLoadedCount(), 1u) << "its base stays";
    app.catalog.ForgetClass(u"Car");  // forgotten already: nothing happens
    if (instance) {
      EXPECT_EQ(car->Name(), u"Car");
      // The two members are Id and Total, both from Car's own block.
      EXPECT_EQ(car->m_variables.size(), 2u) << "the instance's class keeps its members";
      // The instance was the last thing to hold the forgotten description, so car is not used
      // again after this.
      CInstance::Release(instance, 0, nullptr, nullptr);
    }
    // Drops the entries of the first round, so that only what the fresh class runs is compared.
    app.runs.clear();
    CClassDescription* again = app.catalog.pGetClass(u"Car");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->bInitStatics(nullptr));
    // Vehicle never left the catalogue and its statics are still set up, so its code does not run
    // again.
    EXPECT_EQ(app.runs, std::vector<std::u16string>{u"init Car"}) << "read afresh, its statics set up again";
    app.catalog.ReleaseStatics(&app);
  }
}

}  // namespace

namespace {

class RecordingReporter : public IClassListReporter {
 public:
  bool bReporting() noexcept override { return reporting; }
  void Warn(const CXError& warning) noexcept override { numbers.push_back(warning.nCode); }
  // The same name is given for whatever component is asked about.
  const char16_t* pszComponentName(int32_t) noexcept override { return u"Agenda"; }
  bool reporting = true;
  std::vector<uint32_t> numbers;
};

TEST(ClassCatalog, ClassListWarnsAboutClassesAlreadyLoaded) {
  FakeLibrary app(u"App");
  app.Add(Block(u"Vehicle"));
  app.Add(Block(u"Car", {u"Vehicle"}));
  app.Add(Block(u"Agenda"));
  ASSERT_NE(app.catalog.pGetClass(u"Vehicle"), nullptr);
  // Gives one of the two loaded classes an owner component, so the list produces two different
  // warnings, 6003 and 6005.
  app.catalog.pGetClass(u"Agenda")->m_nOwnerComponent = 3;

  struct {
    bool reporting;
    std::vector<uint32_t> warnings;
  } cases[] = {{true, {6003, 6005}}, {false, {}}};
  // Both passes share one catalogue, so by the second all three classes are loaded; the reporter
  // then says that it is not reporting, and no warning may reach it.
  for (const auto& c : cases) {
    RecordingReporter reporter;
    reporter.reporting = c.reporting;
    std::vector<CClassDescription*> build;
    CXError error;
    // Car is new only on the first pass; the second one is not reporting.
    ASSERT_TRUE(app.catalog.bLoadClassList(u"WIN_Main", {u"vehicle", u"Car", u"AGENDA"}, &build, &reporter, &error));
    EXPECT_EQ(reporter.numbers, c.warnings);
    EXPECT_TRUE(build.empty());  // every class read from its block has its member table
    EXPECT_EQ(error.nCode, 0);
  }
}

TEST(ClassCatalog, ClassListStopsAtAClassThatCannotBeFound) {
  FakeLibrary app(u"App");
  app.Add(Block(u"Vehicle"));
  RecordingReporter reporter;
  std::vector<CClassDescription*> build;
  CXError error;
  EXPECT_FALSE(app.catalog.bLoadClassList(u"WIN_Main", {u"Vehicle", u"Boat"}, &build, &reporter, &error));
  EXPECT_NE(error.nCode, 0);
  // The caller's error carries the same code as the one left in the catalogue.
  EXPECT_EQ(error.nCode, app.catalog.Error().nCode);
  // Vehicle came before the missing class in the list and stays loaded despite the failure.
  EXPECT_EQ(app.catalog.nLoadedCount(), 1u);
}

}  // namespace

namespace {

// A class of the library whose static members are of the given codes, at
// consecutive 4-byte offsets of its static block (16: a string handle, 137:
// a code without storage service).
CClassDescription* pClassWithStatics(FakeLibrary& library, const char16_t* pszName,
                                     std::initializer_list<uint16_t> codes) {
  // Made with new rather than loaded from a block, so the test that asks for it must pass it to
  // Drop.
  auto* d = new CClassDescription(&library.catalog, &library, 0, 0);
  d->SetName(pszName);
  uint32_t nOffset = 0;
  for (uint16_t nCode : codes) {
    // Members are named after their position: offset 0 gives "a", offset 4 gives "b".
    auto* entry = new CVariableEntry(d, std::u16string(1, char16_t(u'a' + nOffset / 4)), 0x42);
    entry->type = CValueType(nCode, 0);
    entry->nOffset = nOffset;
    d->m_variables.push_back(entry);
    nOffset += 4;
  }
  // The size is the offset after the last member, so two codes make a block of 8 bytes.
  d->m_nStaticSize = nOffset;
  return d;
}

void Drop(CClassDescription* d) {
  // The contents are cleared while the description is still held; after Release the pointer must
  // not be used.
  d->Clear();
  d->Release();
}

TEST(ClassStatics, AreSetUpAndReleasedByTheirTypes) {
  FakeLibrary app(u"App");
  CClassDescription* d = pClassWithStatics(app, u"Counter", {8, 16});
  ASSERT_TRUE(d->bInitStatics(nullptr));
  // The string member holds a string of its own, released with the block
  // (the leak check sees it otherwise).
  CRefString& text = *reinterpret_cast<CRefString*>(d->m_pStaticData + 4);
  // The second code, 16, sits at offset 4, and its handle lies directly in the static block.
  ASSERT_EQ(text.nAssignWideZ(u"kept until the statics go"), 0);
  ASSERT_TRUE(d->bTermStatics(nullptr));
  EXPECT_EQ(d->m_pStaticData, nullptr);
  EXPECT_EQ(app.runs, (std::vector<std::u16string>{u"init Counter", u"term Counter"}));
  Drop(d);
}

TEST(ClassStatics, AFailingMemberNamesItselfAndItsClass) {
  FakeLibrary app(u"App");
  // The failing code comes second, so the string member has already been set up and has to be
  // undone.
  CClassDescription* d = pClassWithStatics(app, u"Broken", {16, 137});
  EXPECT_FALSE(d->bInitStatics(nullptr));
  EXPECT_EQ(d->m_pStaticData, nullptr) << "nothing is left half made";
  EXPECT_EQ(app.catalog.Error().nCode, 1081);
  ASSERT_GE(app.catalog.Error().nMessageIdCount(), 1u);
  EXPECT_EQ(app.catalog.Error().nMessageId(0), 7913u);
  EXPECT_TRUE(app.runs.empty()) << "the class code does not run";
  // The second call answers false as well; a class whose set-up failed is not tried again.
  EXPECT_FALSE(d->bInitStatics(nullptr)) << "the failure is kept";
  Drop(d);
}

TEST(ClassStatics, ASetUpAskedForWhileItRunsIsAWarning) {
  FakeLibrary app(u"App");
  RecordingReporter reporter;
  app.warnings = &reporter;
  app.reenter = true;
  CClassDescription* d = pClassWithStatics(app, u"Self", {8});
  ASSERT_TRUE(d->bInitStatics(nullptr));
  // The inner call succeeds and only leaves warning 6004. If it ran the class code again, that
  // code would ask for the set-up once more and never end.
  EXPECT_TRUE(app.reentered);
  EXPECT_EQ(reporter.numbers, (std::vector<uint32_t>{6004}));
  EXPECT_EQ(app.runs.size(), 1u) << "the code ran once";
  Drop(d);
}

}  // namespace
