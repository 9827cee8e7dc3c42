// The kinds the library installs at its start, reached as the machine
// reaches them: through the gate's creation by control type.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/objectmodel/language/ILanguageObject.h"
#include "controls/objectmodel/library/LibraryStart.h"

namespace {

void* const kModule = reinterpret_cast<void*>(0x1000);

class LibraryKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(nStartControlsLibrary(kModule), 1);
    gate_ = CLanguageProxy::pCreate();
    ASSERT_NE(gate_, nullptr);
  }
  void TearDown() override {
    gate_->Destroy();
    if (CXError* error = pTakePendingError()) error->Release();
    nEndControlsLibrary();
  }
  // The control type of the object the gate makes for a kind; 0 when it
  // makes none.
  uint32_t nTypeMadeFor(uint32_t kind) {
    ILanguageObject* made = nullptr;
    if (!gate_->bCreateObject(kind, &made) || !made) return 0;
    const uint32_t type = made->nGetControlType();
    made->nReleaseReference();
    return type;
  }
  CLanguageProxy* gate_ = nullptr;
};

TEST_F(LibraryKinds, KindsWithoutAClassOfTheirOwnMakeTheGenericObject) {
  for (uint32_t kind : {42u, 44u, 60u, 109u, kGenericObjectKind})
    EXPECT_EQ(nTypeMadeFor(kind), kGenericObjectKind) << kind;
  // Kinds with a class keep it; an unavailable kind makes nothing.
  EXPECT_EQ(nTypeMadeFor(2), 2u);
  EXPECT_EQ(nTypeMadeFor(13), 0u);
}

TEST_F(LibraryKinds, KindThirtyTwoMakesTheInlineVariantOfItsClass) {
  EXPECT_EQ(nTypeMadeFor(31), 31u);
  EXPECT_EQ(nTypeMadeFor(32), 32u);
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(32, &made), 0);
  EXPECT_EQ(made->pOwningField()->nGetControlType(), 32u);
  made->Release();
}

TEST_F(LibraryKinds, AFieldHandedInForKindThirtyTwoIsMarkedToo) {
  IFieldWindowPart* field = nullptr;
  ASSERT_EQ(nCreateObjectOfType(31, &field), 0);
  ILanguageObject* object = nullptr;
  ASSERT_TRUE(gate_->bCreateObjectWith(32, &object, field));
  EXPECT_EQ(object->nGetControlType(), 32u);
  object->nReleaseReference();
  field->Release();
}

}  // namespace
