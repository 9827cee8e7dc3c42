// Binding arguments into a frame: a value of the parameter's own number
// type is taken as it lies, any other is converted to the parameter's
// type; the variables share their declaration's name, and give it back
// with the frame. A frame released for reuse keeps its number variables
// for the next binding, holding neither their values nor their names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/VariableFrame.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/pools/ThreadPools.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

template <class T>
std::vector<uint8_t> Bytes(T value) {
  std::vector<uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

SCodeVariable Declared(uint16_t nCode, const char16_t* pszName) {
  SCodeVariable declaration;
  declaration.pszName = pszName;
  declaration.type = CValueType(nCode, 0);
  declaration.nStorageSize = declaration.type.nStorageSize();
  return declaration;
}

TEST(VariableFrameBinding, ArgumentsOfTheOwnTypeAreTakenOthersConverted) {
  struct SCase {
    const char* pszWhat;
    uint16_t nParameter;
    uint16_t nArgument;
    std::vector<uint8_t> argument;
    std::vector<uint8_t> stored;
  } const cases[] = {
      {"int32 as it is", kTypeInt32, kTypeInt32, Bytes<int32_t>(-7), Bytes<int32_t>(-7)},
      {"int64 with its high word", kTypeInt64, kTypeInt64, Bytes<int64_t>(5000000000), Bytes<int64_t>(5000000000)},
      {"uint8 as it is", kTypeUInt8, kTypeUInt8, Bytes<uint8_t>(200), Bytes<uint8_t>(200)},
      {"uint16 as it is", kTypeUInt16, kTypeUInt16, Bytes<uint16_t>(65535), Bytes<uint16_t>(65535)},
      {"real32 as it is", kTypeReal32, kTypeReal32, Bytes<float>(1.5f), Bytes<float>(1.5f)},
      {"real64 as it is", kTypeReal64, kTypeReal64, Bytes<double>(-2.25), Bytes<double>(-2.25)},
      {"int32 into real64 converted", kTypeReal64, kTypeInt32, Bytes<int32_t>(7), Bytes<double>(7.0)},
      {"int32 into int64 widened", kTypeInt64, kTypeInt32, Bytes<int32_t>(-5), Bytes<int64_t>(-5)},
      {"int16 into int32 widened", kTypeInt32, kTypeInt16, Bytes<int16_t>(-3), Bytes<int32_t>(-3)},
      {"int64 into int32 narrowed", kTypeInt32, kTypeInt64, Bytes<int64_t>(42), Bytes<int32_t>(42)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    SCodeVariable declaration = Declared(c.nParameter, u"n");
    CStackEntry argument{};
    argument.SetRaw(c.nArgument, c.argument.data(), c.argument.size(), 0);
    CVariableFrame frame;
    CXError error;
    ASSERT_TRUE(frame.bBind(declaration, &argument, nullptr, &error)) << error.nCode;
    ASSERT_EQ(frame.nCount(), 1u);
    EXPECT_EQ(frame.pAt(0)->m_type.nCode(), c.nParameter);
    EXPECT_EQ(std::memcmp(frame.pAt(0)->m_pStorage, c.stored.data(), c.stored.size()), 0);
    declaration.type.Release();
  }
}

// A caller's variable given by value, whatever the parameter's type: the
// parameter takes the variable's value and a change of it stays its own.
TEST(VariableFrameBinding, ACallersVariableByValueGivesItsValue) {
  struct SCase {
    const char* pszWhat;
    uint16_t nParameter;
  } const cases[] = {
      {"an integer parameter", kTypeInt32},
      {"a real parameter", kTypeReal64},
      {"a text parameter", kTypeString},
      {"an untyped parameter", kTypeCountedObject},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    int32_t nCaller = 7;
    CVariable* pCaller = pAllocVariable(CValueType(kTypeInt32, 0), &nCaller, nullptr, 0);
    ASSERT_NE(pCaller, nullptr);
    CStackEntry reference{};
    SetVariableSlot(&reference, pCaller, kSlotVariableRef);
    SCodeVariable declaration = Declared(c.nParameter, u"n");
    declaration.nTypeCode = c.nParameter;  // as the module reader sets it
    CVariableFrame frame;
    CXError error;
    ASSERT_TRUE(frame.bBind(declaration, &reference, nullptr, &error)) << error.nCode;
    ASSERT_EQ(frame.nCount(), 1u);
    EXPECT_NE(frame.pAt(0), pCaller);
    CStackEntry read{};
    ASSERT_TRUE(frame.pAt(0)->bGetPropriete(&read, nullptr, &error, 0)) << error.nCode;
    switch (c.nParameter) {
      case kTypeReal64: EXPECT_EQ(read.Get<double>(), 7.0); break;
      case kTypeString: EXPECT_EQ(read.nCode(), kTypeString); break;
      default: {
        int32_t nRead = 0;
        EXPECT_TRUE(read.bIntegerInto(&nRead, kTypeInt32));
        EXPECT_EQ(nRead, 7);
      }
    }
    read.Clear(nullptr);
    CStackEntry changed{};
    changed.SetInt32(42);
    ASSERT_TRUE(frame.pAt(0)->bSetPropriete(changed, nullptr, &error, 0)) << error.nCode;
    frame.Release(nullptr);
    EXPECT_EQ(nCaller, 7);
    reference.Clear(nullptr);
    pCaller->Release();
    declaration.type.Release();
  }
}

TEST(VariableFrameBinding, VariablesShareTheDeclaredNameAndGiveItBack) {
  SCodeVariable shared = Declared(kTypeInt32, u"Count");
  ASSERT_EQ(shared.name.nAssignWideZ(shared.pszName), 0);
  SCodeVariable copied = Declared(kTypeInt32, u"Other");  // no shared name made
  CStackEntry argument{};
  argument.SetInt32(3);
  CVariableFrame frame;
  CXError error;
  ASSERT_TRUE(frame.bBind(shared, &argument, nullptr, &error));
  ASSERT_TRUE(frame.bBind(copied, nullptr, nullptr, &error));
  EXPECT_EQ(frame.pAt(0)->m_name.pText(), shared.name.pText()) << "the name is shared, not copied";
  EXPECT_EQ(shared.name.nRefCount(), 2);
  EXPECT_EQ(std::u16string(frame.pAt(1)->m_name.pszGet()), u"Other");
  EXPECT_EQ(frame.pFind(u"COUNT"), frame.pAt(0));
  EXPECT_EQ(frame.pFind(u"other"), frame.pAt(1));
  frame.Release(nullptr);
  EXPECT_EQ(shared.name.nRefCount(), 1);
  shared.type.Release();
  copied.type.Release();
}

// A name finds the variable the running code uses in the variable's
// place (a caller's variable passed by reference), and passes over one
// whose storage is freed.
TEST(VariableFrameBinding, ANameFindsTheVariableStoodForAndNoFreedOne) {
  SCodeVariable first = Declared(kTypeInt32, u"n");
  SCodeVariable second = Declared(kTypeInt32, u"m");
  CVariableFrame frame;
  CXError error;
  ASSERT_TRUE(frame.bBind(first, nullptr, nullptr, &error));
  ASSERT_TRUE(frame.bBind(second, nullptr, nullptr, &error));
  CVariableFrame callers;
  ASSERT_TRUE(callers.bBind(Declared(kTypeInt32, u"i"), nullptr, nullptr, &error));
  frame.StandFor(0, callers.pAt(0));
  EXPECT_EQ(frame.pFind(u"N"), callers.pAt(0));
  EXPECT_EQ(frame.pAt(0)->m_name.pszGet(), std::u16string(u"n")) << "the frame's own variable stays";
  frame.pAt(1)->FreeVariableStorage();
  EXPECT_EQ(frame.pFind(u"m"), nullptr);
  frame.Release(nullptr);
  callers.Release(nullptr);
  first.type.Release();
  second.type.Release();
}

// Declarations of the type with shared names.
SCodeVariable Named(uint16_t nCode, const char16_t* pszName) {
  SCodeVariable declaration = Declared(nCode, pszName);
  EXPECT_EQ(declaration.name.nAssignWideZ(pszName), 0);
  return declaration;
}

TEST(VariableFrameBinding, AFrameReleasedForReuseBindsItsKeptNumbersAfresh) {
  SCodeVariable first[] = {Named(kTypeInt32, u"a"), Named(kTypeReal64, u"b")};
  SCodeVariable second[] = {Named(kTypeInt32, u"c"), Named(kTypeReal64, u"d")};
  CStackEntry argument{};
  argument.SetInt32(9);
  CVariableFrame frame;
  CXError error;
  ASSERT_TRUE(frame.bBind(first[0], &argument, nullptr, &error));
  ASSERT_TRUE(frame.bBind(first[1], nullptr, nullptr, &error));
  const double dLeft = 2.5;
  std::memcpy(frame.pAt(1)->m_pStorage, &dLeft, sizeof dLeft);
  CVariable* const apKept[] = {frame.pAt(0), frame.pAt(1)};
  EXPECT_EQ(frame.pFind(u"A"), apKept[0]);
  frame.Release(nullptr, true);
  EXPECT_EQ(frame.nCount(), 0u);
  EXPECT_EQ(frame.pFind(u"a"), nullptr);
  for (const SCodeVariable& declaration : first) EXPECT_EQ(declaration.name.nRefCount(), 1) << "name given back";

  argument.SetInt32(4);
  ASSERT_TRUE(frame.bBind(second[0], &argument, nullptr, &error));
  ASSERT_TRUE(frame.bBind(second[1], nullptr, nullptr, &error));
  ASSERT_EQ(frame.nCount(), 2u);
  EXPECT_EQ(frame.pAt(0), apKept[0]) << "the kept variable serves again";
  EXPECT_EQ(frame.pAt(1), apKept[1]);
  EXPECT_EQ(std::memcmp(frame.pAt(0)->m_pStorage, Bytes<int32_t>(4).data(), 4), 0);
  EXPECT_EQ(std::memcmp(frame.pAt(1)->m_pStorage, Bytes<double>(0.0).data(), 8), 0) << "back at its start";
  EXPECT_EQ(frame.pFind(u"c"), apKept[0]);
  EXPECT_EQ(frame.pFind(u"D"), apKept[1]);
  EXPECT_EQ(frame.pFind(u"a"), nullptr) << "no name of the earlier binding is left";
  EXPECT_EQ(second[0].name.nRefCount(), 2);
  frame.Release(nullptr);
  for (SCodeVariable* pTable : {first, second})
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(pTable[i].name.nRefCount(), 1);
      pTable[i].type.Release();
    }
}

// A number another holder still references, a number of another type and
// a text are not taken again: the next binding has variables of its own.
TEST(VariableFrameBinding, WhatIsHeldElsewhereOrOfAnotherTypeIsNotTakenAgain) {
  SCodeVariable number = Named(kTypeInt32, u"n");
  SCodeVariable real = Named(kTypeReal64, u"r");
  SCodeVariable text = Named(kTypeString, u"t");
  CVariableFrame frame;
  CXError error;
  CStackEntry argument{};
  argument.SetInt32(9);
  ASSERT_TRUE(frame.bBind(number, &argument, nullptr, &error));
  CVariable* pHeld = frame.pAt(0);
  pHeld->AddRef();
  frame.Release(nullptr, true);
  argument.SetInt32(4);
  ASSERT_TRUE(frame.bBind(number, &argument, nullptr, &error));
  EXPECT_NE(frame.pAt(0), pHeld) << "a variable someone holds is not bound again";
  EXPECT_EQ(std::memcmp(pHeld->m_pStorage, Bytes<int32_t>(9).data(), 4), 0) << "its storage stays while held";
  pHeld->Release();

  // Kept now, then bound as a real from an integer: converted.
  frame.Release(nullptr, true);
  ASSERT_TRUE(frame.bBind(real, &argument, nullptr, &error));
  EXPECT_EQ(frame.pAt(0)->m_type.nCode(), kTypeReal64);
  EXPECT_EQ(std::memcmp(frame.pAt(0)->m_pStorage, Bytes<double>(4.0).data(), 8), 0);

  CRefString value;
  ASSERT_EQ(value.nAssignWideZ(u"given"), 0);
  CStackEntry given{};
  given.SetString(value);
  frame.Release(nullptr, true);
  ASSERT_TRUE(frame.bBind(text, &given, nullptr, &error));
  given.Clear(nullptr);
  EXPECT_GT(value.nRefCount(), 1) << "the text local holds the text";
  frame.Release(nullptr, true);
  EXPECT_EQ(value.nRefCount(), 1) << "a text is released with its frame";
  frame.Release(nullptr);
  for (SCodeVariable* pDeclaration : {&number, &real, &text}) {
    EXPECT_EQ(pDeclaration->name.nRefCount(), 1);
    pDeclaration->type.Release();
  }
}

// A frame kept bound between calls: it keeps only plain numbers that no
// other holder references, and takes the next call's arguments into them
// (a local that no argument sets back at zero), or declines an argument of
// another type.
TEST(VariableFrameBinding, AFrameKeptBoundTakesTheNextArgumentsOrDeclines) {
  std::vector<SCodeVariable> bound;
  bound.push_back(Named(kTypeInt32, u"a"));
  bound.push_back(Named(kTypeReal64, u"b"));
  bound.push_back(Named(kTypeInt32, u"c"));  // a local, no parameter
  bound[0].nParameter = 0;
  bound[1].nParameter = 1;
  CVariableFrame frame;
  CXError error;
  CStackEntry arguments[2] = {};
  arguments[0].SetInt32(9);
  arguments[1].SetRaw(kTypeReal64, Bytes<double>(2.5).data(), 8, 0);
  for (const SCodeVariable& declaration : bound)
    ASSERT_TRUE(frame.bBind(declaration, declaration.nParameter < 2 ? &arguments[declaration.nParameter] : nullptr,
                            nullptr, &error));
  std::memcpy(frame.pAt(2)->m_pStorage, Bytes<int32_t>(77).data(), 4);
  const std::vector<SCodeVariable> fewer(2);

  EXPECT_FALSE(frame.bKeepsNumbers(fewer, 0)) << "other declarations";
  frame.pAt(1)->AddRef();
  EXPECT_FALSE(frame.bKeepsNumbers(bound, 0)) << "a variable held elsewhere";
  frame.pAt(1)->Release();
  for (uint32_t i = 0; i < 3; ++i) frame.pAt(i)->AddRef();
  EXPECT_TRUE(frame.bKeepsNumbers(bound, 1)) << "each held by the one holder allowed";
  for (uint32_t i = 0; i < 3; ++i) frame.pAt(i)->Release();
  frame.pAt(0)->m_nFlags |= kVarMarked;
  ASSERT_TRUE(frame.bKeepsNumbers(bound, 0));
  EXPECT_FALSE(frame.pAt(0)->m_nFlags & kVarMarked) << "the mark goes as with a new binding";

  arguments[0].SetInt32(4);
  arguments[1].SetRaw(kTypeReal64, Bytes<double>(-1.0).data(), 8, 0);
  ASSERT_TRUE(frame.bRebindNumbers(bound, arguments, 2));
  EXPECT_EQ(std::memcmp(frame.pAt(0)->m_pStorage, Bytes<int32_t>(4).data(), 4), 0);
  EXPECT_EQ(std::memcmp(frame.pAt(1)->m_pStorage, Bytes<double>(-1.0).data(), 8), 0);
  EXPECT_EQ(std::memcmp(frame.pAt(2)->m_pStorage, Bytes<int32_t>(0).data(), 4), 0) << "a local starts at zero";
  struct SCase {
    const char* pszWhat;
    uint16_t nFirst;  // the first argument's type, for the int32 parameter
    int64_t nValue;
    bool bTaken;
  } const cases[] = {
      {"an int64 at the int32 maximum", kTypeInt64, INT32_MAX, true},
      {"an int64 at the int32 minimum", kTypeInt64, INT32_MIN, true},
      {"an int64 one past the maximum", kTypeInt64, int64_t(INT32_MAX) + 1, false},
      {"an int64 one below the minimum", kTypeInt64, int64_t(INT32_MIN) - 1, false},
      {"an int16, converted elsewhere", kTypeInt16, 5, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    const std::vector<uint8_t> bytes =
        c.nFirst == kTypeInt64 ? Bytes<int64_t>(c.nValue) : Bytes<int16_t>(int16_t(c.nValue));
    arguments[0].SetRaw(c.nFirst, bytes.data(), bytes.size(), 0);
    EXPECT_EQ(frame.bRebindNumbers(bound, arguments, 2), c.bTaken);
    if (c.bTaken) {
      EXPECT_EQ(std::memcmp(frame.pAt(0)->m_pStorage, Bytes<int32_t>(int32_t(c.nValue)).data(), 4), 0);
    }
  }
  arguments[0].SetInt32(4);
  arguments[1].SetInt32(3);
  EXPECT_FALSE(frame.bRebindNumbers(bound, arguments, 2)) << "an integer for a real is converted elsewhere";

  CRefString value;
  ASSERT_EQ(value.nAssignWideZ(u"given"), 0);
  CStackEntry given{};
  given.SetString(value);
  std::vector<SCodeVariable> text;
  text.push_back(Named(kTypeString, u"t"));
  CVariableFrame texts;
  ASSERT_TRUE(texts.bBind(text[0], &given, nullptr, &error));
  given.Clear(nullptr);
  EXPECT_FALSE(texts.bKeepsNumbers(text, 0)) << "a text is no plain number";
  texts.Release(nullptr);
  EXPECT_EQ(value.nRefCount(), 1);
  frame.Release(nullptr);
  for (SCodeVariable& declaration : bound) {
    EXPECT_EQ(declaration.name.nRefCount(), 1);
    declaration.type.Release();
  }
  EXPECT_EQ(text[0].name.nRefCount(), 1);
  text[0].type.Release();
}

// A kept 64-bit parameter takes a 32-bit argument widened, sign and all,
// and a 64-bit one whole, over whatever the last call left.
TEST(VariableFrameBinding, AKeptInt64ParameterTakesWholeIntegers) {
  std::vector<SCodeVariable> bound;
  bound.push_back(Named(kTypeInt64, u"n"));
  bound[0].nParameter = 0;
  CVariableFrame frame;
  CXError error;
  CStackEntry argument{};
  argument.SetRaw(kTypeInt64, Bytes<int64_t>(-1).data(), 8, 0);
  ASSERT_TRUE(frame.bBind(bound[0], &argument, nullptr, &error));
  ASSERT_TRUE(frame.bKeepsNumbers(bound, 0));
  struct SCase {
    uint16_t nType;
    int64_t nValue;
  } const cases[] = {
      {kTypeInt32, 5}, {kTypeInt64, -1}, {kTypeInt32, INT32_MIN}, {kTypeInt64, INT64_MAX}, {kTypeInt32, INT32_MAX},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nValue);
    const std::vector<uint8_t> bytes =
        c.nType == kTypeInt64 ? Bytes<int64_t>(c.nValue) : Bytes<int32_t>(int32_t(c.nValue));
    argument.SetRaw(c.nType, bytes.data(), bytes.size(), 0);
    ASSERT_TRUE(frame.bRebindNumbers(bound, &argument, 1));
    EXPECT_EQ(std::memcmp(frame.pAt(0)->m_pStorage, Bytes<int64_t>(c.nValue).data(), 8), 0);
  }
  frame.Release(nullptr);
  EXPECT_EQ(bound[0].name.nRefCount(), 1);
  bound[0].type.Release();
}

// A variable another holder still references when its frame goes (the
// thread's spare instances end, a module is read again) keeps its storage:
// the blocks the frame storage pool hands out next are not its block, it
// keeps its value, and what the holder writes into it afterwards is freed
// with the holder's last reference.
TEST(VariableFrameBinding, AVariableHeldElsewhereOutlivesItsFrameWithItsStorage) {
  SCodeVariable number = Named(kTypeInt32, u"n");
  SCodeVariable text = Named(kTypeString, u"t");
  CVariable* pNumber = nullptr;
  CVariable* pText = nullptr;
  CXError error;
  {
    CVariableFrame frame;
    CStackEntry argument{};
    argument.SetInt32(9);
    ASSERT_TRUE(frame.bBind(number, &argument, nullptr, &error));
    ASSERT_TRUE(frame.bBind(text, nullptr, nullptr, &error));
    pNumber = frame.pAt(0);
    pText = frame.pAt(1);
    pNumber->AddRef();
    pText->AddRef();
  }
  void* apTaken[kPoolLimit + 1];
  for (void*& pBlock : apTaken) {
    pBlock = pPoolTake(kPooledFrameStorage, 32);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_NE(pBlock, pNumber->m_pStorage) << "the held block is not handed out again";
    std::memset(pBlock, 0xAB, 32);
  }
  for (void* pBlock : apTaken) PoolGive(kPooledFrameStorage, pBlock);
  EXPECT_EQ(std::memcmp(pNumber->m_pStorage, Bytes<int32_t>(9).data(), 4), 0);

  CRefString value;
  ASSERT_EQ(value.nAssignWideZ(u"later"), 0);
  CStackEntry given{};
  given.SetString(value);
  ASSERT_TRUE(pText->bSetPropriete(given, nullptr, &error, 0)) << error.nCode;
  given.Clear(nullptr);
  EXPECT_GT(value.nRefCount(), 1);
  pText->Release();
  EXPECT_EQ(value.nRefCount(), 1) << "the value written after the frame goes with the variable";
  pNumber->Release();
  for (SCodeVariable* pDeclaration : {&number, &text}) {
    EXPECT_EQ(pDeclaration->name.nRefCount(), 1);
    pDeclaration->type.Release();
  }
}

// An untyped local takes the type of its first value, a number here; held
// elsewhere when its frame goes, it gives that type back with its value and
// is set up afresh as untyped, so that the holder may still change it.
TEST(VariableFrameBinding, AnUntypedLocalHeldElsewhereIsSetUpAfreshAfterItsFrame) {
  SCodeVariable untyped = Named(kTypeCountedObject, u"u");
  untyped.nTypeCode = kTypeCountedObject;
  CVariable* pHeld = nullptr;
  CXError error;
  {
    CVariableFrame frame;
    CStackEntry argument{};
    argument.SetInt32(9);
    ASSERT_TRUE(frame.bBind(untyped, &argument, nullptr, &error)) << error.nCode;
    pHeld = frame.pAt(0);
    ASSERT_EQ(pHeld->m_type.nCode(), kTypeInt32) << "the type of its first value";
    pHeld->AddRef();
  }
  EXPECT_EQ(pHeld->m_type.nCode(), kTypeCountedObject);
  EXPECT_FALSE(pHeld->bRefuseChange(&error)) << "set up afresh";
  EXPECT_NE(pHeld->m_nFlags & kVarStorageReady, 0u);
  pHeld->Release();
  EXPECT_EQ(untyped.name.nRefCount(), 1);
  untyped.type.Release();
}

}  // namespace
