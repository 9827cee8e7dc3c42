// The gate "ObjGate": versions, property access with full reporting on the
// application object, availability and names.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/objectmodel/language/NotAvailable.h"

namespace {

class LanguageProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gate = CLanguageProxy::pCreate();
    application = new CApplication;
    SetTheApplication(application);
  }
  void TearDown() override {
    SetTheApplication(nullptr);
    if (application) application->nReleaseReference();
    gate->Destroy();
  }
  CLanguageProxy* gate = nullptr;
  CApplication* application = nullptr;
};

TEST_F(LanguageProxyTest, VersionsOfKnownAndUnknownCallers) {
  EXPECT_EQ(std::u16string(gate->pszGetVersion()), u"20.0.250.12");
  char16_t versions[36];
  gate->GetVersionInfo(u"kp200vm.dll", versions);
  EXPECT_EQ(std::u16string(versions), u"20.0.250.12");
  EXPECT_EQ(std::u16string(versions + 18), u"10.00Ak");
  gate->GetVersionInfo(u"other.dll", versions);
  EXPECT_EQ(versions[18], u'\0');
  struct Row {
    const char16_t* module;
    const char16_t* version;
    bool accepted;
  };
  const Row rows[] = {
      {u"kp200vm.dll", u"10.00Ak", true},   // the exact minimum
      {u"KP200VM.DLL", u"20.0.146.0", true},
      {u"kp200vm.dll", u"9.00Zz", false},   // digits compare as numbers
      {u"kp200vm.dll", u"10.00Aj", false},  // one below the minimum
      {u"other.dll", u"0.1", true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(gate->bIsModuleVersionAccepted(row.module, row.version), row.accepted) << std::string(row.version, row.version + 1);
}

TEST_F(LanguageProxyTest, ReadsAndWritesPropertiesOfTheApplicationObject) {
  CXError* error = pNewControlsError();
  CTypedValue value;
  ASSERT_TRUE(gate->bGetProperty(application, 0, &value, error));
  value.SetString(u"Shop");
  EXPECT_FALSE(gate->bSetProperty(application, 0, &value, error));  // read-only through the gate
  EXPECT_EQ(uint32_t(error->nCode), kErrPropertyReadOnly);
  EXPECT_FALSE(gate->bGetProperty(application, 1, &value, error));
  EXPECT_EQ(uint32_t(error->nCode), kErrValueReadNotImplemented);
  // Operation 3 writes without checks; a not-implemented property leaves the
  // flag raised until the next dispatch.
  gate->SetPropertyValue(application, 0, &value);
  EXPECT_EQ(std::u16string(application->pszGetName()), u"Shop");
  EXPECT_TRUE(value.bIsEmpty());  // its contents were released
  gate->SetPropertyValue(application, 40, &value);
  EXPECT_TRUE(bNotAvailable());
  CTypedValue out;
  gate->GetPropertyValue(&out, application, 0);
  EXPECT_TRUE(bNotAvailable());  // operation 4 performs no check either
  EXPECT_TRUE(gate->bGetProperty(application, 0, &out, error));
  EXPECT_FALSE(bNotAvailable());
  error->Release();
}

TEST_F(LanguageProxyTest, FindsWindowsAndCountsReferences) {
  EXPECT_EQ(gate->pFindObject(u"Main", nullptr), nullptr);
  EXPECT_EQ(gate->nGetReferenceCount(application), 1u);
  EXPECT_EQ(gate->nGetReferenceCount(nullptr), 0u);
  EXPECT_EQ(gate->nPropertyCount(), 295u);
  EXPECT_EQ(std::u16string(gate->pszPropertyNameFE(0, true)), u"Nom");
  EXPECT_EQ(std::u16string(gate->pszPropertyNameFE(0, false)), u"Name");
  char16_t buffer[8];
  EXPECT_TRUE(gate->bCopyPropertyName(0, 2, buffer, 8));
  EXPECT_EQ(std::u16string(buffer), u"Name");
  EXPECT_FALSE(gate->bCopyPropertyName(250, 2, buffer, 8));  // no name
  ILanguageObject* created = nullptr;
  EXPECT_FALSE(gate->bCreateObject(5, &created));
  ILanguageObject* second = nullptr;
  ASSERT_TRUE(gate->bCreateObject(0, &created));
  ASSERT_TRUE(gate->bCreateObject(0, &second));
  EXPECT_EQ(created, application);
  EXPECT_EQ(second, application);
  EXPECT_EQ(application->nReferenceCount(), 3u);
  EXPECT_FALSE(gate->bCreateObject(0, &second));  // the out slot is filled
  created->nReleaseReference();
  second->nReleaseReference();
}

TEST_F(LanguageProxyTest, CloseApplicationReleasesTheLibrarysReference) {
  application->nAddReference();
  EXPECT_EQ(gate->CloseApplication(), 1u);
  SetTheApplication(nullptr);
  EXPECT_EQ(gate->CloseApplication(), 0u);
  application->nReleaseReference();
  application = nullptr;
}

}  // namespace
