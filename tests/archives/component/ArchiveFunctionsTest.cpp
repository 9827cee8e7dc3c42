// The archive language functions as the machine finds them: its element
// table loads kp200zip.so through the machine's own component manager and
// hands out the library object and the function record of a number; the
// overload's handler runs with the machine's call record on a real
// execution context, works through the component's archive manager and
// hands its result to that context and its error to the library object.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <vector>

#include "archives/language/ArchiveTypeObjects.h"
#include "archives/language/ArchiveTypeRecords.h"
#include "common/binarystream/BinaryStream.h"
#include "common/component/ProtocolRecords.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "platform/Modules.h"
#include "tests/archives/ArchiveFixtures.h"
#include "tests/archives/ListedArray.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/types/state/StackEntry.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/types/dictionary/NamesBlock.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

using namespace archive_fixtures;

constexpr uint32_t kArchiveComponent = 42;
// Function numbers less one (element indexes).
constexpr uint32_t kSplit = 7, kMerge = 21, kSelfExtracting = 6, kExtractOne = 10;
constexpr uint32_t kVolumeCount = 18, kDeleteList = 23, kDeleteAll = 24, kLevel = 28;
constexpr uint32_t kAddFile = 0, kAddList = 1, kAddFolder = 2, kRename = 3, kFind = 4, kSpanned = 8, kPathPart = 9,
                   kCurrentFile = 13, kInfo = 14, kCountVolumes = 19, kArchiveSize = 25, kFileSize = 26,
                   kPassword = 27, kExtractList = 30;
// Indexes 20 and 31 share one overload list, as the table test below checks, so an overload number
// means the same form for kOpen and kOpenAgain.
constexpr uint32_t kCreate = 5, kExtractAll = 11, kClose = 12, kNameList = 15, kFileCount = 17, kOpen = 20,
                   kOpenAgain = 31, kDelete = 22, kIsOpen = 29;

// An argument: a text or an integer.
struct Argument {
  // The constructors are implicit so that a braced list can mix kinds. The C++ type picks the
  // kind: a plain 0 is an exact match for int32_t and becomes an integer, while a 64-bit parameter
  // has to be written as int64_t(307200). The choice matters because the handler reads as many
  // bytes as its parameter type has.
  Argument(const char16_t* text) : text(text) {}
  Argument(const std::u16string& text) : text(text) {}
  Argument(int32_t number) : number(number), isText(false) {}
  Argument(int64_t wide) : wide(wide), isText(false), isWide(true) {}
  Argument(CTypedValue* typed) : typed(typed), isText(false) {}
  std::u16string text;
  int32_t number = 0;
  int64_t wide = 0;
  CTypedValue* typed = nullptr;  // given as the value itself
  bool isText = true;
  bool isWide = false;
};

