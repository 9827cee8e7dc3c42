#include <gtest/gtest.h>

#include <cstring>

#include "common/strings/CRefString.h"
#include "common/text/TextService.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/strings/StringAllocator.h"

namespace {

// The machine's objects are linked into this program, so the library start
// has run before main: its copy of the common library already uses the
// machine's allocator, numeric factory and text service.
TEST(LibraryStart, BindsTheMachineServicesAtLoad) {
  EXPECT_EQ(pBoundStringAllocator(), static_cast<IStringAllocator*>(&VmStringAllocator()));
  CRefString s;
  ASSERT_EQ(s.nAssignAnsi("x", 1), 0);
  EXPECT_EQ(s.nCapacity(), CStringAllocator::kSmallCapacity);  // the machine's pooled size

  CTypedValue numeric;
  numeric.SetType(kTypeNumeric);
  void* pObject = nullptr;
  std::memcpy(&pObject, numeric.pData(), sizeof pObject);
  EXPECT_NE(pObject, nullptr);  // unbound, a numeric value holds no object

  CTextService* pBound = pTextService();
  BindTextService(nullptr);
  CTextService* pLocal = pTextService();
  BindTextService(pBound);
  EXPECT_NE(pBound, pLocal);
  EXPECT_EQ(pTextService(), pBound);
  EXPECT_EQ(pBound->nCharset(), 127);
  EXPECT_EQ(pBound->nLocale(), uint32_t(kTextLocaleFrench));
}

}  // namespace
