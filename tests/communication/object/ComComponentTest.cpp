// The component object: its construction and the built-in variables, the
// handle registry, the named forms, and the library-object operations the
// machine calls.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "communication/component/object/ComComponent.h"
#include "communication/component/object/ComVariables.h"
#include "communication/component/object/HandleRegistry.h"
#include "communication/component/object/NamedForms.h"

namespace {

using com::CComComponent;

class ComponentObject : public ::testing::Test {
 protected:
  void SetUp() override {
    m_object = static_cast<CComComponent*>(CComComponent::pCreate());
    ASSERT_NE(m_object, nullptr);
    ASSERT_TRUE(m_object->bInit(0, 0));
  }
  void TearDown() override {
    m_object->Term(0, 0);
    m_object->Release();
  }
  template <class T>
  T* Variable(uint32_t id) {
    ComponentCall call{0, 10, id, 0};
    return reinterpret_cast<T*>(m_object->nCallInContext(&call));
  }
  CComComponent* m_object = nullptr;
};

TEST_F(ComponentObject, TheSmsRecordStartsWithItsDefaults) {
  EXPECT_EQ(std::u16string(Variable<CRefString>(50)->pszGet()), u"33") << "international prefix";
  EXPECT_EQ(*Variable<int32_t>(75), 1) << "address type";
  EXPECT_EQ(*Variable<int32_t>(49), -1) << "message id";
  EXPECT_EQ(*Variable<int32_t>(84), 0) << "message index";
  EXPECT_EQ(*Variable<int32_t>(48), 1) << "delivery retry";
  EXPECT_TRUE(Variable<CRefString>(47)->bIsNull());
  EXPECT_EQ(*Variable<int32_t>(40), 100) << "the mail record's integer defaulting to 100";
}

TEST_F(ComponentObject, VariableIdsWithoutStorage) {
  const uint32_t none[] = {54, 74, 79, 83, 122, 124, 138, 152, 168, 169, 175, 176, 180, 9999};
  for (uint32_t id : none) EXPECT_EQ(Variable<void>(id), nullptr) << id;
  EXPECT_EQ(Variable<void>(177), nullptr) << "the FTP setting without an FTP manager";
  EXPECT_NE(Variable<void>(179), nullptr) << "the contact record's second date";
}

TEST_F(ComponentObject, WritingTheRequestOptionsCopiesThemToEveryClient) {
  *Variable<int32_t>(38) = 0x41;
  ComponentCall call{0, 10, 38, 0};
  EXPECT_TRUE(m_object->bCallInContext(&call));
  for (const auto& client : m_object->clients) EXPECT_EQ(client.optionBits, 0x41);
  // Another variable changes only its own field.
  *Variable<int32_t>(49) = 7;
  ComponentCall other{0, 10, 49, 0};
  EXPECT_TRUE(m_object->bCallInContext(&other));
  EXPECT_EQ(m_object->sms.messageId, 7);
  EXPECT_EQ(m_object->sms.addressType, 1);
  // The write answers 0 while the component's error object holds an error.
  m_object->pGetError()->nLevel = kErrorLevelWarning;
  EXPECT_FALSE(m_object->bCallInContext(&other));
}

TEST_F(ComponentObject, LibraryObjectOperations) {
  EXPECT_EQ(m_object->Kind(), 7u);
  EXPECT_EQ(m_object->InterfaceVersion(), 2u);
  EXPECT_EQ(m_object->Reserved11(), 809u);
  EXPECT_TRUE(m_object->bSetValue(1, 4242));
  EXPECT_EQ(m_object->owner(), 4242u);
  EXPECT_FALSE(m_object->bSetValue(2, 7)) << "only key 1";
  EXPECT_EQ(m_object->owner(), 4242u);
  EXPECT_EQ(m_object->nInfo(0, 0), 13u);
  EXPECT_EQ(com::pCurrentComponent(), m_object);
}

TEST_F(ComponentObject, TwoObjectsCountTheirLives) {
  const int32_t before = com::nComponentObjects();
  auto* second = static_cast<CComComponent*>(CComComponent::pCreate());
  ASSERT_TRUE(second->bInit(0, 0));
  EXPECT_EQ(com::nComponentObjects(), before + 1);
  EXPECT_EQ(com::pCurrentComponent(), second) << "the last initialised";
  second->Term(0, 0);
  second->Release();
  EXPECT_EQ(com::nComponentObjects(), before);
}

// Handles of one kind are refused under another, never taken for it.
int gClosed = 0;
const com::CHandleCloser kClose(com::kHandleRemoteLibrary, [](void*) noexcept { ++gClosed; });

TEST_F(ComponentObject, TheHandleRegistry) {
  com::CHandleRegistry* handles = m_object->pHandles();
  ASSERT_NE(handles, nullptr);
  int session = 0, library = 0;
  ASSERT_TRUE(handles->bAdd(&session, com::kHandleMessagingSession));
  ASSERT_TRUE(handles->bAdd(&library, com::kHandleRemoteLibrary));
  EXPECT_EQ(handles->pFind<int>(&session, com::kHandleMessagingSession), &session);
  EXPECT_EQ(handles->pFind<int>(&session, com::kHandleRemoteLibrary), nullptr) << "another kind";
  EXPECT_EQ(handles->pFind<int>(&gClosed, com::kHandleRemoteLibrary), nullptr) << "not registered";
  EXPECT_EQ(handles->nKindOf(&library), com::kHandleRemoteLibrary);
  EXPECT_EQ(handles->nKindOf(&gClosed), 0);
  gClosed = 0;
  EXPECT_FALSE(handles->bRemove(&library, com::kHandleMessagingSession));
  EXPECT_TRUE(handles->bRemove(&library, com::kHandleRemoteLibrary));
  EXPECT_EQ(gClosed, 1) << "a remote library leaves disconnected";
  handles->bAdd(&library, com::kHandleRemoteLibrary);
  handles->CloseAll();
  EXPECT_EQ(gClosed, 2);
  EXPECT_EQ(handles->nCount(), 0u);
}

struct SForm final : com::INamedForm {
  explicit SForm(int* destroyed) : count(destroyed) {}
  void Destroy() noexcept override {
    ++*count;
    delete this;
  }
  int* count;
};

TEST_F(ComponentObject, NamedFormsIgnoreCase) {
  int destroyed = 0;
  com::CNamedForms& forms = m_object->forms();
  ASSERT_TRUE(forms.bAdd(u"Order", new SForm(&destroyed)));
  ASSERT_TRUE(forms.bAdd(u"Login", new SForm(&destroyed)));
  EXPECT_NE(forms.pFind(u"ORDER"), nullptr);
  EXPECT_EQ(forms.pFind(u"Orders"), nullptr);
  EXPECT_TRUE(forms.bDelete(u"order"));
  EXPECT_FALSE(forms.bDelete(u"order"));
  EXPECT_EQ(destroyed, 1);
  m_object->Term(0, 0);
  EXPECT_EQ(destroyed, 2) << "the termination destroys the forms left";
  ASSERT_TRUE(m_object->bInit(0, 0));
}

}  // namespace