// Runs the component's language functions the way the machine does. pOverload finds a handler
// through the element table, Block lays out its arguments, and Call or CallOn runs it and collects
// value and error. Int, Text, IntOn and the like wrap these two and convert the result. The type
// helpers further down work from the records that InfoComposante hands out, and m_error holds the
// error of the latest call.
class ArchiveFunctionsTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    m_vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_vmModule, nullptr) << dlerror();
    m_vm = std::make_unique<CVM>(m_vmModule);
    CXError error;
    CComponentManager* manager = m_vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0,
                                                               Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(manager, nullptr) << error.nCode;
    manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    m_source = std::make_unique<CManagerElementSource>(*m_vm);
    // The table is built on the source and the source on the CVM, which is why TearDown drops them
    // in the order table, source, CVM.
    m_table = std::make_unique<CComponentElementTable>(*m_source, nullptr, 0);
    }
  void TearDown() override {
    m_table.reset();
    m_source.reset();
    if (m_vm) {
      // The component can unload only after the table and source are gone; the module is closed
      // last, after the CVM made from its handle.
      EXPECT_TRUE(m_vm->bEndComponentManager()) << "the component unloads";
    }
    m_vm.reset();
    if (m_vmModule) dlclose(m_vmModule);
    ArchiveTest::TearDown();
  }

  // The overload `syntax` (0-based) of the function as the machine's table
  // gives it, with its library object.
  const SOverloadEntry* pOverload(uint32_t function, uint32_t syntax, CComponentBase** library) {
    // Stays null when the function is not found, which the check below turns into a null return.
    // The lookup also loads the component on first use, and other helpers rely on that.
    const SElementRecord* record = nullptr;
    CXError error;
    EXPECT_TRUE(m_table->bFindFunctionEntry(int32_t(kArchiveComponent), function, library, &record, &error))
        << error.nCode;
    // The number of overloads is packed into the record's id, so a syntax beyond it is turned away
    // before the overload array is indexed.
    if (!record || syntax >= nElementOverloadCount(record->id)) return nullptr;
    const SOverloadEntry* overload = &pElementSyntaxes(*record)[syntax];
    // A handler of 0 marks an overload number that exists in the list but has no form behind it.
    // It fails the test and returns null, so that callers stop before calling address 0.
    EXPECT_NE(overload->handler, 0u) << function << "/" << syntax;
    return overload->handler ? overload : nullptr;
  }

  // The block the machine builds: a text argument points at the address
  // of its characters, an integer at its value.
  struct Block {
    explicit Block(std::initializer_list<Argument> arguments) {
      // The reserves are required, not a matter of speed: pointers keeps the addresses of elements
      // in these vectors, and a reallocation during the loop would leave the earlier ones
      // dangling.
      texts.reserve(arguments.size());
      numbers.reserve(arguments.size());
      wides.reserve(arguments.size());
      for (const Argument& a : arguments) {
        if (a.isText) {
          // Keeps just the address of the characters, which belong to the Argument. A Block is
          // therefore valid only while the argument list it was made from is alive.
          texts.push_back(a.text.c_str());
          pointers.push_back(&texts.back());
        } else if (a.typed) {
          pointers.push_back(a.typed);
        } else if (a.isWide) {
          wides.push_back(a.wide);
          pointers.push_back(&wides.back());
        } else {
          numbers.push_back(a.number);
          pointers.push_back(&numbers.back());
        }
      }
    }
    std::vector<const char16_t*> texts;
    std::vector<int32_t> numbers;
    std::vector<int64_t> wides;
    std::vector<void*> pointers;
  };

  // Calls the overload; the value it hands back goes to *result, its
  // error to m_error.
  void Call(uint32_t function, uint32_t syntax, std::initializer_list<Argument> arguments, CTypedValue* result) {
    CComponentBase* library = nullptr;
    const SOverloadEntry* overload = pOverload(function, syntax, &library);
    ASSERT_NE(overload, nullptr);
    // Compares the number of arguments with the overload's own signature before the call, since
    // the handler takes its pointers from the block without being told how long the block is.
    ASSERT_EQ(nSyntaxParameterCount(*overload), arguments.size());
    Block block(arguments);
    CExecContext& c = h.context;
    // Builds the stack frame a language call would have: an empty entry for the result, then one
    // entry per argument. The zeros are placeholders, as the argument values travel in the block.
    ASSERT_TRUE(c.bPushEmpty(nullptr));
    for (size_t i = 0; i < arguments.size(); ++i) ASSERT_TRUE(c.bPushInt32(0, nullptr));
    CElementCallRecord call{&c, kArchiveComponent, function, syntax, uint32_t(arguments.size()), 0, 0};
    // The library object keeps its error from one call to the next. Without the reset, a
    // successful call would seem to fail with the code of an earlier one.
    library->pGetError()->Reset();
    reinterpret_cast<ElementHandlerFn>(overload->handler)(&call, library, block.pointers.data());
    // Copied out at once, so that the tests can read the error after the library object has gone
    // on to other calls.
    m_error.CopyFrom(*library->pGetError());
    CXError read;
    // The result entry lies below the arguments. With two arguments the stack top is one past the
    // last of them, so they are at -2 and -1 and the result at -3, which is -2 - 1.
    c.m_pStackTop[-int32_t(arguments.size()) - 1].bGetValueInto(result, 0, &c, &read);
    // Removes the arguments and the result entry together, which brings the stack back to its
    // depth before the call.
    c.PopN(uint32_t(arguments.size()) + 1);
  }
  // Calls an object-form overload on the object: the arguments are the
  // ones after it; the result goes through the access record.
  void CallOn(void* object, uint32_t function, uint32_t syntax, std::initializer_list<Argument> arguments,
              CTypedValue* result) {
    CComponentBase* library = nullptr;
    const SOverloadEntry* overload = pOverload(function, syntax, &library);
    ASSERT_NE(overload, nullptr);
    // The signature counts the object as a parameter, but the handler receives it separately. An
    // overload with two parameters is thus called with one argument in the block.
    ASSERT_EQ(nSyntaxParameterCount(*overload), arguments.size() + 1);
    ASSERT_NE(overload->flags & 0x100, 0u) << "an object form";
    Block block(arguments);
    CStackEntry slot;
    slot.SetEmpty();
    SAccessRecord access{&slot, 0, &h.context};
    // Object forms write to the error they are handed, not to the library object's, so m_error is
    // passed directly and cleared first.
    m_error.Reset();
    using Handler = bool (*)(void*, void**, SAccessRecord*, CXError*);
    // The true checked here means that a value was delivered. A refused operation also delivers
    // one, its code, so whether the operation worked is read from the value and from m_error.
    EXPECT_TRUE(reinterpret_cast<Handler>(overload->handler)(object, block.pointers.data(), &access, &m_error))
        << "the result is handed back";
    CXError read;
    slot.bGetValueInto(result, 0, &h.context, &read);
    // The value has been read into result by now; clearing the entry lets go of what it still
    // holds, such as a text.
    slot.Clear(&h.context);
  }
  template <class Caller>
  static int32_t IntOf(Caller&& call) {
    CTypedValue result;
    call(&result);
    // -99 is what remains when the value cannot be converted. It is none of the codes or counts
    // the tests expect, so an unreadable result cannot pass for a real answer.
    int32_t value = -99;
    if (result.nConvert(kTypeInt32, 0, nullptr) == 0) result.nGetInt32(&value);
    return value;
  }
  template <class Caller>
  static std::u16string TextOf(Caller&& call) {
    CTypedValue result;
    call(&result);
    const char16_t* text = nullptr;
    // A question mark stands for a result that is no text, which keeps it apart from the empty
    // text that several functions give as a proper answer.
    if (result.nConvert(kTypeString, 0, nullptr) != 0 || result.nGetTextW(&text) != 0 || !text) return u"?";
    return text;
  }
  int32_t IntOn(void* object, uint32_t function, uint32_t syntax, std::initializer_list<Argument> arguments) {
    return IntOf([&](CTypedValue* r) { CallOn(object, function, syntax, arguments, r); });
  }
  std::u16string TextOn(void* object, uint32_t function, uint32_t syntax, std::initializer_list<Argument> arguments) {
    return TextOf([&](CTypedValue* r) { CallOn(object, function, syntax, arguments, r); });
  }
  int32_t Int(uint32_t function, uint32_t syntax, std::initializer_list<Argument> arguments) {
    return IntOf([&](CTypedValue* r) { Call(function, syntax, arguments, r); });
  }
  int64_t Int64(uint32_t function, uint32_t syntax, std::initializer_list<Argument> arguments) {
    CTypedValue result;
    Call(function, syntax, arguments, &result);
    int64_t value = -99;
    // After the conversion the eight bytes are copied out of the value's storage; memcpy makes no
    // demand on how that storage is aligned.
    if (result.nConvert(kTypeInt64, 0, nullptr) == 0) std::memcpy(&value, result.pData(), sizeof value);
    return value;
  }
  std::u16string Text(uint32_t function, uint32_t syntax, std::initializer_list<Argument> arguments) {
    return TextOf([&](CTypedValue* r) { Call(function, syntax, arguments, r); });
  }

  // InfoComposante of the component the machine loaded.
  InfoComposanteFn Info() {
    CComponentBase* library = nullptr;
    // Called for its side effect: looking up a function makes the machine load the component,
    // without which there is no module to take the export from.
    pOverload(kOpen, 0, &library);
    return reinterpret_cast<InfoComposanteFn>(
        platform::GetModuleExport(m_vm->pManager()->hGetLoadedModule(kArchiveComponent), "InfoComposante"));
  }
  // The record of a type (0 zipArchive, 1 zipFichierArchivé) and a new
  // object made by its creator.
  const archives::ArchiveTypeRecord& Record(uint32_t type) {
    // Query 29 gives the address of an array of record pointers, one per type, indexed by type and
    // not by the number the record carries.
    return *reinterpret_cast<const archives::ArchiveTypeRecord* const*>(Info()(29, 0))[type];
  }
  void* pCreate(uint32_t type) {
    // The first word of the creator entry is the address of the function that makes the object.
    // The caller holds a reference to the new object and gives it back with
    // IArchiveLanguageObject::Release.
    const auto* creator = reinterpret_cast<const uintptr_t*>(Record(type).creators);
    return reinterpret_cast<archives::TypeCreator>(creator[0])();
  }
  const archives::ArchivePropertyRecord& Property(uint32_t type, uint32_t number) {
    const archives::ArchiveTypeRecord& r = Record(type);
    const auto* properties = reinterpret_cast<const archives::ArchivePropertyRecord*>(r.properties);
    for (uint32_t i = 0; i < r.propertyCount; ++i)
      if (properties[i].number == number) return properties[i];
    // An unknown number fails the test, yet the function must still return a reference, so the
    // first property stands in and the run goes on to the next check.
    ADD_FAILURE() << number;
    return properties[0];
  }
  // A property read through its getter, as the machine reads it.
  void Get(void* object, uint32_t type, uint32_t number, CTypedValue* result) {
    CStackEntry slot;
    slot.SetEmpty();
    SAccessRecord access{&slot, 0, &h.context};
    m_error.Reset();
    const auto getter = reinterpret_cast<archives::PropertyGetter>(Property(type, number).getter);
    EXPECT_TRUE(getter(object, &access, &m_error)) << number;
    CXError read;
    slot.bGetValueInto(result, 0, &h.context, &read);
    slot.Clear(&h.context);
  }
  int64_t GetInt(void* object, uint32_t type, uint32_t number) {
    CTypedValue result;
    Get(object, type, number, &result);
    // Reading through a 64-bit value lets one helper serve both the counts and the sizes among the
    // properties; -99 again means that no conversion was possible.
    int64_t value = -99;
    if (result.nConvert(kTypeInt64, 0, nullptr) == 0) std::memcpy(&value, result.pData(), sizeof value);
    return value;
  }
  std::u16string GetText(void* object, uint32_t type, uint32_t number) {
    return TextOf([&](CTypedValue* r) { Get(object, type, number, r); });
  }
  // A text property written through its setter: false when refused.
  bool SetText(void* object, uint32_t type, uint32_t number, const std::u16string& text) {
    CRefString value;
    value.nAssignWide(text.data(), int32_t(text.size()));
    m_error.Reset();
    const auto setter = reinterpret_cast<archives::PropertySetter>(Property(type, number).setter);
    // A property without setter also answers false. m_error tells the two apart: it stays clear
    // when there was no setter to call, and holds a code when a setter refused the text with one.
    return setter && setter(object, &value, 0, &m_error);
  }
  void Release(void* object, uint32_t type) {
    // Runs the type's release routine, which empties the object but does not end its life. The
    // tests still read the object afterwards and give back the reference in a separate step.
    reinterpret_cast<archives::TypeRelease>(Record(type).release)(object);
  }

  void* m_vmModule = nullptr;
  std::unique_ptr<CVM> m_vm;
  std::unique_ptr<CManagerElementSource> m_source;
  std::unique_ptr<CComponentElementTable> m_table;
  CInterpreterHarness h;
  CXError m_error;
};

TEST_F(ArchiveFunctionsTest, AnArchiveCreatedByNameIsOpenUntilItIsClosed) {
  EXPECT_EQ(Int(kCreate, 0, {u"A", Device("new.zip")}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kIsOpen, 0, {u"a"}), 1) << "names ignore case";
  EXPECT_EQ(Int(kFileCount, 0, {u"A"}), 0);
  // A failing function answers a short code, here 104, while the library object's error holds the
  // longer one, 420142. The two number ranges are separate and are checked separately.
  EXPECT_EQ(Int(kCreate, 1, {u"A", Device("other.zip"), 0}), 104) << "the name is in use";
  EXPECT_EQ(m_error.nCode, 420142);
  EXPECT_EQ(Int(kClose, 0, {u"A"}), 0);
  EXPECT_EQ(Int(kIsOpen, 0, {u"A"}), 0);
  EXPECT_EQ(Int(kClose, 0, {u"A"}), 105);
  EXPECT_EQ(m_error.nCode, 420141);
  // The same 0 as for the empty archive above. For a count, only the error tells an unknown name
  // from an archive without files.
  EXPECT_EQ(Int(kFileCount, 0, {u"A"}), 0);
  EXPECT_EQ(m_error.nCode, 420141);
}

