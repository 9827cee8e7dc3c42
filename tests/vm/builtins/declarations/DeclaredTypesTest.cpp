// Enumerations and combination types that a code directory declares are
// kept by the project's class table on a real load, and their values are
// read, compared, named and united through the services installed at
// library start.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "tests/common/errors/TestMessages.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/combinations/CombinationDescriptions.h"
#include "vm/builtins/combinations/CombinationValues.h"
#include "vm/builtins/declarations/CatalogueItems.h"
#include "vm/builtins/declarations/DeclaredTypes.h"
#include "vm/builtins/declarations/ModuleTypeLoad.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/project/ClassTable.h"
#include "vm/types/operators/StackOperators.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/serialization/ValueSetServices.h"

namespace projecttest {
namespace {

// Season {Spring, Summer, Autumn}.
Bytes SeasonBody() {
  CBinaryStream stream;
  WriteEnumDescriptionHeader(stream, 7, 3);
  for (const char16_t* name : {u"Spring", u"Summer", u"Autumn"}) {
    SEnumMemberDef definition;
    definition.name = name;
    WriteEnumMemberDef(stream, definition);
  }
  return Bytes(stream.pData(), stream.pData() + stream.nSize());
}

// A composite member: its name and the {type number, member index} parts.
struct SComposite {
  const char16_t* name;
  std::vector<SCombinationPart> parts;
};

// A combination type of the members, after the members of the linked type
// of that number when there is one, and then the composite members.
Bytes CombinationBody(std::vector<const char16_t*> names, std::vector<SIncompatibility> rules,
                      int32_t nLinkedType = -1, const std::vector<SComposite>& composites = {}) {
  CCombinationType* type = new CCombinationType(u"Type", nullptr);
  if (nLinkedType >= 0) {
    SCombinationComponent link;
    link.nKind = kCombinationComponentLink;
    link.nLinkedType = nLinkedType;
    type->Components().push_back(std::move(link));
  }
  int32_t nId = 1;
  for (const char16_t* name : names) {
    SCombinationComponent component;
    component.pItem = std::make_unique<CCombinationItemDesc>();
    component.pItem->name = name;
    component.pItem->nOwnerId = 1;
    component.pItem->nMemberId = nId++;
    type->Components().push_back(std::move(component));
  }
  for (const SComposite& composite : composites) {
    SCombinationComponent component;
    component.pItem = std::make_unique<CCombinationItemDesc>();
    component.pItem->name = composite.name;
    component.pItem->composition = composite.parts;
    type->Components().push_back(std::move(component));
  }
  type->Rules() = std::move(rules);
  CBinaryStream stream;
  WriteCombinationDesc(stream, *type);
  type->Release();
  return Bytes(stream.pData(), stream.pData() + stream.nSize());
}

// Style {Bold, Italic, Under}, where Bold and Under may not go together.
Bytes StyleBody() { return CombinationBody({u"Bold", u"Italic", u"Under"}, {{1, 1, 1, 3}}); }

Bytes Cut(Bytes bytes, size_t n) {
  bytes.resize(bytes.size() - n);
  return bytes;
}

// The code of a collection whose directory makes the declarations.
// Its module's locals are declared with the value types given (and then
// it has a global of the first declared type).
Bytes DeclaringCollection(const char16_t* name, uint32_t nObjectId,
                          std::vector<fixture::Declaration> declared, const std::vector<Bytes>& localTypes = {}) {
  fixture::CodeDirectorySpec directory;
  fixture::DirectoryEntry entry;
  entry.objectId = nObjectId;
  entry.codeId = 0xB0000 + nObjectId;
  entry.name = u"Init";
  entry.secondName = name;
  fixture::CodeModuleSpec module;
  module.objectId = entry.objectId;
  module.codeId = entry.codeId;
  for (const Bytes& type : localTypes) {
    fixture::CodeVariable local;
    local.name = u"v" + std::u16string(1, char16_t(u'0' + module.locals.size()));
    local.valueType = type;
    module.locals.push_back(local);
  }
  // A global of the collection declared with the first declared type.
  if (!localTypes.empty()) {
    fixture::CodeVariable global;
    global.name = u"gSeason";
    global.valueType = {135, 0, 0, 0, 0, 0};
    module.globals.push_back(global);
  }
  directory.codeData = fixture::WriteCodeModule(module);
  entry.codeSize = static_cast<uint32_t>(directory.codeData.size());
  directory.entries.push_back(entry);
  fixture::DeclarationsSpec declarations;
  declarations.sourceName = name;
  declarations.declarations = std::move(declared);
  directory.extra = fixture::WriteDeclarationsBlock(declarations);
  return fixture::EncodeElementCode(fixture::WriteCodeDirectory(directory));
}

class DeclaredTypesTest : public ProjectTest {
 protected:
  bool bLoad(const Bytes& season, const Bytes& style, CXError& error,
             std::vector<fixture::Declaration> more = {}, const std::vector<Bytes>& localTypes = {}) {
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.folder = u"\\App";
    fixture::KvlContainer app;
    app.elements.push_back(Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    app.elements.push_back(Element(
        u"COL_Types", 7, {}, DeclaringCollection(u"COL_Types", 0x400, {{u"Season", 135, season}, {u"Style", 136, style}}, localTypes)));
    if (!more.empty())
      app.elements.push_back(Element(u"COL_More", 7, {}, DeclaringCollection(u"COL_More", 0x401, std::move(more))));
    WriteHost("App/App.kvl", fixture::WriteContainer(app));
    project = std::make_unique<CProject>(environment_, nullptr);
    return project->bLoadFromFile(u"\\App\\App.kvl", 0, error);
  }
  void LoadIntact() {
    CXError error;
    ASSERT_TRUE(bLoad(SeasonBody(), StyleBody(), error)) << error.nCode;
    season = pDeclaredEnumeration(project->ClassTable().pFindTypeDeclaration(u"season"));
    style = pDeclaredCombination(project->ClassTable().pFindTypeDeclaration(u"STYLE"));
    ASSERT_NE(season, nullptr);
    ASSERT_NE(style, nullptr);
    ASSERT_TRUE(bResolveMembers(*style));
  }
  // Reads the module of COL_Types, whose locals have the value types.
  int nReadModule(const std::vector<Bytes>& localTypes, CXError& error, CCodeModule** ppModule) {
    if (!bLoad(SeasonBody(), StyleBody(), error, {}, localTypes)) return -1;
    CCodeStore& store = project->CodeStore();
    return store.nGetModule(store.pFindEntry(0x400, 0, 0xB0400), ppModule, false, &error);
  }
  static CStackEntry Entry(uint16_t nCode, const void* p) {
    CStackEntry e{};
    e.SetRaw(nCode, &p, sizeof p, 0);
    return e;
  }
  static CValueType TypeOf(uint16_t nCode, const void* p) {
    return CValueType(nCode, uint32_t(reinterpret_cast<uintptr_t>(p)));
  }
  // The combination stored from a text (null: refused).
  const void* Stored(const char16_t* text, bool* pbTaken) const {
    uint8_t storage[sizeof(void*)] = {};
    *pbTaken = pValueSetServices()->bAssignFromText(storage, TypeOf(136, style), text, 0);
    const void* p = nullptr;
    std::memcpy(&p, storage, sizeof p);
    return p;
  }
  std::u16string Text(const void* object, uint16_t from) const {
    CRefString out;
    EXPECT_EQ(nConvertBetweenTypes(&object, from, &out, kTypeString, 0, nullptr), 0);
    std::u16string text = out.pszGet() ? out.pszGet() : u"";
    ReleaseConverted(&out, kTypeString);
    return text;
  }

  std::unique_ptr<CProject> project;
  CEnumeration* season = nullptr;
  CCombinationType* style = nullptr;
  CExecContext context;
};

TEST_F(DeclaredTypesTest, TheLoadKeepsTheDeclaredTypes) {
  struct Case {
    const char* what;
    Bytes season, style;
    bool bLoads;
  } cases[] = {{"intact", SeasonBody(), StyleBody(), true},
               {"enumeration one byte short", Cut(SeasonBody(), 1), StyleBody(), false},
               {"enumeration one field short", Cut(SeasonBody(), 4), StyleBody(), false},
               {"combination one byte short", SeasonBody(), Cut(StyleBody(), 1), false},
               {"combination one field short", SeasonBody(), Cut(StyleBody(), 4), false}};
  for (const Case& c : cases) {
    CXError error;
    ASSERT_EQ(bLoad(c.season, c.style, error), c.bLoads) << c.what << " " << error.nCode;
    CClassTable& table = project->ClassTable();
    if (!c.bLoads) {
      EXPECT_EQ(error.nCode, 1004) << c.what;  // the directory is refused
      continue;
    }
    ASSERT_EQ(table.nDeclarationCount(), 2) << c.what;
    CEnumeration* enumeration = pDeclaredEnumeration(table.pDeclarationAt(0));
    ASSERT_NE(enumeration, nullptr);
    EXPECT_EQ(pDeclaredCombination(table.pDeclarationAt(0)), nullptr) << "one model, one kind per declaration";
    EXPECT_EQ(enumeration->Name(), u"Season");
    ASSERT_EQ(enumeration->nCount(), 3);
    EXPECT_EQ(enumeration->pMemberAt(2)->Name(), u"Autumn");
    CCombinationType* combination = pDeclaredCombination(table.pDeclarationAt(1));
    ASSERT_NE(combination, nullptr);
    ASSERT_TRUE(bResolveMembers(*combination));
    EXPECT_EQ(combination->Members().size(), 3u);
    EXPECT_EQ(table.pFindTypeDeclaration(u"Nothing"), nullptr);
  }
}

// A linked type number counts among the declarations of its own code
// directory, not among every declaration of the project.
TEST_F(DeclaredTypesTest, ALinkedTypeIsFoundInItsOwnDirectory) {
  CXError error;
  ASSERT_TRUE(bLoad(SeasonBody(), StyleBody(), error,
                    {{u"Colour", 136, CombinationBody({u"Red"}, {})},
                     {u"Marks", 136, CombinationBody({u"Struck"}, {}, 0)}}))
      << error.nCode;
  CClassTable& table = project->ClassTable();
  ASSERT_EQ(table.nDeclarationCount(), 4);
  CCombinationType* marks = pDeclaredCombination(table.pFindTypeDeclaration(u"Marks"));
  ASSERT_NE(marks, nullptr);
  ASSERT_TRUE(bResolveMembers(*marks));
  std::vector<std::u16string> names;
  for (const auto& member : marks->Members()) names.push_back(member->Name());
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Red", u"Struck"}));
}

TEST_F(DeclaredTypesTest, EnumerationValuesCompareAndAreNamed) {
  LoadIntact();
  const CEnumMember* spring = season->pMemberAt(0);
  const CEnumMember* autumn = season->pMemberAt(2);
  CXError error;
  bool bNull = false;
  struct Row {
    const CEnumMember *a, *b;
    int32_t nEqual, nLess;
  } rows[] = {{spring, spring, 1, 0}, {spring, autumn, 0, 1}, {autumn, spring, 0, 0}};
  for (const Row& r : rows) {
    CStackEntry a = Entry(135, r.a), b = Entry(135, r.b);
    int32_t n = -1;
    ASSERT_EQ(bStackEntriesEqual(&context, a, b, &n, u"=", &bNull, &error), 1);
    EXPECT_EQ(n, r.nEqual);
    ASSERT_EQ(bStackEntryLess(&context, a, b, &n, u"<", &bNull, &error), 1);
    EXPECT_EQ(n, r.nLess);
    int32_t nObjects = -1;
    EXPECT_EQ(nEgalite(&r.a, 135, &r.b, 135, &nObjects, nullptr), 0);
    EXPECT_EQ(nObjects, r.nEqual);
  }
  EXPECT_EQ(Text(autumn, 135), u"Autumn");

  // The serializers' names: a member, rebuilt from its name (case ignored).
  const CValueType type = TypeOf(135, season);
  uint8_t storage[sizeof(void*)] = {};
  ASSERT_TRUE(pValueSetServices()->bAssignFromText(storage, type, u"summer", 0));
  std::u16string text;
  ASSERT_TRUE(bValueSetText(storage, type, u"+", u"", &text));
  EXPECT_EQ(text, u"Summer");
  EXPECT_FALSE(pValueSetServices()->bAssignFromText(storage, type, u"Winter", 0));
  EXPECT_FALSE(pValueSetServices()->bAssignFromText(storage, type, u"", 0));
  ASSERT_TRUE(pValueSetServices()->bAssignDefault(storage, type));
  ASSERT_TRUE(bValueSetText(storage, type, u"+", u"", &text));
  EXPECT_EQ(text, u"Spring");
}

TEST_F(DeclaredTypesTest, CombinationValuesAreNamedComparedAndUnited) {
  LoadIntact();
  struct Row {
    const char16_t* text;
    bool bTaken;
    const char16_t* names;
  } rows[] = {{u"Italic+Bold", true, u"Bold+Italic"},
              {u"", true, u""},
              {u"Bold+Under", false, nullptr},  // incompatible
              {u"Bold+Nope", false, nullptr},
              {u"Bold+", false, nullptr}};
  for (const Row& r : rows) {
    bool bTaken = false;
    const void* p = Stored(r.text, &bTaken);
    ASSERT_EQ(bTaken, r.bTaken) << std::string(r.text, r.text + std::char_traits<char16_t>::length(r.text));
    if (!bTaken) continue;
    uint8_t storage[sizeof(void*)] = {};
    std::memcpy(storage, &p, sizeof p);
    std::u16string text;
    ASSERT_TRUE(bValueSetText(storage, TypeOf(136, style), u"+", u"", &text));
    EXPECT_EQ(text, r.names);
    EXPECT_EQ(Text(p, 136), r.names);
  }
  bool bTaken = false;
  const void* boldItalic = Stored(u"Bold+Italic", &bTaken);
  EXPECT_EQ(Stored(u"Italic+Bold", &bTaken), boldItalic) << "equal stored values share the kept set";
  const void* bold = Stored(u"Bold", &bTaken);
  const void* italic = Stored(u"Italic", &bTaken);
  const void* under = Stored(u"Under", &bTaken);
  int32_t nEqual = -1;
  EXPECT_EQ(nEgalite(&bold, 136, &italic, 136, &nEqual, nullptr), 0);
  EXPECT_EQ(nEqual, 0);

  // Addition of two combinations unites them into a new value.
  CXError error;
  CStackEntry a = Entry(136, bold), b = Entry(136, italic), out{};
  ASSERT_EQ(bStackEntriesAdd(&context, a, b, &out, &error), 1) << error.nCode;
  EXPECT_EQ(out.nKind(), 136);
  EXPECT_EQ(Text(out.pPointer(), 136), u"Bold+Italic");
  EXPECT_EQ(Text(bold, 136), u"Bold") << "the operands are left as they are";
  const void* united = out.pPointer();
  EXPECT_EQ(nEgalite(&united, 136, &boldItalic, 136, &nEqual, nullptr), 0);
  EXPECT_EQ(nEqual, 1);
  // A variable keeps the united value after the result is let go.
  CCombinationSet* held = nullptr;
  CVariable* variable = pAllocVariable(TypeOf(136, style), &held, nullptr, 0);
  ASSERT_NE(variable, nullptr);
  out.m_type = TypeOf(136, style);
  ASSERT_TRUE(variable->bSetPropriete(out, &context, &error, 0)) << error.nCode;
  out.Clear(&context);
  EXPECT_EQ(held, boldItalic) << "stored as the set the type keeps";
  EXPECT_EQ(Text(held, 136), u"Bold+Italic");
  variable->Release();
  CStackEntry c = Entry(136, bold), d = Entry(136, under), refused{};
  EXPECT_EQ(bStackEntriesAdd(&context, c, d, &refused, &error), 0) << "incompatible members";
}

// A local declared with a declared type holds that type's values: the
// module's value types name the types by their number in the directory.
TEST_F(DeclaredTypesTest, ALocalOfADeclaredTypeHoldsItsValues) {
  CXError error;
  CCodeModule* module = nullptr;
  ASSERT_EQ(nReadModule({{135, 0, 0, 0, 0, 0}, {136, 0, 1, 0, 0, 0}}, error, &module), kModuleReady) << error.nCode;
  season = pDeclaredEnumeration(project->ClassTable().pFindTypeDeclaration(u"Season"));
  style = pDeclaredCombination(project->ClassTable().pFindTypeDeclaration(u"Style"));
  ASSERT_EQ(module->Locals().size(), 2u);
  const CValueType& type = module->Locals()[0].type;
  EXPECT_EQ(type.pObject(), season);
  EXPECT_EQ(module->Locals()[1].type.pObject(), style);
  EXPECT_EQ(module->Locals()[0].nStorageSize, 4u);
  ASSERT_EQ(module->Globals().size(), 1u);
  EXPECT_EQ(module->Globals()[0].type.pObject(), season);

  // Assigned, read back and compared through a variable of the local's type.
  const CEnumMember* held = nullptr;
  CVariable* variable = pAllocVariable(type, &held, nullptr, 0);
  ASSERT_NE(variable, nullptr);
  CStackEntry summer = Entry(135, season->pMemberAt(1));
  summer.m_type = type;
  ASSERT_TRUE(variable->bSetPropriete(summer, &context, &error, 0)) << error.nCode;
  EXPECT_EQ(held, season->pMemberAt(1));
  EXPECT_EQ(Text(held, 135), u"Summer");
  bool bNull = false;
  for (const auto& [member, nEqual] : {std::pair{1, 1}, std::pair{2, 0}}) {
    CStackEntry stored = Entry(135, held), other = Entry(135, season->pMemberAt(member));
    int32_t n = -1;
    ASSERT_EQ(bStackEntriesEqual(&context, stored, other, &n, u"=", &bNull, &error), 1);
    EXPECT_EQ(n, nEqual) << member;
  }
  variable->Release();
}

// A combination local takes the integer 0 as the empty combination; any
// other integer is refused and leaves the value as it was.
TEST_F(DeclaredTypesTest, ACombinationLocalTakesTheIntegerZeroAsEmpty) {
  CXError error;
  CCodeModule* module = nullptr;
  ASSERT_EQ(nReadModule({{136, 0, 1, 0, 0, 0}}, error, &module), kModuleReady) << error.nCode;
  ASSERT_EQ(module->Locals().size(), 1u);
  const CValueType& type = module->Locals()[0].type;
  const void* held = nullptr;
  CVariable* variable = pAllocVariable(type, &held, nullptr, 0);
  ASSERT_NE(variable, nullptr);
  const auto assign = [&](int32_t n) {
    CStackEntry value{};
    value.SetInt32(n);
    error.Reset();
    return variable->bSetPropriete(value, &context, &error, 0);
  };
  ASSERT_TRUE(pValueSetServices()->bAssignFromText(static_cast<uint8_t*>(static_cast<void*>(&held)), type, u"Bold", 0));
  ASSERT_NE(held, nullptr);
  for (const int32_t n : {1, -1}) {
    EXPECT_FALSE(assign(n)) << n;
    EXPECT_NE(error.nCode, 0) << n;
    EXPECT_NE(held, nullptr) << n << ": the value stays";
  }
  EXPECT_TRUE(assign(0)) << error.nCode;
  EXPECT_EQ(held, nullptr) << "the empty combination";
  variable->Release();
}

TEST_F(DeclaredTypesTest, ALocalWhoseTypeIsNotDeclaredIsRefused) {
  testmessages::ScopedVmModule vm;
  testmessages::Set(7041, "Variable %1!s!");
  struct Case {
    const char* what;
    Bytes type;
    uint32_t nError;
  } cases[] = {{"a number of no declaration", {135, 0, 7, 0, 0, 0}, 1004},
               {"a number of the other kind", {135, 0, 1, 0, 0, 0}, 1004},
               {"a combination named as an enumeration", {136, 0, 0, 0, 0, 0}, 1004},
               {"one byte short", {135, 0, 0, 0, 0}, 1004},
               {"a type name that names nothing", {111, 0, 'N', 'o', 'n', 'e', 0}, 2411},
               {"a type code this engine does not know", {0x99, 0}, 1050}};
  for (const Case& c : cases) {
    CXError error;
    CCodeModule* module = nullptr;
    ASSERT_EQ(nReadModule({{8, 0}, c.type}, error, &module), kModuleLoadFailed) << c.what;
    EXPECT_EQ(error.nCode, c.nError) << c.what;
    ASSERT_GE(error.nMessageIdCount(), 1u) << c.what;
    EXPECT_EQ(error.nMessageId(0), 7041u) << c.what;
    const std::u16string message = error.pszMessage ? error.pszMessage : u"";
    EXPECT_EQ(message.find(u"Variable v1"), 0u) << c.what;
  }
}

// A module's local of a fixed array type is read through the array bounds
// reader: its dimensions and element type, and a negative size refuses the
// module.
TEST_F(DeclaredTypesTest, AFixedArrayLocalReadsItsBounds) {
  CXError error;
  CCodeModule* module = nullptr;
  const Bytes threeByFour = {34, 0, 2, 3, 0, 0, 0, 4, 0, 0, 0, 8, 0};
  ASSERT_EQ(nReadModule({threeByFour}, error, &module), kModuleReady) << error.nCode;
  ASSERT_EQ(module->Locals().size(), 1u);
  const auto* array = static_cast<const CArrayDescription*>(module->Locals()[0].type.pDescription());
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->nDimensions(), 2u);
  EXPECT_EQ(array->nSize(0), 3);
  EXPECT_EQ(array->nSize(1), 4);
  EXPECT_EQ(array->ElementType().nCode(), 8);
  EXPECT_EQ(array->nElementSize(), 4u);

