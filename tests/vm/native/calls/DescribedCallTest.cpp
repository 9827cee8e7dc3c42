// A native call made from a description whose module, function and call
// kind were set through the properties of its type record.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "platform/Modules.h"
#include "tests/vm/builtins/typerecords/TypeRecordProperties.h"
#include "vm/native/calls/NativeCall.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

using namespace typerecords;

const std::string kLibraryPath = std::string(KP_TEST_MODULE_DIR) + "/kpnativetest.so";
// Each byte becomes one UTF-16 unit, which is right only while the path is plain ASCII.
const std::u16string kLibrary(kLibraryPath.begin(), kLibraryPath.end());

// The object, then the description, then the function's arguments.
struct SCall {
  CStackEntry slots[4]{};
  CXError error;
  // The slots are filled in the order the call reads them. The description's slot can stay empty
  // because the test hands the description over as a separate argument.
  SCall(void* object, int32_t a, int32_t b) {
    slots[0].SetInt32(int32_t(reinterpret_cast<uintptr_t>(object)));
    slots[1].SetEmpty();
    slots[2].SetInt32(a);
    slots[3].SetInt32(b);
  }
  // The count includes the two leading slots for the object and the description, so 3 means one
  // function argument and 4 means two.
  SNativeCallHost Host(int32_t count) { return {nullptr, slots, count, &error}; }
};

int32_t Int32Of(const CTypedValue& v) {
  int32_t n = 0;
  v.nGetInt32(&n);
  return n;
}

TEST(DescribedCall, TheRecordsNamesAndCallKindChooseTheFunction) {
  platform::ModuleHandle module = platform::LoadModule(kLibrary);
  ASSERT_TRUE(module);
  auto* pfnNew = reinterpret_cast<void* (*)()>(platform::GetModuleExport(module, "NewTestObject"));
  auto* pfnDelete = reinterpret_cast<void (*)(void*)>(platform::GetModuleExport(module, "DeleteTestObject"));
  void* object = pfnNew();
  const auto rows = ApiDescriptionProperties();
  CApiDescription* api = CApiDescription::pCreate();
  ASSERT_TRUE(bSet(rows, u"ModuleName", api, Text(kLibrary.c_str())));
  ASSERT_TRUE(bSet(rows, u"ResultType", api, Int(8)));
  ASSERT_TRUE(bSet(rows, u"Ordinal", api, Int(1)));  // the object's method 1
  {
    SCall call(object, 11, 0);
    CTypedValue out;
    ASSERT_TRUE(CallProcedureOnObject(call.Host(3), object, api, &out)) << call.error.nCode;
    EXPECT_EQ(Int32Of(out), 111) << "any kind but 4 calls the object's method";
  }
  // The ordinal set earlier stays 1. The second call must therefore go by name and kind: 2 and 3
  // give 5, while the object's method returned 111 for 11.
  ASSERT_TRUE(bSet(rows, u"FunctionName", api, Text(u"AddInt32")));
  ASSERT_TRUE(bSet(rows, u"CallKind", api, Int(4)));
  {
    SCall call(object, 2, 3);
    CTypedValue out;
    ASSERT_TRUE(CallProcedureOnObject(call.Host(4), object, api, &out)) << call.error.nCode;
    EXPECT_EQ(Int32Of(out), 5) << "kind 4 calls the library's function even with an object";
  }
  // The object's code lives in the module, so the object has to be deleted while the module is
  // still loaded.
  api->Release();
  pfnDelete(object);
  platform::FreeModule(module);
}

}  // namespace