TEST_F(ArchiveFunctionsTest, APathThatIsNotAbsoluteIsRefusedBeforeTheManager) {
  for (const uint32_t function : {kCreate, kOpen, kOpenAgain}) {
    EXPECT_EQ(Int(function, 0, {u"A", u"relative.zip"}), 1) << function;
    EXPECT_EQ(m_error.nCode, 420137) << function;
    // A refused path must leave the name free: had the name been registered before the path was
    // checked, it would show as open here.
    EXPECT_EQ(Int(kIsOpen, 0, {u"A"}), 0) << function;
  }
}

TEST_F(ArchiveFunctionsTest, AnInfoZipArchiveOpensListsDeletesAndExtracts) {
  WriteHost("src/a.txt", MixedBytes(3000, 1));
  WriteHost("src/b.txt", MixedBytes(100, 2));
  ASSERT_EQ(Run("cd src && zip -q ../z.zip a.txt b.txt"), 0);
  ASSERT_EQ(Int(kOpen, 0, {u"Z", Device("z.zip")}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kFileCount, 0, {u"Z"}), 2);
  // Entries are joined by CR LF in stored order, with none after the last name.
  EXPECT_EQ(Text(kNameList, 0, {u"Z"}), u"a.txt\r\nb.txt");
  EXPECT_EQ(Int(kExtractAll, 1, {u"Z", Device("out/")}), 0) << m_error.nCode;
  EXPECT_TRUE(ReadHost("out/a.txt") == ReadHost("src/a.txt"));
  // The overload with an error procedure runs without one when the program
  // has no procedure of that name.
  EXPECT_EQ(Int(kExtractAll, 12, {u"Z", Device("again/"), u"", 0, u"Nowhere"}), 0) << m_error.nCode;
  EXPECT_TRUE(ReadHost("again/b.txt") == ReadHost("src/b.txt"));
  EXPECT_EQ(Int(kExtractAll, 1, {u"Z", u"out"}), 1) << "the target is checked";
  // The arrays behind these lists live as long as ones, because the rows are initialised in place
  // with braces. Copying a row elsewhere would copy only a view of its arguments.
  struct OneCase {
    uint32_t syntax;
    std::initializer_list<Argument> arguments;
    int32_t code;
  } const ones[] = {{1, {u"Z", u"b.txt", Device("one/")}, 0}, {6, {u"Z", 1, Device("one/")}, 0},
                    {1, {u"Z", u"none", Device("one/")}, 1}, {6, {u"Z", 3, Device("one/")}, 1},
                    {1, {u"Z", u"b.txt", u"one/"}, 1}};
  // Overload 1 names the entry, overload 6 gives its position counted from 1. With two entries
  // stored, 1 is a.txt and 3 is out of range, which gets the same code 1 as an unknown name.
  for (const OneCase& one : ones) EXPECT_EQ(Int(kExtractOne, one.syntax, one.arguments), one.code) << one.syntax;
  EXPECT_TRUE(ReadHost("one/b.txt") == ReadHost("src/b.txt"));
  EXPECT_TRUE(ReadHost("one/a.txt") == ReadHost("src/a.txt"));
  EXPECT_EQ(Int(kSelfExtracting, 0, {u"Z", Device("z.exe")}), 5) << "no archive kind makes one here";
  EXPECT_EQ(m_error.nCode, 420105);
  // An unknown name gets 105 although its target path is good, whereas the next call has a known
  // name and a relative path and gets 1.
  EXPECT_EQ(Int(kSelfExtracting, 0, {u"unknown", Device("z.exe")}), 105);
  EXPECT_EQ(Int(kSelfExtracting, 5, {u"Z", u"z.exe", 1, u"", u"", u"", 0}), 1) << "the path is checked";
  // Position 1 is a.txt at this point. The closing check with unzip runs after the close, on the
  // file as it was finally written.
  EXPECT_EQ(Int(kDelete, 1, {u"Z", 1}), 0) << m_error.nCode;
  EXPECT_NE(Int(kDelete, 0, {u"Z", u"none.txt"}), 0) << "a name not stored";
  EXPECT_NE(m_error.nCode, 0);
  EXPECT_EQ(Int(kClose, 0, {u"Z"}), 0);
  EXPECT_EQ(Run("unzip -tqq z.zip && unzip -Z1 z.zip | grep -qx b.txt"), 0) << "a.txt is gone, the rest sound";
}

TEST_F(ArchiveFunctionsTest, TheTwentiethFileExtractedByNameWarnsAListeningProgram) {
  // The project outlives the context, which owns the link to it.
  static sourcetest::CTestProject project;
  project.nListening = 0x100000;
  SProjectLink* link = pNewProjectLink(&project);
  ASSERT_NE(link, nullptr);
  TakeProjectLink(link);
  h.context.m_pProjectLink = link;
  WriteHost("src/a.txt", MixedBytes(100, 1));
  ASSERT_EQ(Run("cd src && zip -q ../w.zip a.txt"), 0);
  ASSERT_EQ(Int(kOpen, 0, {u"W", Device("w.zip")}), 0) << m_error.nCode;
  for (int i = 1; i <= 25; ++i) {
    ASSERT_EQ(Int(kExtractOne, 1, {u"W", u"a.txt", Device("one/")}), 0) << m_error.nCode;
    // Extraction 20 is the first to find a report. The size must then stay at 1 up to the
    // twenty-fifth, which shows that the warning is not repeated.
    EXPECT_EQ(project.reports.size(), i < 20 ? 0u : 1u) << i;
  }
  ASSERT_EQ(project.reports.size(), 1u);
  EXPECT_EQ(project.reports[0].nCode, 420163);
  EXPECT_EQ(Int(kClose, 0, {u"W"}), 0);
}

TEST_F(ArchiveFunctionsTest, TheTablesInfoComposanteHandsTheMachine) {
  CComponentBase* library = nullptr;
  const SElementRecord* record = nullptr;
  CXError error;
  // The lookup comes first because it loads the component; the record it returns is later compared
  // by address with the exported table.
  ASSERT_TRUE(m_table->bFindFunctionEntry(int32_t(kArchiveComponent), kOpen, &library, &record, &error));
  auto info = reinterpret_cast<InfoComposanteFn>(
      platform::GetModuleExport(m_vm->pManager()->hGetLoadedModule(kArchiveComponent), "InfoComposante"));
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info(34, 0), 33u);
  ASSERT_EQ(info(24, 0), 34u);
  const auto* functions = reinterpret_cast<const SElementRecord*>(info(33, 0));
  EXPECT_EQ(record, functions + kOpen) << "the machine reads the component's own table";
  struct Row {
    uint32_t index, overloads, flags;
  } const rows[] = {{0, 9, 0xC1038000}, {10, 16, 0xC1038000}, {11, 15, 0xC1038000}, {16, 1, 0xC1038000},
                    {20, 4, 0xC1038000}, {31, 4, 0xC3238000}, {32, 4, 0xC3238400}};
  for (const Row& row : rows) {
    const SElementRecord& f = functions[row.index];
    // The id packs three numbers: overloads in the top byte, the component in the next, the index
    // in the low half. For index 10 with 16 overloads that is 0x10000000 + 0x2A0000 + 0xA =
    // 0x102A000A.
    EXPECT_EQ(f.id, row.overloads << 24 | 42u << 16 | row.index) << row.index;
    EXPECT_EQ(f.flags, row.flags) << row.index;
  }
  EXPECT_EQ(functions[31].word28, functions[20].word28) << "open, 32 and 33 share one overload list";
  // Overload 13 of extract-all: (archive, text, text, integer, procedure),
  // an integer result; the object form carries its flag.
  const SOverloadEntry& withProcedure = pElementSyntaxes(functions[kExtractAll])[12];
  const auto* signature = reinterpret_cast<const uint32_t*>(withProcedure.signature);
  // The first word is the type of the result, then follow the five parameters in order, and a 0
  // ends the list: 8 for the integer result, 122 for the archive and both texts, 8 for the integer
  // and 67 for the procedure.
  EXPECT_EQ(std::vector<uint32_t>(signature, signature + 7), (std::vector<uint32_t>{8, 122, 122, 122, 8, 67, 0}));
  EXPECT_EQ(withProcedure.flags, 5u);
  EXPECT_EQ(pElementSyntaxes(functions[kExtractAll])[0].handler, 0u) << "an absent overload";
  EXPECT_EQ(pElementSyntaxes(functions[kExtractAll])[7].flags, 0x101u);
  const auto* constants = reinterpret_cast<const uint32_t*>(info(23, 0));
  // A constant's record is eight 32-bit words and starts with the constant's number. The first is
  // 34, so the last of the 34 records, at word 33 * 8, carries 34 + 33 = 67.
  EXPECT_EQ(std::vector<uint32_t>(constants, constants + 8),
            (std::vector<uint32_t>{34, 0x0E19, 0, 0, 0x03200010, 0, 2, 0x082A}));
  EXPECT_EQ(constants[33 * 8], 67u);
  EXPECT_EQ(constants[33 * 8 + 6], 2u);
  // The machine opens the names block and finds the names by number.
  CBinaryStream opened;
  ASSERT_TRUE(bOpenNamesBlock(reinterpret_cast<const uint8_t*>(info(40, 0)), uint32_t(info(41, 0)), opened));
  // One numbering runs through the whole component: functions 1 to 33, constants 34 to 67, and the
  // types with their properties and member 68 to 86. An element added in the middle shifts the
  // numbers after it.
  EXPECT_EQ(nNamesBlockCount(opened.pData(), opened.nSize()), 86u);
  struct NameRow {
    uint32_t number;
    std::u16string name;
  } const names[] = {{1, u"zipAddFile"}, {21, u"zipOpen"}, {33, u"zipLoad"}, {34, u"zipConstant34"}};
  for (const NameRow& row : names) {
    std::vector<SNamesBlockItem> items;
    ASSERT_TRUE(bReadNamesBlockItems(opened.pData(), opened.nSize(), row.number, items)) << row.number;
    ASSERT_EQ(items.size(), 3u) << row.number;
    std::u16string name(items[0].length, u'\0');
    for (uint32_t i = 0; i < items[0].length; ++i)
      name[i] = char16_t(items[0].text[2 * i] | items[0].text[2 * i + 1] << 8);
    EXPECT_EQ(name, row.name);
  }
}

