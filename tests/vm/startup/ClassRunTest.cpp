// A class of an application run end to end as the launcher runs it: the
// fixture kit writes the library container (the project's code and a class
// element whose block and method code the machine reads), kpack makes the
// program and the program runs headless with the framework's kp200vm.so,
// its trace lines on its standard output. Nothing of the machine is
// replaced: the class is read, its instances are made by the byte code,
// dropped or held by a reference variable and destroyed, its constructor and
// destructor run, and its statics go with the project. Locals of the
// machine's own object types run the same road. Under AddressSanitizer the
// program's own leak check runs at its exit and fails its end value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/startup/PackedRun.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/classes/StructureDescription.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/sequences/SequenceDescription.h"

namespace {

constexpr uint64_t kAccountCode = 0x7100;
// Method codes apart from the class's own codes of its statics (0x20000
// their set-up, 0x20002 their end).
constexpr uint32_t kConstructorCode = 0x00050001;
constexpr uint32_t kDestructorCode = 0x00050002;
constexpr uint32_t kStaticsStartCode = 0x20000;
constexpr uint32_t kStaticsEndCode = 0x20002;
constexpr uint32_t kConstructorKind = 0x90000;
constexpr uint32_t kDestructorKind = 0xA0000;
constexpr int kEndValue = 42;

// The stream form of a value type that names a class (37 by value, 4133 a
// reference).
fixture::Bytes ClassType(uint16_t nCode, const std::u16string& name) {
  CBinaryStream stream(64);
  EXPECT_TRUE(stream.WriteInt16(int16_t(nCode)) && stream.WriteStringRecord(name));
  return fixture::Bytes(stream.pData(), stream.pData() + stream.nSize());
}

// Code that traces one line.
std::string Trace(const std::string& text) {
  return "OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"" + text + "\" d:0\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 169 0 0 0\n";
}

fixture::ProjectCodeSpec Method(const std::u16string& name, uint32_t nCode, const std::string& line) {
  fixture::ProjectCodeSpec method;
  method.codeId = nCode;
  method.procedure = name;
  method.text = Trace(line) + "OP_RETURN\n";
  return method;
}

// "CAccount": a text member and an integer static; its constructor and
// destructor trace a line each.
fixture::ApplicationClassSpec Account() {
  fixture::ApplicationClassSpec spec;
  fixture::ClassBlock& block = spec.block;
  block.name = u"CAccount";
  block.codeId = kAccountCode;
  block.instanceSizes = fixture::SameLayout(8);
  block.variables = {{u"m_sName", 0x02, {16, 0}, fixture::SameLayout(0), {}},
                     {u"m_nBalance", 0x02, {8, 0}, fixture::SameLayout(4), {}}};
  block.methods = {{u"Constructor", kConstructorCode, kConstructorKind, 0x02, {}, {}},
                   {u"Destructor", kDestructorCode, kDestructorKind, 0x02, {}, {}}};
  spec.methods = {Method(u"Constructor", kConstructorCode, "constructed"),
                  Method(u"Destructor", kDestructorCode, "destroyed")};
  return spec;
}

// The stream form of a value type.
fixture::Bytes TypeBytes(const CValueType& type) {
  CBinaryStream stream(64);
  EXPECT_TRUE(type.Write(stream, 0, nullptr));
  return fixture::Bytes(stream.pData(), stream.pData() + stream.nSize());
}

// A value type of the code with its description (the type holds the one
// reference).
CValueType Described(uint16_t nCode, IValueTypeDescription* pDescription) {
  CValueType type(nCode, 0);
  type.SetDescription(pDescription);
  pDescription->Release();
  return type;
}

// A structure of a text and an integer, inline (36) or by reference (4132).
CValueType Structure(uint16_t nCode) {
  auto* pStructure = new CStructureDescription;
  pStructure->SetName(u"SEntry");
  EXPECT_TRUE(pStructure->bAddMember(u"Label", CValueType(16, 0)));
  EXPECT_TRUE(pStructure->bAddMember(u"Amount", CValueType(8, 0)));
  return Described(nCode, pStructure);
}

// Members and statics of a text (16), a procedure value (61), a dynamic
// array of three integers (4130), a structure inline (36) and by reference
// (4132) and a queue of texts (113), laid out by their storage sizes.
void AddCompositeMembers(fixture::ClassBlock& block) {
  CValueType types[] = {CValueType(16, 0),
                        CValueType(61, 0),
                        composite::ArrayType(4130, {3}),
                        Structure(36),
                        Structure(4132),
                        Described(kSequenceValueCode, new CSequenceDescription(kSequenceQueue, CValueType(16, 0)))};
  const char16_t* names[] = {u"Name", u"Handlers", u"History", u"Entry", u"Shared", u"Pending"};
  uint32_t instanceSize = 0, staticSize = 0;
  for (bool isStatic : {false, true}) {
    for (size_t i = 0; i < std::size(types); ++i) {
      uint32_t& size = isStatic ? staticSize : instanceSize;
      block.variables.push_back({std::u16string(isStatic ? u"s_" : u"m_") + names[i],
                                 uint8_t(0x02 | (isStatic ? kMemberStatic : 0)), TypeBytes(types[i]),
                                 fixture::SameLayout(size), {}});
      size += (types[i].nStorageSize() + 3) & ~3u;
    }
  }
  for (CValueType& type : types) type.Release();
  block.instanceSizes = fixture::SameLayout(instanceSize);
}

fixture::CodeVariable Local(const char16_t* name, fixture::Bytes type) {
  fixture::CodeVariable local;
  local.name = name;
  local.valueType = std::move(type);
  return local;
}

using ClassRunTest = CPackedRunTest;

// The program makes an instance and drops it, then makes another that a
// reference variable holds while the code runs.
std::string LifeOfTwoInstances() {
  const std::string make = "225 w:0x25 t:\"CAccount\" d:0\n";
  return Trace("start") + make + "OP_POP\n" + Trace("dropped") + make + "OP_INIT_VAR 0\n" + Trace("held") +
         "OP_PUSH_INT32 " + std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
}

TEST_F(ClassRunTest, TheConstructorAndDestructorRunForTheInstancesTheProgramMakes) {
  fixture::ApplicationSpec spec;
  spec.name = u"ClassLife";
  spec.classes.push_back(Account());
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"r", ClassType(4133, u"CAccount"))};
  main.text = LifeOfTwoInstances();
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "start\nconstructed\ndestroyed\ndropped\nconstructed\nheld\ndestroyed\n");
}

