// Binding arguments into a frame: a value of the parameter's own number
// type is taken as it lies, any other is converted to the parameter's
// type; the variables share their declaration's name, and give it back
// with the frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/Source/StackEntry.h"
#include "vm/code/codeinstances/VariableFrame.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/variables/model/Variable.h"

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

}  // namespace