TEST_F(ArchiveFunctionsTest, FilesAddedByNameAreFoundSizedRenamedAndExtracted) {
  const Bytes a = MixedBytes(5000, 1), b = MixedBytes(70, 2);
  WriteHost("src/a.txt", a);
  WriteHost("src/dir/b.txt", b);
  WriteHost("src/dir/deep/c.txt", MixedBytes(10, 3));
  ASSERT_EQ(Int(kCreate, 0, {u"N", Device("n.zip")}), 0);
  EXPECT_EQ(Int(kAddFile, 1, {u"N", Device("src/a.txt"), 0}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kAddFile, 2, {u"N", Device("src/dir/b.txt"), Device("src/")}), 0) << "a base folder as the mode";
  EXPECT_EQ(Int(kAddFile, 2, {u"N", Device("src/a.txt"), u"relative"}), 1) << "a mode text that is no path";
  EXPECT_EQ(m_error.nCode, 420137);
  EXPECT_EQ(Int(kAddFile, 0, {u"N", u"a.txt"}), 1) << "the file path is checked";
  EXPECT_EQ(Int(kFileCount, 0, {u"N"}), 2);
  EXPECT_EQ(Text(kNameList, 0, {u"N"}), u"a.txt\r\ndir\\b.txt");
  // Still the last file that was added: the two refused calls in between did not change it.
  EXPECT_EQ(Text(kCurrentFile, 0, {u"N"}), Device("src/dir/b.txt"));
  struct FindCase {
    uint32_t syntax;
    std::initializer_list<Argument> arguments;
    int32_t position;
  } const finds[] = {
      {0, {u"N", u"A.TXT"}, 1}, {1, {u"N", u"b.txt", 1}, -1}, {1, {u"N", u"b.txt", 0}, 2},
      {2, {u"N", u"a.txt", 1, 2}, -1}, {0, {u"N", u"none"}, -1},
  };
  // Positions count from 1 and -1 means not found. The third argument decides what is compared:
  // with 1 the whole stored path must match, so b.txt misses dir\b.txt, and with 0 the file name
  // is enough. The fourth is the position to start from, so a search from 2 passes over a.txt at
  // 1.
  for (const FindCase& f : finds) EXPECT_EQ(Int(kFind, f.syntax, f.arguments), f.position) << f.syntax;
  // The last argument selects parts of the stored path: 4 gives the name without its extension, 12
  // the name with it.
  EXPECT_EQ(Text(kPathPart, 1, {u"N", 2, 4}), u"b");
  EXPECT_EQ(Text(kPathPart, 1, {u"N", 2, 12}), u"b.txt");
  EXPECT_EQ(Text(kPathPart, 0, {u"N", 9}), u"") << "out of range: empty";
  EXPECT_EQ(m_error.nCode, 0) << "and no error";
  EXPECT_EQ(Int64(kFileSize, 1, {u"N", 1}), int64_t(a.size()));
  // A file size can be 0, so a missing entry is reported as -1.
  EXPECT_EQ(Int64(kFileSize, 1, {u"N", 3}), -1);
  EXPECT_EQ(Int64(kFileSize, 0, {u"N", u"DIR\\B.TXT"}), int64_t(b.size()));
  EXPECT_EQ(Int64(kFileSize, 0, {u"N", u"none"}), -1);
  EXPECT_EQ(m_error.nCode, 420101);
  // The sum of the sizes before compression, 5000 + 70 = 5070, not the length of the archive file.
  EXPECT_EQ(Int64(kArchiveSize, 0, {u"N"}), int64_t(a.size() + b.size()));
  EXPECT_NE(Text(kInfo, 1, {u"N", 2}), u"");
  EXPECT_EQ(Text(kInfo, 0, {u"N", u"none"}), u"");
  EXPECT_EQ(Int(kSpanned, 0, {u"N"}), 0);
  EXPECT_EQ(Int(kSpanned, 0, {u"unknown"}), 0);
  EXPECT_EQ(m_error.nCode, 0) << "an unknown name is no error here";
  // The first form takes the entry's position, the second its stored name. Giving b.txt a name
  // without folder also moves it out of dir.
  EXPECT_EQ(Int(kRename, 0, {u"N", 1, u"first.txt"}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kRename, 1, {u"N", u"dir\\b.txt", u"second.txt"}), 0) << m_error.nCode;
  // Without recursion deep\c.txt is left out, so b.txt is the one file added. It does not collide
  // with the earlier entry, which is called second.txt by now.
  EXPECT_EQ(Int(kAddFolder, 2, {u"N", Device("src/dir"), 0, 0}), 0) << "not recursive, names alone";
  EXPECT_EQ(Int(kFileCount, 0, {u"N"}), 3);
  // A password of 256 characters is refused with 21, the code that also stands for a wrong or
  // missing password.
  EXPECT_EQ(Int(kPassword, 0, {u"N", std::u16string(256, u'p')}), 21);
  EXPECT_EQ(Int(kClose, 0, {u"N"}), 0);
  // tr turns the line ends into spaces, which makes the sorted names a single line that grep -x
  // compares whole. The last line end is the reason for the space after second.txt.
  EXPECT_EQ(Run("unzip -tqq n.zip && unzip -Z1 n.zip | sort | tr '\\n' ' ' | grep -qx 'b.txt first.txt second.txt '"),
            0);
  ASSERT_EQ(Int(kOpen, 1, {u"N", Device("n.zip"), 0}), 0);
  EXPECT_EQ(Int(kCountVolumes, 0, {u"N"}), 1);
  EXPECT_EQ(Int(kExtractList, 1, {u"N", u"first.txt\r\nsecond.txt", 0}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kClose, 0, {u"N"}), 0);
}