  // The element type's code one byte short takes the next byte of the
  // declaration as its high byte: a code this engine does not know.
  struct Case {
    const char* what;
    Bytes type;
    int32_t nError;
  } refused[] = {{"a negative size", {34, 0, 1, 0xff, 0xff, 0xff, 0xff, 8, 0}, 1004},
                 {"one byte short", {34, 0, 2, 3, 0, 0, 0, 4, 0, 0, 0, 8}, 1050},
                 {"one size short", {34, 0, 2, 3, 0, 0, 0, 8, 0}, 1004}};
  for (const Case& c : refused) {
    CXError refusal;
    EXPECT_EQ(nReadModule({{8, 0}, c.type}, refusal, &module), kModuleLoadFailed) << c.what;
    EXPECT_EQ(refusal.nCode, c.nError) << c.what;
  }
}

// The type loading context of a module read finds the project's declared
// types by name, as value types of their own code, before the machine's.
TEST_F(DeclaredTypesTest, TheModuleFindsDeclaredTypesByName) {
  LoadIntact();
  CCodeStore& store = project->CodeStore();
  CCodeEntry* entry = store.pFindEntry(0x400, 0, 0xB0400);
  ASSERT_NE(entry, nullptr);
  CModuleTypeLoad load(project->TypeContext(), *entry->source, project->ClassTable());
  struct Row {
    const char16_t* name;
    uint16_t nCode;
    const void* object;
  } rows[] = {{u"season", 135, season}, {u"STYLE", 136, style}, {u"Nowhere", 0, nullptr}};
  for (const Row& r : rows) {
    project->TypeContext().PendingError().Reset();
    const CValueType* found = load.Context().pFindType(r.name);
    ASSERT_EQ(found != nullptr, r.object != nullptr);
    if (!found) {
      EXPECT_EQ(project->TypeContext().PendingError().nCode, 2411) << "the name is not known";
      continue;
    }
    EXPECT_EQ(found->nCode(), r.nCode);
    EXPECT_EQ(found->pObject(), r.object);
  }
  // A name read from a stream, in code page 1252.
  CBinaryStream stream;
  stream.WriteInt32(6);
  stream.WriteBytes("Season", 6);
  stream.bSetPosition(0);
  std::u16string name;
  const CValueType* read = load.Context().pReadTypeName(stream, &name);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(name, u"Season");
  EXPECT_EQ(read->pObject(), season);
}

// Catalogue entry 0 is Season (items: its members), entry 1 Style (sets:
// its members' sets, kept by the members).
TEST_F(DeclaredTypesTest, CatalogueEntriesGiveTheirItemsAndItemSets) {
  LoadIntact();
  CClassTable* pTable = &project->ClassTable();
  struct Row {
    uint32_t nEntry;
    uint32_t nIndex;
    bool bSet;
    const char16_t* name;  // null: error 1004
  } const rows[] = {
      {0, 0, false, u"Spring"},
      {0, 2, false, u"Autumn"},
      {0, 3, false, nullptr},  // the count itself
      {0, 0x80000000u, false, nullptr},
      {1, 0, false, nullptr},  // a combination type has no item table
      {1, 0, true, u"Bold"},
      {1, 2, true, u"Under"},
      {1, 3, true, nullptr},
      {0, 0, true, nullptr},  // an enumeration has no set table
      {2, 0, false, nullptr},  // no such entry
      {0x80000000u, 0, true, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "entry " << r.nEntry << " index " << r.nIndex << " set " << r.bSet);
    CStackEntry slot{};
    slot.SetEmpty();
    CXError error;
    ASSERT_EQ(bLoadCatalogueItem(pTable, r.nEntry, r.nIndex, r.bSet, &slot, &error), r.name != nullptr);
    if (!r.name) {
      EXPECT_EQ(error.nCode, 1004u);
      continue;
    }
    EXPECT_FALSE(error.bIsError());
    if (!r.bSet) {
      EXPECT_EQ(slot.nCode(), 135);
      EXPECT_EQ(slot.m_type.pObject(), season);
      EXPECT_EQ(slot.pPointer(), season->pMemberAt(int32_t(r.nIndex)));
      EXPECT_EQ(Text(slot.pPointer(), 135), r.name);
      continue;
    }
    EXPECT_EQ(slot.nCode(), 136);
    EXPECT_EQ(slot.m_nOwns, 1);
    EXPECT_EQ(slot.m_type.pObject(), style);
    auto* pSet = static_cast<CCombinationSet*>(static_cast<IValueInterface*>(slot.pPointer()));
    EXPECT_EQ(Text(pSet, 136), r.name);
    CStackEntry again{};
    ASSERT_TRUE(bLoadCatalogueItem(pTable, r.nEntry, r.nIndex, true, &again, &error));
    EXPECT_EQ(again.pPointer(), slot.pPointer()) << "the set is built once and kept";
    EXPECT_EQ(pSet->nRefs(), 3) << "the member's and the two slots'";
    again.Clear(nullptr);
    slot.Clear(nullptr);
    EXPECT_EQ(pSet->nRefs(), 1);
  }
}

std::u16string Utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A composite member stands for the union of the members it lists, each
// named by the number of a type of its code source (Style is number 1) and
// the member's index there; a part that names no member of a combination
// type, or a composition that comes back to itself, is refused with 1004
// instead of failing without a reason or recursing without end.
TEST_F(DeclaredTypesTest, CompositeMembersUniteTheMembersTheyList) {
  const Bytes body = CombinationBody({u"Bold", u"Italic", u"Under"}, {{1, 1, 1, 3}}, -1,
                                     {{u"Strong", {{1, 0}, {1, 1}}},
                                      {u"Astray", {{1, 9}}},
                                      {u"Itself", {{1, 5}}},
                                      {u"Seasonal", {{0, 0}}},
                                      {u"Nowhere", {{7, 0}}},
                                      {u"Below", {{1, -1}}}});
  testmessages::ScopedVmModule vm;
  testmessages::Set(635, "index %1!d!");
  CXError error;
  ASSERT_TRUE(bLoad(SeasonBody(), body, error)) << error.nCode;
  CClassTable* pTable = &project->ClassTable();
  const struct Row {
    uint32_t nIndex;
    const char16_t* text;  // null: refused
    int32_t nParameter;    // of error 1004: the member count, or the negative index
  } rows[] = {
      {3, u"Bold+Italic", 0}, {4, nullptr, 9}, {5, nullptr, -1},
      {6, nullptr, 0},        {7, nullptr, 0}, {8, nullptr, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "member " << r.nIndex);
    CStackEntry slot{};
    slot.SetEmpty();
    CXError failure;
    ASSERT_EQ(bLoadCatalogueItem(pTable, 1, r.nIndex, true, &slot, &failure), r.text != nullptr);
    if (!r.text) {
      EXPECT_EQ(failure.nCode, 1004u);
      EXPECT_EQ(std::u16string(failure.pszMessage ? failure.pszMessage : u""),
                u"index " + Utf16(std::to_string(r.nParameter)));
      continue;
    }
    auto* pSet = static_cast<CCombinationSet*>(static_cast<IValueInterface*>(slot.pPointer()));
    EXPECT_EQ(Text(pSet, 136), r.text);
    slot.Clear(nullptr);
  }
}

}  // namespace
}  // namespace projecttest
