// A database context handed out by kp200nd.so as the machine reaches it:
// through the component manager's request for class 72 (or 71) of
// component 7, then only through the context's operation table, down to a
// data file in the device root opened by its logical name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/component/DatabaseManager.h"
#include "common/values/CTypedValue.h"
#include "database/context/ContextInterface.h"
#include "platform/DevicePaths.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tools/fixturekit/AnalysisWriter.h"

namespace {

// The fixture leaves an analysis on disk that describes one file, Customer, with one item and no
// data file yet. The tests get a context from pContext and drive it through nCall, so they depend
// on positions in the operation table and not on member functions.
class ContextThroughTheManager : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    // The program's folder is the one of the running program, so the device
    // root holds it: the root is the folder above it, and the files go to a
    // fresh folder beside the program.
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    // With the program at /build/bin/tests, program is /build/bin and the root is /build. The
    // folder then has the device path \bin\kp-context-ab12cd\, which is what device_ is put
    // together from below.
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-context-XXXXXX").string();
    // mkdtemp writes the chosen letters over the six X's in place, so the pattern has to be a
    // writable string. Its answer points into that string and is copied into folder_.
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    fixture::AnalysisFile customer;
    customer.name = u"Customer";
    // The analysis file description takes a bare pointer to this text, so the text lives in a
    // member and not in a temporary that would be gone before WriteAnalysis reads it.
    physical_ = Utf8ToUtf16(std::filesystem::path(folder_).filename().string()) + u"\\cust";
    customer.physicalName = physical_.c_str();
    fixture::AnalysisItem quantity;
    quantity.name = u"Quantity";
    quantity.type = 5;
    quantity.size = 4;
    customer.items.push_back(quantity);
    fixture::AnalysisSpec shop;
    shop.name = u"Shop";
    shop.files = {customer};
    const fixture::Bytes bytes = fixture::WriteAnalysis(shop);
    // The stream is a temporary, closed at the end of this statement, so the whole analysis is on
    // disk before a context is asked to open it.
    std::ofstream(folder_ + "/shop.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The base class comes last here and first in TearDown, so the device root and the folder are
    // there for as long as its part of the fixture is.
    MachineComponentManagerTest::SetUp();
  }
  void TearDown() override {
    MachineComponentManagerTest::TearDown();
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }
  // A failed request is reported here but null is still returned, since EXPECT does not leave the
  // function. A caller must assert on the face before it uses the table.
  IDatabaseContextFace* pContext(uint32_t classId) {
    CXError error;
    auto* face = static_cast<IDatabaseContextFace*>(
        m_manager->pclCreateObject(classId, 7, u"Context", &error));
    EXPECT_NE(face, nullptr) << error.nCode;
    return face;
  }
  // An operation is called with the face and six argument words. This helper fills three and
  // passes 0 for the rest, so an operation with an argument further on is called through
  // pOperations directly.
  static uintptr_t nCall(IDatabaseContextFace* face, uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0,
                         uintptr_t a3 = 0) {
    return face->pOperations[position](face, a1, a2, a3, 0, 0, 0);
  }
  // The operation answers the address of the context's error as a plain word, which is read at
  // once, before another call on the context can change it.
  static int32_t nLastError(IDatabaseContextFace* face) {
    return reinterpret_cast<const CXError*>(nCall(face, kOpGetLastError))->nCode;
  }
  // Only the address travels, so the text must live until the call returns. A temporary such as
  // device_ + u"shop.wdd" does, because it lasts to the end of the full expression.
  static uintptr_t Word(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }

  std::string folder_;
  std::u16string device_;    // the folder's device path, with its final separator
  std::u16string physical_;  // the table's file, from the program's folder
};