TEST_F(ArchiveFunctionsTest, ListsOfFilesAreAddedExtractedAndDeletedByName) {
  WriteHost("src/a.txt", MixedBytes(20, 1));
  WriteHost("src/b.txt", MixedBytes(30, 2));
  ASSERT_EQ(Int(kCreate, 0, {u"L", Device("l.zip")}), 0);
  // One line per file, separated by CR LF; a tab divides the path on the device from the name to
  // store.
  const std::u16string list = Device("src/a.txt") + u"\tone.txt\r\n" + Device("src/b.txt") + u"\ttwo.txt";
  EXPECT_EQ(Int(kAddList, 0, {u"L", list}), 0) << m_error.nCode;
  CTypedValue content;
  // The length is given explicitly as 11, the number of bytes in the text, so the terminating zero
  // does not become part of the content.
  ASSERT_EQ(content.nSetFromBytes("the content", 11, kTypeBuffer), 0);
  EXPECT_EQ(Int(kAddFile, 3, {u"L", &content, 31, u"value.txt"}), 111) << "only the content form 32";
  EXPECT_EQ(m_error.nCode, 420155);
  EXPECT_EQ(Int(kAddFile, 3, {u"L", &content, 32, u"value.txt"}), 0) << m_error.nCode;
  EXPECT_EQ(Text(kNameList, 0, {u"L"}), u"one.txt\r\ntwo.txt\r\nvalue.txt");
  EXPECT_EQ(Int(kExtractList, 2, {u"L", u"value.txt", Device("into/")}), 0) << m_error.nCode;
  const Bytes extracted = ReadHost("into/value.txt");
  EXPECT_EQ(std::string(extracted.begin(), extracted.end()), "the content");
  EXPECT_EQ(Int(kDeleteList, 0, {u"L", u"value.txt"}), 0);
  EXPECT_EQ(Text(kNameList, 0, {u"L"}), u"one.txt\r\ntwo.txt");
  EXPECT_EQ(Int(kExtractList, 2, {u"L", u"two.txt", Device("into/")}), 0) << m_error.nCode;
  EXPECT_TRUE(ReadHost("into/two.txt") == ReadHost("src/b.txt"));
  EXPECT_EQ(Int(kVolumeCount, 0, {u"L"}), 1);
  EXPECT_EQ(Int(kVolumeCount, 0, {u"unknown"}), 0);
  // Level 9 is accepted and 10 is refused with 28, so 9 is the upper end of the range.
  EXPECT_EQ(Int(kLevel, 0, {u"L", 10}), 28);
  EXPECT_EQ(Int(kLevel, 0, {u"L", 9}), 0);
  // Code 4 means that no name in the list matched. The next call shows the other side: a list with
  // at least one match succeeds, deletes what it found and passes over the rest.
  EXPECT_EQ(Int(kDeleteList, 0, {u"L", u"none.txt"}), 4) << "none of the names is stored";
  EXPECT_EQ(Int(kDeleteList, 0, {u"L", u"one.txt\r\nnone.txt"}), 0);
  EXPECT_EQ(Text(kNameList, 0, {u"L"}), u"two.txt");
  EXPECT_EQ(Int(kDeleteAll, 0, {u"L"}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kFileCount, 0, {u"L"}), 0);
  EXPECT_EQ(Int(kClose, 0, {u"L"}), 0);
}

TEST_F(ArchiveFunctionsTest, AnArchiveSplitByNameJoinsBackIntoOneThatUnzipPasses) {
  WriteHost("big.bin", MixedBytes(700000, 1));
  ASSERT_EQ(Int(kCreate, 0, {u"S", Device("s.zip")}), 0);
  // At level 0 the data keeps its 700000 bytes. Cut into volumes of 307200 that is about 2.3,
  // hence the three volumes expected below; with compression the count would depend on the data.
  ASSERT_EQ(Int(kLevel, 0, {u"S", 0}), 0);
  ASSERT_EQ(Int(kAddFile, 1, {u"S", Device("big.bin"), 0}), 0);
  // 1 << 32 is 4294967296, exactly 4 GiB and the smallest size refused. The cast comes before the
  // shift because a 32-bit 1 cannot be shifted that far.
  EXPECT_EQ(Int(kSplit, 1, {u"S", Device("v/x"), int64_t(1) << 32}), 108) << "a volume of 4 GiB or more";
  EXPECT_EQ(Int(kSplit, 1, {u"S", u"v/x", int64_t(307200)}), 1) << "the target is checked";
  EXPECT_EQ(m_error.nCode, 420137);
  ASSERT_EQ(Int(kSplit, 1, {u"S", Device("v/x"), int64_t(307200)}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kIsOpen, 0, {u"S"}), 1);
  // Splits the same open archive a second time, which works because the first split left it open.
  // The final 1 is the close flag.
  ASSERT_EQ(Int(kSplit, 4, {u"S", Device("w/y"), int64_t(307200), 1}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kIsOpen, 0, {u"S"}), 0) << "the close flag ends the archive and its name";
  EXPECT_FALSE(std::filesystem::exists(Host("s.zip")));
  EXPECT_TRUE(std::filesystem::exists(Host("w/y.zip")));
  // A split archive is opened through its .zip volume; the component finds the others, such as
  // x.z01, beside it.
  ASSERT_EQ(Int(kOpen, 1, {u"V", Device("v/x.zip"), 0}), 0) << m_error.nCode;
  EXPECT_EQ(Int(kSpanned, 0, {u"V"}), 1);
  EXPECT_EQ(Int(kVolumeCount, 0, {u"V"}), 3);
  EXPECT_EQ(Int(kMerge, 0, {u"V", Device("merged.zip")}), 0) << m_error.nCode;
  // The last argument of the open was 0, which allows reading only. Merging into another file
  // worked, but replacing the archive's own volumes needs an archive opened with 1.
  EXPECT_EQ(Int(kMerge, 0, {u"V", Device("v/x.zip")}), 102) << "opened read-only";
  ASSERT_EQ(Int(kClose, 0, {u"V"}), 0);
  ASSERT_EQ(Int(kOpen, 1, {u"V", Device("v/x.zip"), 1}), 0) << m_error.nCode;
  // The target is also one of the sources. Afterwards x.zip holds the whole archive, x.z01 is
  // gone, and the name V stands for the joined file without a new open.
  EXPECT_EQ(Int(kMerge, 0, {u"V", Device("v/x.zip")}), 0) << "onto its own file: " << m_error.nCode;
  EXPECT_EQ(Int(kIsOpen, 0, {u"V"}), 1) << "open again under its name";
  EXPECT_EQ(Int(kSpanned, 0, {u"V"}), 0);
  EXPECT_EQ(Int(kFileCount, 0, {u"V"}), 1);
  EXPECT_FALSE(std::filesystem::exists(Host("v/x.z01")));
  EXPECT_EQ(Int(kClose, 0, {u"V"}), 0);
  EXPECT_EQ(Run("unzip -tqq merged.zip && unzip -tqq v/x.zip"), 0);
}

TEST_F(ArchiveFunctionsTest, AFolderAddedByNameKeepsWhatItsFilterProcedureAccepts) {
  sourcetest::CProcedureProject project;
  project.Add(sourcetest::ProcedureOf(u"KeepNone", 1, {sourcetest::kTextLocal}, 1, "OP_PUSH_INT32 0\nOP_RETURN_VALUE"));
  project.Add(sourcetest::ProcedureOf(u"KeepAll", 2, {sourcetest::kTextLocal}, 1, "OP_PUSH_INT32 1\nOP_RETURN_VALUE"));
  ASSERT_TRUE(project.bBuild());
  // Attaching the project lets the component find the filters by name: the handler receives a
  // name, and the context turns it into a procedure.
  project.Attach(h.context);
  WriteHost("src/a.txt", MixedBytes(20, 1));
  WriteHost("src/b.txt", MixedBytes(30, 2));
  struct Case {
    uint32_t syntax;
    const char16_t* filter;
    int32_t files;
  } const cases[] = {{4, u"KeepAll", 2}, {4, u"KeepNone", 0}, {4, u"Nowhere", 0}, {5, u"KeepNone", 0}};
  for (const Case& c : cases) {
    // Each round creates f.zip anew over the file of the round before. The first round leaves two
    // entries, so an empty list in the second also shows that creating starts from nothing.
    ASSERT_EQ(Int(kCreate, 0, {u"F", Device("f.zip")}), 0);
    // The two overloads differ in the type of the mode, an integer in 4 and a text in 5, and must
    // treat the filter alike.
    const int32_t code = c.syntax == 4 ? Int(kAddFolder, 4, {u"F", Device("src"), 0, 0, c.filter})
                                       : Int(kAddFolder, 5, {u"F", Device("src"), 0, u"0", c.filter});
    EXPECT_EQ(code, 0) << m_error.nCode;
    // A filter no procedure bears keeps nothing.
    EXPECT_EQ(Text(kNameList, 0, {u"F"}), c.files ? u"a.txt\r\nb.txt" : u"") << std::string(c.filter, c.filter + 4);
    EXPECT_EQ(Int(kClose, 0, {u"F"}), 0);
  }
  // A folder without files is stored itself, when the filter keeps it.
  std::filesystem::create_directories(Host("hollow"));
  for (const char16_t* filter : {u"KeepNone", u"KeepAll"}) {
    // The fifth letter tells the names apart: N in KeepNone, A in KeepAll.
    const bool kept = filter[4] == u'A';
    ASSERT_EQ(Int(kCreate, 0, {u"H", Device("h.zip")}), 0);
    EXPECT_EQ(Int(kAddFolder, 4, {u"H", Device("hollow"), 0, 0, filter}), 0) << m_error.nCode;
    EXPECT_EQ(Int(kClose, 0, {u"H"}), 0);
    // A ZIP file without entries is just its end record of 22 bytes. A stored folder adds a header
    // and a directory entry, so a larger file means that the folder was kept.
    EXPECT_EQ(std::filesystem::file_size(Host("h.zip")) > 22, kept) << "more than the end record alone";
  }
}

