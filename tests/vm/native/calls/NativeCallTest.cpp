/*
 * Calls functions of a small test library through the native call layer and checks value, result
 * type and error code. CArguments builds the row of slots, SDescription names the function and its
 * declared types, and bCall brings the two together. The host passed to a call only points at the
 * slots, so the argument object must outlive the call. Later tests use entry operations that need
 * no description and take the target from the leading slots.
 */
#include "vm/native/calls/NativeCall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "platform/Modules.h"
#include "platform/builtin/BuiltInModules.h"
#include "vm/types/state/StackEntry.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

const std::string kLibraryPath = std::string(KP_TEST_MODULE_DIR) + "/kpnativetest.so";

// Widens byte by byte, which is correct for ASCII only; that is enough for the library path.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

CRefString Text(const char16_t* p) {
  CRefString s;
  s.nAssignWideZ(p);
  return s;
}

CRefString Ansi(const char* p) {
  CRefString s;
  s.nAssignAnsi(p, -1);
  return s;
}

// The argument window of one language call.
class CArguments {
 public:
  // Slots can hold strings and buffers, so each is cleared explicitly before the vector gives up
  // its memory.
  ~CArguments() {
    for (CStackEntry& slot : m_slots) slot.Clear(nullptr);
  }
  // The comma operator fills the new slot and then yields the object itself, so that calls can be
  // chained in argument order.
  CArguments& Int(int32_t n) { return Add().SetInt32(n), *this; }
  CArguments& Int64(int64_t n) { return Add().SetInt64(n), *this; }
  CArguments& Real(double d) { return Add().SetRaw(12, &d, 8, 0), *this; }
  CArguments& Real32(float f) { return Add().SetRaw(11, &f, 4, 0), *this; }
  CArguments& Boolean(bool b) { return Add().SetBoolean(b), *this; }
  // Stores four bytes whatever the type code says, which lets a test give a narrow type such as 17
  // or a type that the call refuses.
  CArguments& Raw(uint16_t nCode, uint32_t n) { return Add().SetRaw(nCode, &n, 4, 0), *this; }
  CArguments& String(const char16_t* p) { return Add().SetString(Text(p)), *this; }
  CArguments& AnsiString(const char* p) { return Add().SetString(Ansi(p), 19), *this; }
  CArguments& Buffer(const char* p, int32_t n) {
    CRefString s;
    s.nAssignBytes(p, n);
    return Add().SetString(s, 28), *this;
  }
  CArguments& Null() { return Add().SetNullInt32(), *this; }

  // The host gets the address and number of the slots as they are now. Arguments added afterwards
  // would not be counted, so this is called last.
  SNativeCallHost Host(CXError* pError) {
    return SNativeCallHost{nullptr, m_slots.data(), int32_t(m_slots.size()), pError};
  }

 private:
  CStackEntry& Add() {
    // Reserving 200 slots up front keeps the vector from moving filled ones as it grows. The
    // longest row here has 80.
    m_slots.reserve(200);
    m_slots.emplace_back();
    m_slots.back().SetEmpty();
    return m_slots.back();
  }
  std::vector<CStackEntry> m_slots;
};

// A description of a function of the test library with declared types.
struct SDescription {
  CApiDescription* p;
  // Without a parameter list the function counts as undeclared, and the arguments then take their
  // types from their values. Listed types are appended in call order. The description is reference
  // counted, and the destructor gives back the reference obtained here.
  SDescription(const char16_t* pszName, uint16_t nResult, std::vector<uint16_t> parameters = {},
               const std::string& library = kLibraryPath) {
    CRefString name = Text(Wide(library).c_str());
    p = CApiDescription::pCreate(nDefaultOptions(), name, 0);
    p->SetDesignation(pszName, -1, 0);
    p->ResultType() = CValueType(nResult, 0);
    for (uint16_t nType : parameters) {
      int32_t nIndex = 0;
      p->Parameters().nAppendNew(&nIndex);
      p->Parameters().pAt(nIndex)->Type() = CValueType(nType, 0);
    }
  }
  ~SDescription() { p->Release(); }
};