// Members and statics of codes 16, 36, 61, 113, 4130 and 4132 are set up with the class
// and its instances and released with them: the program's leak check
// passes.
TEST_F(ClassRunTest, AClassWithCompositeMembersAndStaticsRunsItsWholeLife) {
  fixture::ApplicationSpec spec;
  spec.name = u"ClassMembers";
  fixture::ApplicationClassSpec account = Account();
  account.block.variables.clear();
  AddCompositeMembers(account.block);
  spec.classes.push_back(account);
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"r", ClassType(4133, u"CAccount"))};
  main.text = LifeOfTwoInstances();
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "start\nconstructed\ndestroyed\ndropped\nconstructed\nheld\ndestroyed\n");
}

// The program holds an instance and reaches, by their names, a text member
// of it through the current object (written by the constructor through its
// own object) and an integer static of its class, and its own integer
// global by number: the static and the global are written and stepped, and
// all three printed.
TEST_F(ClassRunTest, TheProgramReachesAMemberAStaticAndAGlobal) {
  fixture::ApplicationSpec spec;
  spec.name = u"ClassByName";
  fixture::ApplicationClassSpec account = Account();
  account.block.variables.push_back(
      {u"s_nCount", uint8_t(0x02 | kMemberStatic), {8, 0}, fixture::SameLayout(0), {}});
  // The constructor names the text member of its own object.
  account.methods[0].text = "OP_PUSH_TEXT t:\"Ada\" d:0\nOP_SELF_TO_CURRENT\nOP_MEMBER_BY_NAME_64 t:\"m_sName\" d:0\n"
                            "OP_ASSIGN_REF\n" + account.methods[0].text;
  spec.classes.push_back(account);
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"r", ClassType(4133, u"CAccount"))};
  main.globals = {Local(u"gTotal", {8, 0})};
  const std::string member = "OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_MEMBER_BY_NAME_64 t:\"m_sName\" d:0\n";
  const std::string count = "OP_PUSH_STATIC_MEMBER_64 t:\"CAccount\" d:0 t:\"s_nCount\" d:0\n";
  const std::string global = "OP_GLOBAL_ACCESS 0 0 0\n";
  const std::string print = "OP_DEREF\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 169 0 0 0\n";
  main.text = "225 w:0x25 t:\"CAccount\" d:0\nOP_INIT_VAR 0\nOP_PUSH_INT32 5\n" + count + "OP_ASSIGN_REF\n" + count + "OP_INC_REF\nOP_PUSH_EMPTY\n" +
              member + print + "OP_PUSH_EMPTY\n" + count + print + "OP_PUSH_INT32 40\n" + global + "OP_ASSIGN_REF\n" +
              global + "OP_DEC_REF\nOP_PUSH_EMPTY\n" + global + print + "OP_PUSH_INT32 " + std::to_string(kEndValue) +
              "\nOP_RETURN_VALUE\n";
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "constructed\nAda\n6\n39\ndestroyed\n");
}