TEST_F(ContextThroughTheManager, AHandedOutContextOpensADataFileByItsLogicalName) {
  IDatabaseContextFace* context = pContext(72);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(nCall(context, kOpGetInterfaceVersion), kContextInterfaceVersion);
  EXPECT_EQ(nCall(context, kOpGetOldestCompatibleVersion), kContextOldestCompatibleVersion);
  EXPECT_EQ(nCall(context, kOpGetComponentNumber), 7u);

  EXPECT_EQ(nCall(context, kOpOpenFile, Word(u"Customer"), Word(u""), 1), 0u) << "no analysis yet";
  // The failed open must leave the context usable, since the next line opens the right analysis on
  // the same one.
  EXPECT_EQ(nCall(context, kOpOpenAnalysis, Word((device_ + u"missing.wdd").c_str()), Word(u"")), 0u);
  ASSERT_EQ(nCall(context, kOpOpenAnalysis, Word((device_ + u"shop.wdd").c_str()), Word(u"")), 1u);
  EXPECT_EQ(nCall(context, kOpOpenFile, Word(u"Customer"), Word(u""), 1), 0u) << "its data file does not exist";
  ASSERT_EQ(nCall(context, kOpCreateFile, Word(u"Customer"), Word(u"")), 1u) << nLastError(context);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/cust.fic")) << "made beside the program";

  // The second context opens the analysis for itself and finds the data file that the first one
  // created, so its open answers 1 where the first context's answered 0 before the create.
  IDatabaseContextFace* other = pContext(71);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(nCall(other, kOpGetContextNumber), nCall(context, kOpGetContextNumber));
  ASSERT_EQ(nCall(other, kOpOpenAnalysis, Word((device_ + u"shop.wdd").c_str()), Word(u"")), 1u);
  EXPECT_EQ(nCall(other, kOpOpenFile, Word(u"customer"), Word(u""), 1), 1u) << "the name in another case";
  EXPECT_EQ(nCall(other, kOpOpenFile, Word(u"customer"), Word(u""), 4), 0u) << "no access mode 4";
  EXPECT_EQ(nLastError(other), 70501);
  EXPECT_EQ(nCall(other, kOpOpenFile, Word(u"Supplier"), Word(u""), 1), 0u) << "not in the analysis";
  EXPECT_EQ(nLastError(other), 70018) << "published as an unknown file";

  // Both contexts are released before the component manager is asked to end.
  EXPECT_EQ(nCall(other, kOpRelease, 0), 0u);
  EXPECT_EQ(nCall(context, kOpRelease, 0), 0u);
  EXPECT_TRUE(m_vm->bEndComponentManager());
}

TEST_F(ContextThroughTheManager, TheLanguageReadsAndWritesTheDataFilesPropertiesByName) {
  IDatabaseContextFace* context = pContext(72);
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(nCall(context, kOpOpenAnalysis, Word((device_ + u"shop.wdd").c_str()), Word(u"")), 1u);
  ASSERT_EQ(nCall(context, kOpCreateFile, Word(u"Customer"), Word(u"")), 1u) << nLastError(context);
  // The caller's error goes in the sixth argument word, beyond the three that nCall fills, so the
  // table is called directly.
  const auto property = [&](uint32_t number, CTypedValue* value, CXError* error) {
    return context->pOperations[kOpGetNameProperty](context, Word(u"Customer"), number,
                                                    reinterpret_cast<uintptr_t>(value), 0, 0,
                                                    reinterpret_cast<uintptr_t>(error));
  };
  // A value that gives no text becomes a question mark, which matches no row, so the failure shows
  // up as an ordinary mismatch.
  const auto text = [](CTypedValue& value) {
    const char16_t* chars = nullptr;
    return value.nGetTextW(&chars) == kResultOk && chars ? std::u16string(chars) : u"?";
  };
  // Property 1 is cust although the analysis names the folder as well, and property 100 is the
  // extension of the cust.fic that the create made.
  const struct {
    uint32_t number;
    std::u16string text;
  } rows[] = {{0, u"Customer"}, {1, u"cust"}, {100, u".fic"}};
  for (const auto& row : rows) {
    CTypedValue value;
    CXError error;
    ASSERT_EQ(property(row.number, &value, &error), 1u) << row.number << " " << error.nCode;
    EXPECT_EQ(text(value), row.text) << row.number;
  }
  CTypedValue value;
  CXError error;
  // A refused property is reported twice: in the error the caller passed and as the context's last
  // error.
  EXPECT_EQ(property(3, &value, &error), 0u) << "no answer of the data file";
  EXPECT_EQ(error.nCode, 70550);
  EXPECT_EQ(nLastError(context), 70550);
  value.SetString(u"Client");
  EXPECT_EQ(context->pOperations[kOpSetNameProperty](context, Word(u"Customer"), 0, reinterpret_cast<uintptr_t>(&value),
                                                     0, 0, reinterpret_cast<uintptr_t>(&error)),
            0u);
  EXPECT_EQ(error.nCode, 70551) << "read only";

  EXPECT_EQ(nCall(context, kOpRelease, 0), 0u);
  EXPECT_TRUE(m_vm->bEndComponentManager());
}

