#pragma once
// The database engine (kp200nd.so), loaded as component 7 by the machine's
// component manager (kp200vm.so), and the machine's context of the project
// holding the file "Note" of the analysis "Pad", created in a folder of the
// device root: its integer item "Size" (a key that takes duplicates) and
// its text item "Title". Record n holds Size 10 * n and Title "Note n".
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseManager.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/AnalysisWriter.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/components/ProjectDatabaseContext.h"
#include "vm/startup/library/VirtualMachine.h"

namespace enginefile {

inline uintptr_t Word(const void* p) { return reinterpret_cast<uintptr_t>(p); }
inline std::u16string Number(int64_t n) { return Utf8ToUtf16(std::to_string(n)); }
inline std::u16string Title(int64_t n) { return u"Note " + Number(n); }
inline std::u16string TextOf(const CTypedValue& value) {
  CRefString text;
  value.nGetRefString(&text);
  return text.pszGet() ? text.pszGet() : u"";
}

// The items' numbers in the file's description.
constexpr uintptr_t kSizeItem = 1, kTitleItem = 2;
constexpr uintptr_t kWholeItem = uintptr_t(-1);

class EngineDataFile {
 public:
  // Starts the machine and the engine and creates the file with the records.
  void Start(int32_t records) {
    vmModule_ = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(vmModule_, nullptr) << dlerror();
    vm_ = std::make_unique<CVM>(vmModule_);
    CXError error;
    CComponentManager* manager = vm_->pCreateComponentManager(kManagerForLauncher, nullptr, 0,
                                                              Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
    ASSERT_NE(manager, nullptr) << error.nCode;
    manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
    CVM::Publish(vm_.get());
    context = pProjectDatabaseContext(&error);
    ASSERT_NE(context, nullptr) << error.nCode;
    MakeFile();
    AddRecords(1, records);
  }
  void Stop() {
    if (vm_) vm_->bEndComponentManager();
    CVM::Publish(nullptr);
    vm_.reset();
    if (vmModule_) dlclose(vmModule_);
    vmModule_ = nullptr;
    platform::SetDeviceRoot("");
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
    folder_.clear();
  }
  // Adds the records first to last (numbered so when the file was empty).
  void AddRecords(int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n) {
      CTypedValue size, title;
      size.SetInt32(10 * n);
      title.SetString(Title(n).c_str());
      ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Note"), kSizeItem, kWholeItem, Word(u""), Word(&size)), 1u);
      ASSERT_EQ(nCall(kOpSetItemValue, Word(u"Note"), kTitleItem, kWholeItem, Word(u""), Word(&title)), 1u);
      ASSERT_EQ(nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
    }
  }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context, position, a1, a2, a3, a4, a5);
  }
  int64_t CurrentRecord() {
    uint32_t words[2] = {};
    nCall(kOpGetCurrentRecord, Word(words), Word(u"Note"));
    return int64_t(uint64_t(words[1]) << 32 | words[0]);
  }
  // The item of the current record, by its number.
  CTypedValue Item(uintptr_t item) {
    CTypedValue value;
    EXPECT_EQ(nCall(kOpGetItemValue, Word(&value), Word(u"Note"), item, kWholeItem, Word(u"")), 1u);
    return value;
  }

  IDatabaseContextFace* context = nullptr;
  // Set before Start: the file has the composite key "SizeTitle" too; its
  // item "Title" is a key; the file keeps null values.
  bool compositeKey = false, titleKey = false, nulls = false;
  // Set before Start: the analysis has the file "City" too, empty, with
  // its text item "Name" (item 1).
  bool cityFile = false;

 private:
  void MakeFile() {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-listfile-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    const std::u16string device = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    physical_ = Utf8ToUtf16(name) + u"\\note";
    fixture::AnalysisFile note;
    note.name = u"Note";
    note.physicalName = physical_.c_str();
    if (nulls) note.options = kNullsManaged;
    fixture::AnalysisItem size;
    size.name = u"Size";
    size.type = 5;
    size.size = 4;
    size.keyWord = 0x2000;
    fixture::AnalysisItem title;
    title.name = u"Title";
    title.type = 2;
    title.size = 12;
    if (titleKey) title.keyWord = 0x2000;
    note.items = {size, title};
    if (compositeKey) {
      fixture::AnalysisItem both;
      both.name = u"SizeTitle";
      both.size = 0;
      both.keyWord = 0x1000 | 0x2000;
      both.components = {{0, 4, 0}, {1, 12, 0}};
      note.items.push_back(both);
    }
    fixture::AnalysisSpec pad;
    pad.name = u"Pad";
    pad.files = {note};
    if (cityFile) {
      fixture::AnalysisFile city;
      city.name = u"City";
      city.physicalName = Utf8ToUtf16(name) + u"\\city";
      fixture::AnalysisItem cityName;
      cityName.name = u"Name";
      cityName.type = 2;
      cityName.size = 12;
      city.items = {cityName};
      pad.files.push_back(city);
    }
    const fixture::Bytes bytes = fixture::WriteAnalysis(pad);
    std::ofstream(folder_ + "/pad.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_EQ(nCall(kOpOpenAnalysis, Word((device + u"pad.wdd").c_str()), Word(u"")), 1u);
    ASSERT_EQ(nCall(kOpCreateFile, Word(u"Note"), Word(u"")), 1u);
    if (cityFile) ASSERT_EQ(nCall(kOpCreateFile, Word(u"City"), Word(u"")), 1u);
  }

  // The file option of a description that manages null values.
  static constexpr uint32_t kNullsManaged = 1u << 23;
  void* vmModule_ = nullptr;
  std::unique_ptr<CVM> vm_;
  std::string folder_;
  std::u16string physical_;
};

}  // namespace enginefile