int32_t Int32Of(const CTypedValue& v) {
  int32_t n = 0;
  v.nGetInt32(&n);
  return n;
}

// Copies the stored bytes without any conversion, so a test sees exactly what the call left. The
// type asked for must match the width of the result type checked beside it.
template <class T>
T RawOf(const CTypedValue& v) {
  T value{};
  std::memcpy(&value, v.pData(), sizeof value);
  return value;
}

bool bCall(SDescription& d, CArguments& arguments, CXError* pError, CTypedValue* pOut) {
  return CallDescriptionElement(arguments.Host(pError), d.p, pOut);
}

TEST(NativeCall, PassesEveryArgumentKindAndReadsEveryResultKind) {
  CXError error;
  CTypedValue out;
  {
    SDescription d(u"NoArguments", 8);
    CArguments a;
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(Int32Of(out), 42);
  }
  {
    SDescription d(u"NotBoolean", 1, {1});
    CArguments a;
    a.Boolean(false);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(out.nLowType(), 1);
    EXPECT_EQ(Int32Of(out), 1);
  }
  {
    SDescription d(u"TwiceInt64", 9, {9});
    CArguments a;
    // The value needs more than 32 bits. If the upper word were lost on the way in or out, the
    // result would be 0x468ACF12 and not 0x2468ACF12.
    a.Int64(0x123456789LL);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(out.nLowType(), 9);
    EXPECT_EQ(RawOf<int64_t>(out), 0x2468ACF12LL);
  }
  {
    SDescription d(u"HalfReal32", 11, {11});
    CArguments a;
    a.Real32(5.0f);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(out.nLowType(), 11);
    EXPECT_EQ(RawOf<float>(out), 2.5f);
  }
  {
    SDescription d(u"HalfReal64", 12, {12});
    CArguments a;
    a.Real(3.0);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(out.nLowType(), 12);
    EXPECT_EQ(RawOf<double>(out), 1.5);
  }
  {
    SDescription d(u"CharCode", 8, {17});
    CArguments a;
    // 0xE9 is 233, and read as a signed char it is 233 - 256 = -23.
    a.Raw(17, 0xE9);  // sign-extended like a C char
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(Int32Of(out), -23);
  }
  {
    SDescription d(u"WideCharCode", 8, {81});
    CArguments a;
    a.Raw(81, 0x20AC);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(Int32Of(out), 0x20AC);
  }
  {
    SDescription d(u"WideLength", 8, {16});
    CArguments a;
    // Five UTF-16 units, but six bytes in UTF-8, so a count of 5 shows that the text was passed as
    // wide characters.
    a.String(u"h\u00e9llo");
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(Int32Of(out), 5);
  }
  {
    SDescription d(u"AnsiLength", 8, {19});
    CArguments a;
    a.AnsiString("abc");
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(Int32Of(out), 3);
  }
  {
    SDescription d(u"BufferSum", 8, {28, 8});
    CArguments a;
    // The length is given explicitly because a buffer is not ended by a terminator. The function
    // gets the count as a second argument and adds 1 + 2 + 3 = 6.
    a.Buffer("\x01\x02\x03", 3).Int(3);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(Int32Of(out), 6);
  }
}

TEST(NativeCall, TextResultsAreCopied) {
  CXError error;
  CTypedValue out;
  struct SCase {
    const char16_t* pszFunction;
    uint16_t nResult;
    uint16_t nExpectedType;
    const char16_t* pszExpected;
  } cases[] = {
      {u"WideResult", 16, 16, u"r\u00e9sultat"},
      {u"WideResult", 75, 16, u"r\u00e9sultat"},
      {u"NullWideResult", 16, 16, u""},  // a null text is the empty string
      {u"AnsiResult", 19, 19, u"ansi result"},
  };
  // The two wide result types 16 and 75 both arrive as type 16, so a caller has a single wide text
  // type to handle. The previous text in the shared result is replaced in each round.
  for (const SCase& c : cases) {
    SDescription d(c.pszFunction, c.nResult);
    CArguments a;
    ASSERT_TRUE(bCall(d, a, &error, &out)) << int(c.nResult);
    EXPECT_EQ(out.nLowType(), c.nExpectedType);
    CRefString text;
    out.nGetRefString(&text);
    EXPECT_EQ(std::u16string(text.pszGet()), c.pszExpected);
  }
}