// A window that asks for its own context gets a copy from the manager: the
// copy knows the analysis, the aliases and folders and stands on the same
// record of the same open file; a partial copy (0x20) takes only the
// settings and the analysis.
TEST_F(ContextThroughTheManager, TheManagerCopiesAContextWholeOrItsSettingsOnly) {
  IDatabaseContextFace* context = pContext(72);
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(nCall(context, kOpOpenAnalysis, Word((device_ + u"shop.wdd").c_str()), Word(u"")), 1u);
  ASSERT_EQ(nCall(context, kOpCreateFile, Word(u"Customer"), Word(u"")), 1u) << nLastError(context);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nCall(context, kOpAddRecord, Word(u"Customer"), 0), 1u);
  // Record 2 is neither the first nor the last of the three, so a copy that answers 2 further down
  // must have taken its position from here.
  ASSERT_EQ(nCall(context, kOpReadRecord, Word(u"Customer"), 2, 0), 1u);
  ASSERT_EQ(nCall(context, kOpSetAlias, Word(u"Customer"), Word(u"Client")), 1u);
  ASSERT_EQ(nCall(context, kOpSubstituteDirectory, Word(u"Old"), Word(u"New")), 1u);

  CXError error;
  auto* manager = static_cast<IDatabaseManager*>(
      m_manager->pclCreateObject(kClassDatabaseManager, kDatabaseComponent, kDatabaseManagerName, &error));
  ASSERT_NE(manager, nullptr) << error.nCode;
  // 31 is 0x1F, the five bits below 0x20, so the whole and the partial copy have no option bit in
  // common.
  IDatabaseContextFace* whole = manager->pDuplicateContext(context, 31, &error);
  IDatabaseContextFace* partial = manager->pDuplicateContext(context, 0x20, &error);
  ASSERT_NE(whole, nullptr) << error.nCode;
  ASSERT_NE(partial, nullptr) << error.nCode;
  EXPECT_NE(nCall(whole, kOpGetContextNumber), nCall(context, kOpGetContextNumber));
  // The address of an ordinary error object is passed off as a context. The manager must answer
  // null for it.
  IDatabaseContextFace* stranger = reinterpret_cast<IDatabaseContextFace*>(&error);
  EXPECT_EQ(manager->pDuplicateContext(stranger, 31, &error), nullptr) << "only the engine's own contexts";

  char16_t current[40] = {};
  EXPECT_NE(nCall(whole, kOpGetCurrentSourceName, Word(current), 40), 0u);
  EXPECT_EQ(std::u16string(current), u"Customer");
  int64_t record = 0;
  ASSERT_EQ(nCall(whole, kOpGetCurrentRecord, reinterpret_cast<uintptr_t>(&record), Word(u"Customer")), 1u);
  EXPECT_EQ(record, 2) << "the copy stands where the source stood";
  // This moves the copy to record 3. The source is asked for its own record next and must still
  // say 2.
  ASSERT_EQ(nCall(whole, kOpReadRecord, Word(u"CLIENT"), 3, 0), 1u) << "the alias came along, found in any case";
  ASSERT_EQ(nCall(context, kOpGetCurrentRecord, reinterpret_cast<uintptr_t>(&record), Word(u"Customer")), 1u);
  EXPECT_EQ(record, 2) << "the source's own position is its own";

  EXPECT_EQ(nCall(partial, kOpGetCurrentSourceName, Word(current), 40), 0u) << "no open file";
  EXPECT_EQ(nCall(partial, kOpReadRecord, Word(u"Client"), 1, 0), 0u) << "no alias";
  // The partial copy has no open file, so reading by name has to open the data file through the
  // copied analysis.
  ASSERT_EQ(nCall(partial, kOpReadRecord, Word(u"Customer"), 1, 0), 1u) << "the analysis came along";
  int64_t count = 0;
  ASSERT_EQ(nCall(partial, kOpGetRecordCount, reinterpret_cast<uintptr_t>(&count), Word(u"Customer"), 0), 1u);
  EXPECT_EQ(count, 3);

  // The source goes first on purpose: the next read goes through a copy whose source is already
  // released.
  EXPECT_EQ(nCall(context, kOpRelease, 0), 0u) << "the copies outlive their source";
  ASSERT_EQ(nCall(whole, kOpReadRecord, Word(u"Customer"), 1, 0), 1u);
  EXPECT_EQ(nCall(whole, kOpRelease, 0), 0u);
  EXPECT_EQ(nCall(partial, kOpRelease, 0), 0u);
  manager->Release();
  EXPECT_TRUE(m_vm->bEndComponentManager());
}

}  // namespace