TEST_F(ArchiveFunctionsTest, AnEntryThatFailsAsksTheErrorProcedureWhetherToGoOn) {
  sourcetest::CProcedureProject project;
  project.Add(sourcetest::ProcedureOf(u"GoOn", 1, {sourcetest::kInt32Local, sourcetest::kTextLocal}, 2,
                                      "OP_PUSH_INT32 1\nOP_RETURN_VALUE"));
  ASSERT_TRUE(project.bBuild());
  project.Attach(h.context);
  WriteHost("src/a.txt", MixedBytes(200, 1));
  WriteHost("src/b.txt", MixedBytes(300, 2));
  // a.txt needs a password the call does not give.
  ASSERT_EQ(Run("cd src && zip -q -P secret ../e.zip a.txt && zip -q ../e.zip b.txt"), 0);
  // a.txt was added first and so fails first. Whether b.txt appears in the target then shows
  // whether the extraction went on after the failure.
  ASSERT_EQ(Int(kOpen, 1, {u"E", Device("e.zip"), 0}), 0) << m_error.nCode;
  EXPECT_NE(Int(kExtractAll, 12, {u"E", Device("stop/"), u"", 0, u"Nowhere"}), 0)
      << "without a procedure the first failure stops";
  EXPECT_FALSE(std::filesystem::exists(Host("stop/b.txt")));
  // The returned code is left unchecked here; what counts is that b.txt arrives although a.txt
  // could not be read.
  Int(kExtractAll, 12, {u"E", Device("on/"), u"", 0, u"GoOn"});
  EXPECT_TRUE(ReadHost("on/b.txt") == ReadHost("src/b.txt")) << "the procedure's 1 goes on with the next entry";
  EXPECT_EQ(Int(kClose, 0, {u"E"}), 0);
}

// What the machine reads of the two types: their descriptors and
// records, the property records with their routines and the file
// collection, and the names of the types and members in the names block.
TEST_F(ArchiveFunctionsTest, TheTypeRecordsInfoComposanteHandsTheMachine) {
  const InfoComposanteFn info = Info();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info(30, 0), 2u);
  EXPECT_EQ(info(32, 0), 2u);
  const auto* descriptors = reinterpret_cast<const char* const*>(info(31, 0));
  EXPECT_STREQ(descriptors[0], "+:042:0:ZIP:zipArchive");
  EXPECT_STREQ(descriptors[1], "+:042:1:ZIP:zipFichierArchivé");
  struct Row {
    uint32_t type, number, properties, members;
  } const rows[] = {{0, 68, 7, 1}, {1, 77, 9, 0}};
  for (const Row& row : rows) {
    const archives::ArchiveTypeRecord& r = Record(row.type);
    EXPECT_EQ(r.number, row.number);
    // Comparing with a std::string compares the characters, so the record and the descriptor list
    // may hold separate copies of the text.
    EXPECT_EQ(reinterpret_cast<const char*>(r.descriptor), std::string(descriptors[row.type]));
    EXPECT_EQ(r.flags, 0xE3200010u);
    EXPECT_EQ(r.marker1, 1u);
    EXPECT_EQ(r.marker2, 2u);
    EXPECT_EQ(r.creatorCount, 1u);
    EXPECT_EQ(r.propertyCount, row.properties);
    EXPECT_EQ(r.memberCount, row.members);
    EXPECT_NE(r.assign, 0u);
    EXPECT_NE(r.typeHandle, 0u);
    EXPECT_NE(r.release, 0u);
    const auto* creator = reinterpret_cast<const uint32_t*>(r.creators);
    EXPECT_EQ(creator[5], 0x200u) << "the creator entry's flags";
    // The fifth word of the creator entry is the address of its signature, laid out like a
    // function's with the result code first.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(creator[4])[0], 0u) << "result code 0, no argument";
  }
  // Read-only properties have no setter; the pairs of sizes share a name.
  EXPECT_EQ(Property(0, 70).setter, 0u);
  EXPECT_NE(Property(0, 69).setter, 0u);
  EXPECT_EQ(Property(0, 69).typeCode, 121u);
  EXPECT_EQ(Property(1, 81).typeCode, 26u);
  EXPECT_EQ(Property(1, 86).typeCode, 28u);
  // Equal hashes mean the same name in both types, so a program reads the sizes of an archive and
  // of an archived file through the same two words.
  EXPECT_EQ(Property(0, 73).nameHash, Property(1, 79).nameHash);
  EXPECT_EQ(Property(0, 74).nameHash, Property(1, 80).nameHash);
  EXPECT_NE(Property(0, 73).nameHash, Property(0, 74).nameHash);
  const auto* member = reinterpret_cast<const archives::ArchiveMemberRecord*>(Record(0).members);
  EXPECT_EQ(member->number, 76u);
  // 0x2006F is 111 + (2 << 16): 111 in the low half and 2 in the high half. The same code is
  // requested for the array elements in the test on arrays further down.
  EXPECT_EQ(member->typeCode, 0x2006Fu);
  EXPECT_EQ(member->memberFlags, 0x208u);
  CBinaryStream opened;
  ASSERT_TRUE(bOpenNamesBlock(reinterpret_cast<const uint8_t*>(info(40, 0)), uint32_t(info(41, 0)), opened));
  for (const uint32_t number : {68u, 69u, 76u, 77u, 86u}) {
    std::vector<SNamesBlockItem> items;
    EXPECT_TRUE(bReadNamesBlockItems(opened.pData(), opened.nSize(), number, items)) << number;
  }
}