TEST(NativeCall, NarrowResultsKeepTheirLowPart) {
  CXError error;
  CTypedValue out;
  {
    SDescription d(u"CharResult", 17);
    CArguments a;
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(out.nLowType(), 17);
    EXPECT_EQ(RawOf<uint8_t>(out), 0x41);
  }
  // Both declared types come back as type 81, with the same 16-bit value.
  for (uint16_t nType : {80, 81}) {
    SDescription d(u"WideCharResult", nType);
    CArguments a;
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(out.nLowType(), 81);
    EXPECT_EQ(RawOf<uint16_t>(out), 0x2345);
  }
}

TEST(NativeCall, LongAndMixedArgumentRowsKeepTheirOrder) {
  CXError error;
  CTypedValue out;
  {
    SDescription d(u"Weighted8", 8);
    CArguments a;
    // The expected sum weights each argument by its position, 204 in total. Any exchange would
    // lower it: with 1 and 2 swapped, the first two terms give 2 + 2 = 4 and not 1 + 4 = 5.
    for (int i = 1; i <= 8; ++i) a.Int(i);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(Int32Of(out), 1 + 4 + 9 + 16 + 25 + 36 + 49 + 64);
  }
  {
    SDescription d(u"Mixed", 12, {8, 12, 9, 11, 8});
    CArguments a;
    // One- and two-word arguments alternate, so a wrong size would shift all that follow. The sum
    // 2^40 + 3.75 is exact in a double, which is why it can be compared for equality.
    a.Int(1).Real(0.5).Int64(1LL << 40).Real32(0.25f).Int(2);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(RawOf<double>(out), 1 + 0.5 + double(1LL << 40) + 0.25 + 2);
  }
}

TEST(NativeCall, UndeclaredArgumentsTakeTheirTypeFromTheValue) {
  struct SCase {
    uint16_t nCode;
    bool bPassed;
  } cases[] = {
      {4, true},  {8, true},  {14, true},  // 32-bit integers
      {2, false}, {3, false}, {6, false}, {7, false},  // 1- and 2-byte integers are refused
  };
  for (const SCase& c : cases) {
    CXError error;
    CTypedValue out;
    SDescription d(u"AddInt32", 8);
    CArguments a;
    // The description declares no parameters, so the type code in the slot alone decides whether
    // the value can be passed. The accepted codes give 20 + 1 = 21; the others fail before the
    // function runs and leave a result that reads as 0.
    a.Raw(c.nCode, 20).Raw(c.nCode, 1);
    EXPECT_EQ(bCall(d, a, &error, &out), c.bPassed) << c.nCode;
    if (c.bPassed) {
      EXPECT_EQ(Int32Of(out), 21);
    } else {
      EXPECT_EQ(error.nCode, uint32_t(kErrArgumentNotPassable));
      EXPECT_EQ(Int32Of(out), 0);
    }
  }
}

// The null itself is stored as a 32-bit null, so the number of zero words has to come from the
// declared type: two for type 9, one for type 8. With the wrong number, the 9 that follows would
// not arrive as the second argument.
TEST(NativeCall, NullArgumentsPassZeroWords) {
  CXError error;
  CTypedValue out;
  {
    SDescription d(u"TwiceInt64", 9, {9});  // two zero words
    CArguments a;
    a.Null();
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(RawOf<int64_t>(out), 0);
  }
  {
    SDescription d(u"AddInt32", 8, {8, 8});
    CArguments a;
    a.Null().Int(9);
    ASSERT_TRUE(bCall(d, a, &error, &out));
    EXPECT_EQ(Int32Of(out), 9);
  }
  {
    // Being null does not get round the type check: the declared type 2 is refused just as a value
    // of that type is.
    SDescription d(u"AddInt32", 8, {2, 8});  // a null of a type that cannot be passed
    CArguments a;
    a.Null().Int(9);
    EXPECT_FALSE(bCall(d, a, &error, &out));
    EXPECT_EQ(error.nCode, uint32_t(kErrArgumentNotPassable));
  }
}