// Code that sets the text member of local i, and code that prints it.
std::string SetName(int i, const std::string& name, const std::string& member = "m_sName") {
  return "OP_PUSH_TEXT t:\"" + name + "\" d:0\nOP_LOCAL_TO_CURRENT_OBJECT " + std::to_string(i) +
         "\nOP_MEMBER_BY_NAME_64 t:\"" + member + "\" d:0\nOP_ASSIGN_REF\n";
}
std::string PrintName(int i, const std::string& member = "m_sName") {
  return "OP_PUSH_EMPTY\nOP_LOCAL_TO_CURRENT_OBJECT " + std::to_string(i) + "\nOP_MEMBER_BY_NAME_64 t:\"" + member +
         "\" d:0\nOP_DEREF\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 169 0 0 0\n";
}
// The declaration instruction that runs the constructor of local i, with
// no arguments.
std::string Construct(int i) { return "OP_PUSH_EMPTY\nOP_PUSH_INT32 0\nOP_VARIABLE b:2 w:" + std::to_string(i) + "\n"; }

// The program declares three class variables held by value: it constructs
// two and names them, makes the third as a copy of the first, renames the
// first, assigns it to the second and releases the copy. Each variable
// holds an instance of its own from its declaration: the copy runs no
// constructor and keeps the name it was given, the assignment copies the
// members, the release destroys the copy at once and the two others are
// destroyed at the end.
std::string CopiesOfDeclaredInstances(const std::string& member = "m_sName") {
  return Trace("start") + Construct(0) + Construct(1) + SetName(0, "Ada", member) + SetName(1, "Bob", member) +
         "OP_PUSH_LOCAL 0\nOP_INIT_VAR 2\n" + Trace("copied") + SetName(0, "Eve", member) + PrintName(2, member) +
         PrintName(1, member) + "OP_PUSH_LOCAL 0\nOP_STORE_LOCAL 1\n" + Trace("assigned") + PrintName(1, member) +
         PrintName(2, member) +
         "OP_RELEASE_LOCAL 2\n" + Trace("released") + "OP_PUSH_INT32 " +
         std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
}

TEST_F(ClassRunTest, DeclaredInstancesHeldByValueAreConstructedCopiedAndAssigned) {
  fixture::ApplicationSpec spec;
  spec.name = u"ClassValues";
  spec.classes.push_back(Account());
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"a", ClassType(37, u"CAccount")), Local(u"b", ClassType(37, u"CAccount")),
                 Local(u"c", ClassType(37, u"CAccount"))};
  main.text = CopiesOfDeclaredInstances();
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "start\nconstructed\nconstructed\ncopied\nAda\nBob\nassigned\nEve\nAda\n"
                    "destroyed\nreleased\ndestroyed\ndestroyed\n");
}

// The program declares a class variable held by value inside a loop that
// runs twice: each pass constructs it again, so the instance of the pass
// before is destroyed first, and constructors and destructors balance.
TEST_F(ClassRunTest, AClassVariableDeclaredInALoopIsDestroyedBeforeEachNewConstruction) {
  fixture::ApplicationSpec spec;
  spec.name = u"ClassLoop";
  spec.classes.push_back(Account());
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"a", ClassType(37, u"CAccount")), Local(u"i", {8, 0})};
  main.text = Trace("start") + "top:\nOP_INC_LOCAL_INT32 1\nOP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 3\n"
              "OP_LT_INT_JUMP_IF_FALSE j:@done\n" + Construct(0) + Trace("pass") + "OP_JUMP j:@top\ndone:\n" +
              Trace("end") + "OP_PUSH_INT32 " + std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "start\nconstructed\npass\ndestroyed\nconstructed\npass\nend\ndestroyed\n");
}