// A zipArchive variable as a program uses it: made by its type's creator,
// given a password before the archive exists, then created, filled,
// listed, extracted and closed through the object form, its properties
// read through their getters; a failing call leaves an error whose text
// the error-text function gives.
TEST_F(ArchiveFunctionsTest, AnArchiveVariableWorksThroughTheObjectFormAndItsProperties) {
  WriteHost("src/a.txt", MixedBytes(3000, 1));
  void* variable = pCreate(0);
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(GetInt(variable, 0, 75), 0) << "no archive, no kind";
  // An empty variable gives a count of 0, and the error alone says that no archive is there. The
  // volume count on the same variable answers with the code 105.
  EXPECT_EQ(IntOn(variable, kFileCount, 1, {}), 0);
  EXPECT_EQ(m_error.nCode, 420141) << "no archive in the variable";
  // The message pointer may be null, and building a u16string from null is undefined, hence the
  // empty text in its place.
  EXPECT_EQ(std::u16string(m_error.pszMessage ? m_error.pszMessage : u""), u"No archive is open under that name.");
  EXPECT_EQ(IntOn(variable, kVolumeCount, 1, {}), 105);
  ASSERT_TRUE(SetText(variable, 0, 69, u"secret")) << "kept until the archive is made";
  EXPECT_EQ(GetText(variable, 0, 69), u"secret");

  // The object form answers 20 for a relative path where the form by name answers 1; the error
  // code 420137 is the same in both.
  EXPECT_EQ(IntOn(variable, kCreate, 2, {u"v.zip"}), 20) << "the path must be absolute";
  EXPECT_EQ(m_error.nCode, 420137);
  ASSERT_EQ(IntOn(variable, kCreate, 2, {Device("v.zip")}), 0) << m_error.nCode;
  EXPECT_EQ(IntOn(variable, kIsOpen, 1, {}), 1);
  EXPECT_EQ(IntOn(variable, kAddFile, 5, {Device("src/a.txt"), 0}), 0) << m_error.nCode;
  // The text 0 is accepted as the mode 0, so the file would again be stored as a.txt. The
  // duplicate is refused with 7 and the count stays at 1.
  EXPECT_EQ(IntOn(variable, kAddFile, 6, {Device("src/a.txt"), u"0"}), 7) << "the mode text 0 stores the same name";
  EXPECT_EQ(GetInt(variable, 0, 70), 1);
  EXPECT_EQ(GetInt(variable, 0, 73), 3000);
  EXPECT_EQ(GetInt(variable, 0, 75), 2) << "a zip archive";
  void* value = pCreate(1);
  ASSERT_TRUE(SetText(value, 1, 78, u"value.txt"));
  struct ObjectArgument {
    void* interface;
  } given{value};
  CComponentBase* library = nullptr;
  const SOverloadEntry* overload = pOverload(kAddFile, 8, &library);
  ASSERT_NE(overload, nullptr);
  // An object argument has one more level than a text or an integer: the block points at a record,
  // and the record holds the object's address. Argument has no such kind, so this call is put
  // together by hand.
  void* block[] = {&given};
  CStackEntry slot;
  slot.SetEmpty();
  SAccessRecord access{&slot, 0, &h.context};
  using Handler = bool (*)(void*, void**, SAccessRecord*, CXError*);
  EXPECT_TRUE(reinterpret_cast<Handler>(overload->handler)(variable, block, &access, &m_error));
  EXPECT_EQ(slot.Get<int32_t>(), 0) << "an archived-file value added";
  // The test's reference to the value is given back right after the add. The entry stays in the
  // archive all the same, as the deletion by name that follows shows.
  static_cast<archives::IArchiveLanguageObject*>(value)->Release();
  EXPECT_EQ(IntOn(variable, kDelete, 3, {u"value.txt"}), 0);
  EXPECT_EQ(TextOn(variable, kNameList, 1, {}), u"a.txt");
  EXPECT_EQ(IntOn(variable, kFind, 3, {u"A.TXT"}), 1);
  // Positions start at 1, so a search from 0 is out of range. It finds nothing and also leaves an
  // error, though a.txt is stored.
  EXPECT_EQ(IntOn(variable, kFind, 5, {u"a.txt", 1, 0}), -1) << "a start of 0";
  EXPECT_EQ(m_error.nCode, 420101);
  EXPECT_EQ(IntOn(variable, kExtractAll, 8, {Device("out/")}), 0) << m_error.nCode;
  EXPECT_TRUE(ReadHost("out/a.txt") == ReadHost("src/a.txt"));

  const int32_t failed = IntOn(variable, kDelete, 3, {u"none.txt"});
  EXPECT_NE(failed, 0) << "a stored name that is not there";
  EXPECT_NE(m_error.nCode, 0);
  // Function 16 turns a returned code into its message. The check above asks only that the code is
  // not 0; the text pins down which one it was.
  EXPECT_EQ(Text(16, 0, {failed}), u"The operation is not available for this archive.");
  EXPECT_EQ(IntOn(variable, kClose, 1, {}), 0);
  EXPECT_EQ(IntOn(variable, kIsOpen, 1, {}), 0);
  EXPECT_EQ(Run("unzip -P secret -tqq v.zip"), 0) << "the pending password went to the new archive";
  // The wrong password has to fail too, otherwise the success above would also fit an archive that
  // was not encrypted at all.
  EXPECT_NE(Run("unzip -P wrong -tqq v.zip"), 0);

  // Opened again the password is not given: a new one is set for it.
  ASSERT_EQ(IntOn(variable, kOpen, 2, {Device("v.zip")}), 0) << m_error.nCode;
  EXPECT_EQ(IntOn(variable, kPassword, 2, {u"secret"}), 0);
  EXPECT_EQ(IntOn(variable, kExtractAll, 8, {Device("again/")}), 0) << m_error.nCode;
  EXPECT_TRUE(ReadHost("again/a.txt") == ReadHost("src/a.txt"));
  Release(variable, 0);
  // The release routine has emptied the variable, but the object is still there to be asked. The
  // reference is given back in the next step, after which the pointer must not be used.
  EXPECT_EQ(IntOn(variable, kIsOpen, 1, {}), 0) << "the release routine closed the archive";
  static_cast<archives::IArchiveLanguageObject*>(variable)->Release();
}

TEST_F(ArchiveFunctionsTest, ArraysOfArchivedFileValuesAreAddedAndRefusedForDeletion) {
  void* variable = pCreate(0);
  ASSERT_EQ(IntOn(variable, kCreate, 2, {Device("arrays.zip")}), 0) << m_error.nCode;
  std::vector<void*> values;
  auto named = [&](const char16_t* name) {
    void* value = pCreate(1);
    EXPECT_TRUE(SetText(value, 1, 78, name));
    // Remembers each value so that the loop at the end can give back its reference; the arrays
    // hold plain pointers and release nothing.
    values.push_back(value);
    return value;
  };
  // Calls overload 3 of function 2 or 24 on the object with the array.
  auto call = [&](uint32_t function, void* object, ListedArray& array) {
    CComponentBase* library = nullptr;
    const SOverloadEntry* overload = pOverload(function, 2, &library);
    if (!overload) return -99;
    // The handler takes the block entry for an IArrayArgument. Converting to that type before the
    // pointer becomes void* makes sure the address is that of the interface.
    void* block[] = {static_cast<IArrayArgument*>(&array)};
    CStackEntry slot;
    slot.SetEmpty();
    SAccessRecord access{&slot, 0, &h.context};
    m_error.Reset();
    using Handler = bool (*)(void*, void**, SAccessRecord*, CXError*);
    EXPECT_TRUE(reinterpret_cast<Handler>(overload->handler)(object, block, &access, &m_error));
    return slot.Get<int32_t>();
  };
  auto names = [&] { return TextOn(variable, kNameList, 1, {}); };
  // ListedArray compares elements with the address of this variable, so it serves as a marker that
  // cannot equal the address of a real object.
  int* const unfetchable = &ListedArray::unfetchable;

  ListedArray added({named(u"a.txt"), nullptr, named(u"b.txt")});
  EXPECT_EQ(call(kAddList, variable, added), 0) << m_error.nCode;
  EXPECT_EQ(names(), u"a.txt\r\nb.txt") << "in index order, the element without value passed over";
  // Three codes for three elements: the one without value was asked for as well, and skipped only
  // after the answer was null.
  EXPECT_EQ(added.codes, std::vector<uint32_t>(3, 111 + (2u << 16))) << "each asked for as a zipFichierArchivé";
  ListedArray broken({named(u"c.txt"), unfetchable, named(u"d.txt")});
  EXPECT_EQ(call(kAddList, variable, broken), 111);
  EXPECT_EQ(m_error.nCode, 2304) << "the error is the array's";
  // c.txt went in before the failure at the second element and stays; d.txt after it was not
  // reached. An add that fails midway is not undone.
  EXPECT_EQ(names(), u"a.txt\r\nb.txt\r\nc.txt") << "the elements before it were added";

  // The value bears the name of a stored entry, yet deletion is refused: what counts is the
  // archive the value belongs to, not its name.
  ListedArray freeStanding({named(u"a.txt")});
  EXPECT_EQ(call(kDeleteList, variable, freeStanding), 105) << "a value of no archive";
  EXPECT_EQ(m_error.nCode, 420141);
  ListedArray unread({unfetchable});
  EXPECT_EQ(call(kDeleteList, variable, unread), 111);
  EXPECT_EQ(m_error.nCode, 2304);
  EXPECT_EQ(names(), u"a.txt\r\nb.txt\r\nc.txt") << "nothing deleted";
  ListedArray nothing({nullptr});
  EXPECT_EQ(call(kDeleteList, variable, nothing), 0) << "no value, nothing to delete";

  void* empty = pCreate(0);
  // The array passed here would lead to 111 if its elements were read. Getting 105 shows that the
  // missing archive is noticed first.
  EXPECT_EQ(call(kAddList, empty, broken), 105) << "no archive, before any element is read";
  EXPECT_EQ(call(kDeleteList, empty, unread), 105);
  for (void* value : values) static_cast<archives::IArchiveLanguageObject*>(value)->Release();
  for (void* object : {variable, empty}) {
    Release(object, 0);
    static_cast<archives::IArchiveLanguageObject*>(object)->Release();
  }
}