TEST(NativeCall, CallsThatDoNotMatchTheirDeclarationAreRefusedBeforeTheCall) {
  // FillWide writes the number of characters it is told: a missing count
  // would let it write wherever the stack's next word points.
  struct SCase {
    int nGiven;
    const char* pszReason;
  } cases[] = {{1, "one argument short"}, {3, "one argument too many"}, {0, "no argument"}};
  // The arguments build up from case to case: 1 gives the text alone, and 3 adds a superfluous
  // number after the correct pair. Either mismatch with the two declared parameters must end in
  // the same error.
  for (const SCase& c : cases) {
    CXError error;
    CTypedValue out;
    SDescription d(u"FillWide", 8, {16, 8});
    CArguments a;
    if (c.nGiven >= 1) a.String(u"abc");
    if (c.nGiven >= 2) a.Int(3);
    if (c.nGiven >= 3) a.Int(4);
    EXPECT_FALSE(bCall(d, a, &error, &out)) << c.pszReason;
    EXPECT_EQ(error.nCode, uint32_t(kErrArgumentNotPassable)) << c.pszReason;
    EXPECT_EQ(Int32Of(out), 0);
  }
}

TEST(NativeCall, TextArgumentsAreTerminatedCopiesWithTheirDeclaredRoom) {
  CXError error;
  CTypedValue out;
  // A text declared with room for 8 characters reaches the function with
  // that room and its terminator, even when the value is shorter.
  SDescription d(u"FillWide", 8, {16, 8});
  // The second number is the declared room in characters. "ab" needs just 3 units with its
  // terminator, but FillWide is told to write 8, so a copy sized to the value would be overrun.
  d.p->Parameters().pAt(0)->Type() = CValueType(16, 8);
  CArguments a;
  a.String(u"ab").Int(8);
  ASSERT_TRUE(bCall(d, a, &error, &out));  // LeakSanitizer and ASan watch the writes
  EXPECT_EQ(Int32Of(out), 8);
}

TEST(NativeCall, ArgumentsBeyondTheAreaAreRefused) {
  CXError error;
  CTypedValue out;
  SDescription d(u"NoArguments", 8);
  CArguments a;
  // Each real takes two words. The description declares no parameters, so the number of arguments
  // is not what fails here; the refusal comes from the size of the row.
  for (int i = 0; i < 80; ++i) a.Real(i);  // 160 words: one too many
  EXPECT_FALSE(bCall(d, a, &error, &out));
  EXPECT_EQ(error.nCode, uint32_t(kErrArgumentNotPassable));
}

// The two failures need different codes: in the first the library cannot be loaded, in the second
// it loads but has no such export.
TEST(NativeCall, MissingLibrariesAndFunctionsAreErrors) {
  {
    CXError error;
    CTypedValue out;
    SDescription d(u"NoArguments", 8, {}, "/nonexistent/library.so");
    CArguments a;
    EXPECT_FALSE(bCall(d, a, &error, &out));
    EXPECT_EQ(error.nCode, uint32_t(kErrLibraryNotLoaded));
  }
  {
    CXError error;
    CTypedValue out;
    SDescription d(u"NoSuchFunction", 8);
    CArguments a;
    EXPECT_FALSE(bCall(d, a, &error, &out));
    EXPECT_EQ(error.nCode, uint32_t(kErrFunctionNotFound));
  }
}