// The same copies and assignment of a class whose members and statics are
// of codes 16, 36, 61, 113, 4130 and 4132: the text member keeps the values
// given, every member of the copies is released with them and the statics
// with the project (the program's leak check passes).
TEST_F(ClassRunTest, DeclaredInstancesWithCompositeMembersAreCopiedAndAssigned) {
  fixture::ApplicationSpec spec;
  spec.name = u"ClassCompositeValues";
  fixture::ApplicationClassSpec account = Account();
  account.block.variables.clear();
  AddCompositeMembers(account.block);
  spec.classes.push_back(account);
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"a", ClassType(37, u"CAccount")), Local(u"b", ClassType(37, u"CAccount")),
                 Local(u"c", ClassType(37, u"CAccount"))};
  main.text = CopiesOfDeclaredInstances("m_Name");
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "start\nconstructed\nconstructed\ncopied\nAda\nBob\nassigned\nEve\nAda\n"
                    "destroyed\nreleased\ndestroyed\ndestroyed\n");
}

// A class variable held by value whose declaration never runs (its loop
// makes no pass) is never constructed: its instance goes at the end
// without the destructor, and nothing leaks.
TEST_F(ClassRunTest, AClassVariableWhoseDeclarationNeverRunsIsNotDestructed) {
  fixture::ApplicationSpec spec;
  spec.name = u"ClassNoPass";
  fixture::ApplicationClassSpec account = Account();
  account.block.variables.clear();
  AddCompositeMembers(account.block);
  spec.classes.push_back(account);
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"a", ClassType(37, u"CAccount")), Local(u"i", {8, 0})};
  main.text = Trace("start") + "OP_PUSH_LOCAL_INT32 1\nOP_PUSH_INT32 0\nOP_LT_INT_JUMP_IF_FALSE j:@done\n" +
              Construct(0) + Trace("pass") + "done:\n" + Trace("end") + "OP_PUSH_INT32 " +
              std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "start\nend\n");
}

// A class parameter passed by reference is the caller's variable while
// the call runs: the callee reads the caller's member, and no copy of the
// instance is destroyed when the call ends; passed by value, the
// parameter's own copy is destroyed then.
TEST_F(ClassRunTest, AClassParameterPassedByReferenceIsNotDestroyedWithTheCall) {
  for (const uint8_t nFlags : {uint8_t(0), uint8_t(1)}) {
    SCOPED_TRACE(nFlags ? "by reference" : "by value");
    fixture::ApplicationSpec spec;
    spec.name = nFlags ? u"ClassByReference" : u"ClassByValue";
    spec.classes.push_back(Account());
    fixture::ProjectCodeSpec take;
    take.codeId = 0x00010001;
    take.text = Trace("in") + PrintName(0) + "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n";
    fixture::CodeVariable parameter = Local(u"p", ClassType(37, u"CAccount"));
    parameter.declarationFlags = nFlags;
    take.locals = {parameter};
    take.procedure = u"Take";
    take.objectId = 0x7002;
    take.parameters = 1;
    spec.code.push_back(take);
    fixture::ProjectCodeSpec main;
    main.locals = {Local(u"a", ClassType(37, u"CAccount"))};
    main.text = Construct(0) + SetName(0, "Ada") + "OP_PUSH_EMPTY\n" + (nFlags ? "OP_REF_LOCAL 0\n" : "OP_PUSH_LOCAL 0\n") +
                "OP_PUSH_INT32 1\nOP_CALL_PROC_UNRESOLVED d:" + std::to_string(0x7002) + " d:0 d:65537 d:2\nOP_POP\n" +
                Trace("after") + "OP_PUSH_INT32 " + std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
    spec.code.push_back(main);
    std::string output;
    EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
    EXPECT_EQ(output, nFlags ? "constructed\nin\nAda\nafter\ndestroyed\n"
                             : "constructed\nin\nAda\ndestroyed\nafter\ndestroyed\n");
  }
}

// The explicit delete of a class variable held by value destroys its
// instance at once: the destructor runs for the constructed one only, and
// neither runs again when the variables go at the end.
TEST_F(ClassRunTest, AnExplicitDeleteDestroysOnlyAConstructedInstanceWithItsDestructor) {
  fixture::ApplicationSpec spec;
  spec.name = u"ClassDelete";
  spec.classes.push_back(Account());
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"a", ClassType(37, u"CAccount")), Local(u"b", ClassType(37, u"CAccount"))};
  main.text = Construct(0) + "OP_REF_LOCAL 1\nOP_DELETE_OBJECT\n" + Trace("b deleted") +
              "OP_REF_LOCAL 0\nOP_DELETE_OBJECT\n" + Trace("a deleted") + "OP_PUSH_INT32 " +
              std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "constructed\nb deleted\ndestroyed\na deleted\n");
}