TEST_F(ArchiveFunctionsTest, TheErrorTextOfACode) {
  struct Case {
    int32_t code;
    std::u16string text;
  } const cases[] = {
      {1, u"The name, entry or index was not found."},
      {105, u"No archive is open under that name."},
      {21, u"The password is wrong or missing."},
      {110, u"The target is too long."},
      {0, u"Unknown archive error."},
      {34, u"Unknown archive error."},
      {-1, u"Unknown archive error."},
  };
  // The codes 0, 34 and -1 have no message of their own and get the general text, so the function
  // has an answer for a code outside its list too.
  for (const Case& c : cases) EXPECT_EQ(Text(16, 0, {c.code}), c.text) << c.code;
}

// A free zipFichierArchivé keeps what its setters give; unknown letters
// and marks are refused with their own messages; a zipArchive refuses to
// be assigned.
TEST_F(ArchiveFunctionsTest, ArchivedFileValuesTakeTheirPropertiesAndVariablesRefuseAssignment) {
  void* file = pCreate(1);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetText(file, 1, 84), u"");
  struct Case {
    uint32_t number;
    std::u16string text;
    bool accepted;
    uint32_t message;
    std::u16string readBack;
  } const cases[] = {
      {84, u"RA", true, 0, u"AR"},        {84, u"RX", false, 420159, u"AR"}, {85, u"+", true, 0, u"+"},
      {85, u"n", true, 0, u"N"},          {85, u"yes", false, 420160, u"N"}, {85, u"", false, 420160, u"N"},
      {78, u"b.txt", true, 0, u"b.txt"},
  };
  // The rows share one object and depend on their order: after a refusal, readBack is what the row
  // before it left. RA is accepted and read back as AR, so the letters are put in a fixed order.
  // RX is refused as a whole, without keeping its R.
  for (const Case& c : cases) {
    EXPECT_EQ(SetText(file, 1, c.number, c.text), c.accepted) << c.number << " " << c.text.size();
    // SetText clears m_error before it calls the setter, so a 0 here belongs to this row and not
    // to an earlier one.
    EXPECT_EQ(uint32_t(m_error.nCode), c.message) << c.number;
    EXPECT_EQ(GetText(file, 1, c.number), c.readBack) << c.number;
  }
  EXPECT_EQ(GetInt(file, 1, 79), 0);
  // A date-time goes in and comes out as given: 31 December 2019, 10:00:00.
  const uint8_t date[8] = {31, 12, 0xE3, 0x07, 0x80, 0x4F, 0x25, 0x02};
  m_error.Reset();
  // A date-time setter takes the address of the eight raw bytes, whereas SetText would pass a
  // string object. The value read back is compared byte for byte.
  ASSERT_TRUE(reinterpret_cast<archives::PropertySetter>(Property(1, 82).setter)(file, date, 0, &m_error));
  CTypedValue read;
  Get(file, 1, 82, &read);
  ASSERT_EQ(read.nType(), kTypeDateTime);
  EXPECT_EQ(std::memcmp(read.pData(), date, sizeof date), 0);
  // Without an object no routine runs.
  const auto getter = reinterpret_cast<archives::PropertyGetter>(Property(1, 78).getter);
  // The access record and the error are null as well, so the routine has to test the object before
  // it touches either of the others.
  EXPECT_FALSE(getter(nullptr, nullptr, nullptr));
  EXPECT_FALSE(reinterpret_cast<archives::PropertySetter>(Property(0, 69).setter)(nullptr, nullptr, 0, nullptr));
  Release(file, 1);
  EXPECT_EQ(GetText(file, 1, 78), u"") << "the release routine empties the value";
  static_cast<archives::IArchiveLanguageObject*>(file)->Release();

  void* first = pCreate(0);
  void* second = pCreate(0);
  m_error.Reset();
  const auto assign = reinterpret_cast<archives::TypeAssign>(Record(0).assign);
  // A zipArchive cannot be copied by assignment: the routine answers false and leaves its own
  // error code.
  EXPECT_FALSE(assign(first, second, nullptr, &m_error));
  EXPECT_EQ(m_error.nCode, 420157);
  static_cast<archives::IArchiveLanguageObject*>(first)->Release();
  static_cast<archives::IArchiveLanguageObject*>(second)->Release();
}

}  // namespace

namespace {

// The machine's memory report as a component fills it: operation 3 adds
// a line (object, kind, size, name).
class StateLines final : public IMemoryReport {
 public:
  uint32_t nReady() noexcept override { return 1; }
  void RecordBlock(uintptr_t, uint32_t, uint64_t, const char16_t*) noexcept override {}
  void RecordLink(uintptr_t, uintptr_t) noexcept override {}
  void RecordBlockAgain(uintptr_t object, uint32_t kind, uint64_t size, const char16_t* name) noexcept override {
    // The name is copied into the line, so the report can still be read once the archive that
    // supplied it is closed. A null name becomes an empty text.
    lines.push_back({object, kind, size, name ? name : u""});
  }
  void RecordValue(const void*, uint32_t, const char16_t*) noexcept override {}
  uintptr_t nPassOn(uintptr_t argument) noexcept override { return argument; }
  void RecordBlockTyped(uintptr_t, uint32_t, uint64_t, const char16_t*, uint32_t) noexcept override {}
  struct Line {
    uintptr_t object;
    uint32_t kind;
    uint64_t size;
    std::u16string name;
  };
  std::vector<Line> lines;
};

// On the state report, a zipArchive variable that holds an archive adds
// one line (the variable, kind 20, the directory's size estimate, the
// archive's path) beside the archives open by name; a variable without
// archive adds none, and neither does one that is gone.
TEST_F(ArchiveFunctionsTest, ArchiveVariablesWithAnArchiveAddALineToTheStateReport) {
  WriteHost("src/a.txt", MixedBytes(300, 1));
  void* held = pCreate(0);
  // A second variable that is never given an archive. It is alive during both reports and must add
  // a line to neither.
  void* empty = pCreate(0);
  ASSERT_TRUE(held && empty);
  ASSERT_EQ(IntOn(held, kCreate, 2, {Device("held.zip")}), 0) << m_error.nCode;
  ASSERT_EQ(IntOn(held, kAddFile, 5, {Device("src/a.txt"), 0}), 0) << m_error.nCode;
  ASSERT_EQ(Int(kCreate, 0, {u"named", Device("named.zip")}), 0) << m_error.nCode;
  auto execution = reinterpret_cast<ExecutionFn>(
      platform::GetModuleExport(m_vm->pManager()->hGetLoadedModule(kArchiveComponent), "Execution"));
  ASSERT_NE(execution, nullptr);
  StateLines report;
  // The report travels as an integer and the component turns it back into an IMemoryReport, so it
  // has to be converted to that interface before its address is taken.
  EXPECT_EQ(execution(kExecSaveState, reinterpret_cast<uintptr_t>(static_cast<IMemoryReport*>(&report)), 0), 1u);
  ASSERT_EQ(report.lines.size(), 2u);
  // The archives open by name come first and the variables after them, although the variable's
  // archive was created earlier.
  EXPECT_EQ(report.lines[0].name, u"named");
  const StateLines::Line& line = report.lines[1];
  EXPECT_EQ(line.object, reinterpret_cast<uintptr_t>(held));
  EXPECT_EQ(line.kind, 20u);
  // 4 + 5 + 59 = 68, where 5 is the length of the name a.txt; a longer name would raise the
  // estimate by its extra letters.
  EXPECT_EQ(line.size, 4u + 5u + 59u) << "the estimate of one entry named a.txt";
  EXPECT_EQ(line.name, Device("held.zip"));

  EXPECT_EQ(Int(kClose, 0, {u"named"}), 0);
  Release(held, 0);
  // With this reference the variable is gone. The second report must not list it, which shows that
  // the component keeps no record of a variable beyond its life.
  static_cast<archives::IArchiveLanguageObject*>(held)->Release();
  StateLines after;
  execution(kExecSaveState, reinterpret_cast<uintptr_t>(static_cast<IMemoryReport*>(&after)), 0);
  EXPECT_TRUE(after.lines.empty()) << "no archive open by name, and no variable holding one";
  static_cast<archives::IArchiveLanguageObject*>(empty)->Release();
}

}  // namespace