// A system error left behind by the function does not fail the call. The result 7 is still
// delivered, and the error object carries the hint as bit 2 of an information item, so a test has
// to look at both.
TEST(NativeCall, ALeftSystemErrorIsReportedWithTheResult) {
  CXError error;
  CTypedValue out;
  SDescription d(u"LeavesSystemError", 8);
  CArguments a;
  ASSERT_TRUE(bCall(d, a, &error, &out));
  EXPECT_EQ(Int32Of(out), 7);
  int32_t nInfo = 0;
  ASSERT_TRUE(error.bGetInfoItem(EIT_XINFO, &nInfo));
  EXPECT_EQ(nInfo & 2, 2);
}

// Each operation takes its target from the leading slots and passes the rest on as arguments:
// library and name, an address, library and ordinal, or object and method number. The module
// loaded here provides the address and the object for the later blocks and stays loaded until they
// are done.
TEST(NativeCall, EntryOperationsCallByNameAddressOrdinalAndMethod) {
  CXError error;
  CTypedValue out;
  {
    CArguments a;
    a.String(Wide(kLibraryPath).c_str()).String(u"AddInt32").Int(2).Int(3);
    ASSERT_TRUE(CallLibraryFunctionByName(a.Host(&error), &out));
    EXPECT_EQ(Int32Of(out), 5);
  }
  platform::ModuleHandle module = platform::LoadModule(Wide(kLibraryPath));
  ASSERT_NE(module, nullptr);
  void* pfnAdd = platform::GetModuleExport(module, "AddInt32");
  {
    CArguments a;
    // The address travels in a 32-bit integer slot, so this form relies on addresses that fit into
    // 32 bits.
    a.Int(int32_t(reinterpret_cast<uintptr_t>(pfnAdd))).Int(4).Int(5);
    ASSERT_TRUE(CallFunctionAtAddress(a.Host(&error), &out));
    EXPECT_EQ(Int32Of(out), 9);
  }
  {
    // Ordinal 5 of a library that has ordinals, never the name "5".
    static platform::BuiltInExport exports[] = {{"5", 0, nullptr}, {nullptr, 5, nullptr}};
    // The address is known only at run time and is filled in before the table is registered. The
    // entry named "5" keeps a null address, so the result 13 can come only from the entry with
    // ordinal 5. The table is static and thus stays valid after this block.
    exports[1].address = pfnAdd;
    platform::RegisterBuiltInModule(u"nativeordinals.dll", exports, 2);
    CArguments a;
    a.String(u"nativeordinals.dll").Int(5).Int(6).Int(7);
    ASSERT_TRUE(CallLibraryFunctionByOrdinal(a.Host(&error), &out));
    EXPECT_EQ(Int32Of(out), 13);
  }
  {
    auto* pfnNew = reinterpret_cast<void* (*)()>(platform::GetModuleExport(module, "NewTestObject"));
    auto* pfnDelete = reinterpret_cast<void (*)(void*)>(platform::GetModuleExport(module, "DeleteTestObject"));
    void* pObject = pfnNew();
    CArguments a;
    a.Int(int32_t(reinterpret_cast<uintptr_t>(pObject))).Int(1).Int(11);  // method 1: Add
    ASSERT_TRUE(CallInterfaceMethod(a.Host(&error), &out));
    EXPECT_EQ(Int32Of(out), 111);
    // Deleting runs code of the module, so it must happen before the module is freed.
    pfnDelete(pObject);
  }
  platform::FreeModule(module);
}

TEST(NativeCall, TypedValueSetters) {
  CTypedValue v;
  SetAnsiString(&v, "abc");
  EXPECT_EQ(v.nType(), 19);
  CRefString text;
  v.nGetRefString(&text);
  EXPECT_EQ(std::u16string(text.pszGet()), u"abc");
  // A null text must replace the earlier "abc" by an empty string, not leave the old value
  // standing.
  SetAnsiString(&v, nullptr);
  v.nGetRefString(&text);
  EXPECT_EQ(text.nByteLength(), 0u);
}

}  // namespace