// A delete of the instance itself, as a stack slot holds it (the value of
// a class variable, or a new instance), destroys it at once: the destructor
// runs only for an instance that was constructed, never twice, and the
// members go with it all the same (the program's leak check).
TEST_F(ClassRunTest, AnExplicitDeleteOfAnInstanceOnTheStackRunsOnlyAConstructedOnesDestructor) {
  const std::string make = "225 w:0x25 t:\"CAccount\" d:0\n";
  const struct {
    const char* name;
    std::string code;
    const char* output;
  } cases[] = {
      {"declared only", "OP_PUSH_LOCAL 0\nOP_DELETE_OBJECT\n", "deleted\n"},
      {"constructed", Construct(0) + "OP_PUSH_LOCAL 0\nOP_DELETE_OBJECT\n", "constructed\ndestroyed\ndeleted\n"},
      {"made on the stack", make + "OP_DELETE_OBJECT\n", "constructed\ndestroyed\ndeleted\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::ApplicationSpec spec;
    spec.name = u"ClassSlotDelete" + std::u16string(1, char16_t(u'A' + n++));
    spec.classes.push_back(Account());
    fixture::ProjectCodeSpec main;
    main.locals = {Local(u"a", ClassType(37, u"CAccount"))};
    main.text = c.code + Trace("deleted") + "OP_PUSH_INT32 " + std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
    spec.code.push_back(main);
    std::string output;
    EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
    EXPECT_EQ(output, c.output);
  }
}

// A constructor that fails: the failure is reported with the constructor in
// its call chain and the run stops, so no destructor runs after it, made on
// the stack or declared; the members are freed all the same (the program's
// leak check).
TEST_F(ClassRunTest, AnInstanceWhoseConstructorFailsGoesWithoutItsDestructor) {
  const struct {
    const char* name;
    std::string code;
  } cases[] = {{"made on the stack", "225 w:0x25 t:\"CAccount\" d:0\nOP_POP\n"}, {"declared", Construct(0)}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture::ApplicationSpec spec;
    spec.name = u"ClassFailedConstructor" + std::u16string(1, char16_t(u'A' + n++));
    fixture::ApplicationClassSpec account = Account();
    account.methods[0].text = Trace("constructing") + "OP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_DIV_INT\nOP_POP\n" +
                              account.methods[0].text;
    spec.classes.push_back(account);
    fixture::ProjectCodeSpec main;
    main.locals = {Local(u"a", ClassType(37, u"CAccount"))};
    main.text = c.code + Trace("after") + "OP_PUSH_INT32 " + std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
    spec.code.push_back(main);
    std::string output;
    const int nEnd = nRun(spec, &output);
    EXPECT_EQ(output.rfind("constructing\n", 0), 0u) << output;
    EXPECT_EQ(output.find("after"), std::string::npos) << output;
    EXPECT_EQ(output.find("constructed"), std::string::npos) << output;
    EXPECT_EQ(output.find("destroyed"), std::string::npos) << output;
    EXPECT_NE(output.find("Constructor"), std::string::npos) << "the failure names the constructor:\n" << output;
    EXPECT_EQ(nEnd, 1) << "the run stops after the report with the failed run's end value, and nothing leaks:\n" << output;
  }
}

// "CLedger": a static reference to a CAccount and an integer static; the
// code of its statics' set-up traces a line, that of their end too, or
// fails (a division by zero).
fixture::ApplicationClassSpec Ledger(bool failingEnd) {
  fixture::ApplicationClassSpec spec;
  fixture::ClassBlock& block = spec.block;
  block.name = u"CLedger";
  block.codeId = kAccountCode + 1;
  block.instanceSizes = fixture::SameLayout(0);
  block.variables = {{u"s_Held", uint8_t(0x02 | kMemberStatic), ClassType(4133, u"CAccount"), fixture::SameLayout(0), {}},
                     {u"s_nCount", uint8_t(0x02 | kMemberStatic), {8, 0}, fixture::SameLayout(8), {}}};
  fixture::ProjectCodeSpec end = Method(u"StaticsEnd", kStaticsEndCode, "ledger ends");
  if (failingEnd) end.text = "OP_PUSH_INT32 1\nOP_PUSH_INT32 0\nOP_DIV_INT\nOP_POP\n" + end.text;
  spec.methods = {Method(u"StaticsStart", kStaticsStartCode, "ledger begins"), end};
  return spec;
}

// The statics of CLedger are set up when its library is attached, before
// the program runs (their set-up code runs once, naming them later sets
// nothing up again), and the program puts a new CAccount into its static
// reference. When the project ends the class's
// statics end once: their end code runs, then the held instance goes with
// its destructor, and nothing leaks (the program's leak check). A failing
// end code is reported and the statics go all the same, the program
// still giving its end value.
TEST_F(ClassRunTest, TheStaticsOfAClassEndOnceWhenTheProjectEnds) {
  for (const bool failingEnd : {false, true}) {
    SCOPED_TRACE(failingEnd ? "failing end code" : "end code");
    fixture::ApplicationSpec spec;
    spec.name = failingEnd ? u"StaticsFailingEnd" : u"StaticsEnd";
    spec.classes = {Account(), Ledger(failingEnd)};
    fixture::ProjectCodeSpec main;
    const std::string held = "OP_PUSH_STATIC_MEMBER_64 t:\"CLedger\" d:0 t:\"s_Held\" d:0\n";
    main.text = Trace("start") + "225 w:0x25 t:\"CAccount\" d:0\n" + held + "OP_ASSIGN_REF\n" + Trace("held") +
                "OP_PUSH_INT32 3\nOP_PUSH_STATIC_MEMBER_64 t:\"CLedger\" d:0 t:\"s_nCount\" d:0\nOP_ASSIGN_REF\n" +
                "OP_PUSH_INT32 " + std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
    spec.code.push_back(main);
    std::string output;
    EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
    if (!failingEnd) {
      EXPECT_EQ(output, "ledger begins\nstart\nconstructed\nheld\nledger ends\ndestroyed\n");
      continue;
    }
    // The division's error is shown once, naming the end code; the
    // program is stopped by it, so the held instance goes without its
    // destructor.
    EXPECT_EQ(output.rfind("ledger begins\nstart\nconstructed\nheld\n", 0), 0u) << output;
    EXPECT_EQ(output.find("ledger ends"), std::string::npos) << output;
    const size_t shown = output.find("Error code: 1085");
    ASSERT_NE(shown, std::string::npos) << output;
    EXPECT_EQ(output.find("Error code:", shown + 1), std::string::npos) << "reported once: " << output;
    EXPECT_NE(output.find("StaticsEnd"), std::string::npos) << output;
  }
}

// Locals declared with the machine's own object types are read from the
// program by their type's name and each holds an object of its type: the
// "MembreVariant" takes and prints its value, and both give their objects
// back with the frame (the program's leak check passes). A type no one
// registers stops the program's load with the unknown class's error.
TEST_F(ClassRunTest, LocalsOfTheMachinesObjectTypesHoldTheirObjects) {
  fixture::ApplicationSpec spec;
  spec.name = u"MachineTypes";
  fixture::ProjectCodeSpec main;
  main.locals = {Local(u"o", ClassType(111, u"COMObjet")), Local(u"m", ClassType(111, u"MembreVariant"))};
  main.text = "OP_VARIABLE b:1 w:0\nOP_VARIABLE b:1 w:1\nOP_PUSH_INT32 7\nOP_VARIABLE b:4 w:1\n"
              "OP_PUSH_EMPTY\nOP_PUSH_LOCAL 1\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 0 169 0 0 0\n" +
              Trace("declared") + "OP_PUSH_INT32 " + std::to_string(kEndValue) + "\nOP_RETURN_VALUE\n";
  spec.code.push_back(main);
  std::string output;
  EXPECT_EQ(nRun(spec, &output), kEndValue) << output;
  EXPECT_EQ(output, "7\ndeclared\n");

  spec.name = u"UnknownType";
  spec.code[0].locals = {Local(u"o", ClassType(111, u"NoSuchType"))};
  output.clear();
  EXPECT_NE(nRun(spec, &output), kEndValue) << output;
  EXPECT_NE(output.find("Error code: 2411"), std::string::npos) << output;
  EXPECT_EQ(output.find("declared"), std::string::npos) << output;
}

}  // namespace
