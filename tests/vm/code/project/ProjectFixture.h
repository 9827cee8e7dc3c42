/*
 * Gives each test a private device root on the host's disk and a runtime that writes down what it
 * is asked instead of doing it. A test writes containers through the helpers, loads a CProject
 * built on environment_, and compares the strings in runtime_.runs with the expected ones in
 * order. Failures are arranged beforehand by setting the runtime's public fields. The device root
 * and program folder are set outside the fixture object, so SetUp and TearDown must stay paired.
 */
#pragma once
// A fixture application on a temporary device root: a first library holding
// the project element with its description, a class, a window and a
// collection of procedures, and a library list that declares a component
// delivered in a library of its own; plus a test double of the code runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/ModuleMessages.h"
#include "common/files/PathHelpers.h"
#include "platform/DevicePaths.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "tools/fixturekit/ContainerWriter.h"
#include "tools/fixturekit/LibraryListWriter.h"
#include "tools/fixturekit/ProjectWriter.h"
#include "tools/fixturekit/TextTableWriter.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectRuntime.h"

namespace projecttest {

using fixture::Bytes;

// Little-endian words of a written stream, and the identity an image names
// an object by.
inline uint32_t U32(const CBinaryStream& stream, uint32_t at) {
  // Copying the bytes, instead of casting the pointer, allows an unaligned offset. The offset is
  // not checked: at + 4 must not pass the end of the stream.
  uint32_t value = 0;
  std::memcpy(&value, stream.pData() + at, 4);
  return value;
}
inline uint64_t U64(const CBinaryStream& stream, uint32_t at) {
  uint64_t value = 0;
  std::memcpy(&value, stream.pData() + at, 8);
  return value;
}
// Widened to 64 bits, so a token has the same width whatever the pointer size of the platform.
inline uint64_t Token(const void* object) { return reinterpret_cast<uintptr_t>(object); }

// Records what the project asks to run.
class RecordingRuntime : public IProjectRuntime {
 public:
  // The label is the owner's name, a slash and the code identifier in decimal: 0xB0000 of COL_Util
  // is recorded as "COL_Util/720896". Names are narrowed one UTF-16 unit at a time, so only ASCII
  // names can be compared reliably. The entry is added before the outcome is decided, so a failing
  // run is recorded too.
  bool bRunCode(CProject& project, CCodeEntry& entry, CXError&) noexcept override {
    runs.push_back(std::string(entry.secondName.begin(), entry.secondName.end()) + "/" + std::to_string(entry.nCodeId));
    CCodeModule* module = nullptr;
    // The flag is tested first, so no module is requested unless a test wants it. The reference
    // added here keeps the module held after the run ends, until LetGo.
    if (takeUpModules && project.CodeStore().nGetModule(&entry, &module, true, nullptr) == kModuleReady) {
      module->AddRef();
      takenUp.push_back(module);
    }
    // Code that makes an instance of a class while it runs.
    if (runs.back() == useClassesOnRun) classInUse = true;
    // An unset failRun fails nothing, since each label recorded here contains at least the slash.
    return runs.back() != failRun;
  }
  // Lets go of the modules the run code took up.
  void LetGo() noexcept {
    // One Release for each AddRef made in bRunCode; clearing the list afterwards keeps a second
    // call from releasing twice. No destructor here does this, so a test that sets takeUpModules
    // has to call it.
    for (CCodeModule* module : takenUp) module->Release();
    takenUp.clear();
  }
  int32_t nCallProcedure(CProject&, CCodeModule&, CXError&) noexcept override {
    runs.push_back("once");
    return runOnceAnswer;
  }
  bool bRunProjectEvent(CProject&, uint32_t event, CXError&) noexcept override {
    runs.push_back("event/" + std::to_string(event));
    return true;
  }
  bool bOpenAnalysisInContext(CProject&, const std::u16string& path, const std::u16string* second,
                              CXError& error) noexcept override {
    // A null second leaves no suffix, so "analysis/\App\Base.kvd" means that no password was
    // passed, whereas "analysis/\App\Base.kvd/pw" shows one.
    runs.push_back("analysis/" + std::string(path.begin(), path.end()) +
                   (second ? "/" + std::string(second->begin(), second->end()) : ""));
    if (analysisError) error.SetError(VmModuleInfo(), analysisError);
    // Refusal and error are separate on purpose: analysisRefused alone answers false with the
    // error untouched, which shows what the caller reports by itself.
    return analysisError == 0 && !analysisRefused;
  }
  bool bRunLibraryInitCode(CProject&, CXError&) noexcept override {
    runs.push_back("init");
    return true;
  }
  bool bStartExecutionContext(CProject&, uint32_t startValue, CXError&) noexcept override {
    runs.push_back("context/" + std::to_string(startValue));
    return true;
  }
  bool bRunPending(CProject&, uint32_t lastPhase, CXError&) noexcept override {
    runs.push_back("pending/" + std::to_string(lastPhase));
    return true;
  }
  int32_t nResetContext(CProject&, uint32_t mode) noexcept override {
    runs.push_back("reset-context/" + std::to_string(mode));
    return 0;
  }
  bool bEndStatic(CProject&, const std::u16string& name, CXError*) noexcept override {
    runs.push_back("end-static/" + std::string(name.begin(), name.end()));
    return true;
  }
  int32_t nWriteCodeInstancesImage(CProject&, CBinaryStream& stream, CXError& error) noexcept override {
    // The marker goes into the stream even when an error follows, so a test can find where this
    // part of the image begins.
    stream.WriteInt32(0xC0DE);
    if (codeImageError) error.SetError(VmModuleInfo(), codeImageError);
    // The same number is set in the error and returned, so the two agree; zero means success.
    return codeImageError;
  }
  int32_t nWriteClassTableImage(CProject&, CBinaryStream& stream, CXError&) noexcept override {
    stream.WriteInt32(0xC1A5);
    return 0;
  }
  void VisitStaticMembers(CProject&, const std::u16string& className, IStaticDataVisitor& visitor) noexcept override {
    visitor.StaticMember(className, u"gnCount");
  }
  bool bInitialiseClass(CProject&, const std::u16string& name, CXError&) noexcept override {
    runs.push_back("class/" + std::string(name.begin(), name.end()));
    return true;
  }
  void ResetStaticPart(CProject&, const std::u16string& name) noexcept override {
    runs.push_back("reset/" + std::string(name.begin(), name.end()));
  }
  bool bCreateStaticPart(CProject&, const std::u16string& name, CXError& error) noexcept override {
    runs.push_back("static/" + std::string(name.begin(), name.end()));
    // Only the class named in failStaticPart fails, and the attempt is already in runs by then.
    if (name != failStaticPart) return true;
    error.SetError(VmModuleInfo(), 1139, name.c_str());
    return false;
  }
  // Answers alike for every class. Once useClassesOnRun has set the flag, it stays set until a
  // test clears it.
  bool bClassInUse(CProject&, const std::u16string&) noexcept override { return classInUse; }
  bool bReportsLoadConflicts() noexcept override { return true; }
  void Notice(const CXError& notice) noexcept override { notices.push_back(notice.nCode); }

  // Entries stay in call order and are not removed here; a test that wants only later calls clears
  // the list itself.
  std::vector<std::string> runs;
  std::vector<int32_t> notices;
  bool classInUse = false;
  bool takeUpModules = false;          // run code keeps a reference to its module
  std::vector<CCodeModule*> takenUp;
  std::string failRun;                 // the run recorded so fails
  std::string useClassesOnRun;         // the run recorded so puts the classes in use
  std::u16string failStaticPart;
  int32_t runOnceAnswer = 0;
  int32_t codeImageError = 0;
  int32_t analysisError = 0;     // the opening fails with this error
  bool analysisRefused = false;  // the opening fails without an error
};

// A code directory of a collection with its initialisation and ending code.
inline Bytes CollectionDirectory(const std::u16string& name, uint64_t objectId) {
  fixture::CodeDirectorySpec spec;
  for (uint32_t code : {0xB0000u, 0xB0002u}) {
    fixture::CodeModuleSpec module;
    module.objectId = objectId;
    module.codeId = code;
    const Bytes block = fixture::WriteCodeModule(module);
    fixture::DirectoryEntry entry;
    entry.objectId = objectId;
    entry.codeId = code;
    entry.name = code == 0xB0000u ? u"Init" : u"End";
    entry.secondName = name;
    // Must be taken before the block is appended, since the size so far is where it will start:
    // with blocks of 40 bytes the offsets are 0 and 40.
    entry.codeOffset = static_cast<uint32_t>(spec.codeData.size());
    entry.codeSize = static_cast<uint32_t>(block.size());
    spec.codeData.insert(spec.codeData.end(), block.begin(), block.end());
    spec.entries.push_back(entry);
  }
  return fixture::WriteCodeDirectory(spec);
}

// The same as a library element stores it.
inline Bytes CollectionCode(const std::u16string& name, uint64_t objectId) {
  // Give each collection in a project its own objectId, as the fixtures do with 0x100, 0x200 and
  // 0x300: a code entry whose identifiers the project already holds is left out.
  return fixture::EncodeElementCode(CollectionDirectory(name, objectId));
}

inline fixture::KvlElement Element(const std::u16string& name, uint32_t kind, const Bytes& main = {},
                                   const Bytes& code = {}) {
  fixture::KvlElement element;
  element.name = name;
  element.path = u"C:\\Src\\" + name;
  element.kind = kind;
  // Empty main bytes give an element with no main part at all, not one with a part of length zero.
  if (!main.empty()) element.mainParts.push_back({0, main});
  element.blockA = code;
  return element;
}

// Derived fixtures that override SetUp must call this one first, because the write helpers need
// root_.
class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and test name keep tests running in parallel processes out of each
    // other's folders; removing the folder first clears what an aborted run left behind.
    root_ = std::filesystem::temp_directory_path() /
            ("kp-project-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "App" / "Libs");
    platform::SetDeviceRoot(root_.string());
    SetProgramFolder(u"\\App");
    // A test can put its own runtime here before it builds the project, as the tests with blocking
    // runtimes do.
    environment_.runtime = &runtime_;
    environment_.applicationFolder = u"\\App";
    environment_.frameworkFolder = u"\\Framework";
  }
  void TearDown() override {
    // Undoes the settings that outlive the fixture object, so that the next test does not start on
    // a deleted folder.
    SetProgramFolder(nullptr);
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(root_);
  }

  // The path is relative to the device root: "App/Comp.kvl" is what the project opens as
  // \App\Comp.kvl. A failed write ends only this helper, and the calling function goes on with the
  // failure recorded.
  void WriteHost(const std::string& relative, const Bytes& bytes) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    ASSERT_TRUE(fixture::WriteFileBytes((root_ / relative).string(), bytes));
  }
  void WriteText(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    // Binary mode leaves line ends as given, and the temporary stream closes at the end of the
    // statement, so the file is complete on return.
    std::ofstream((root_ / relative).string(), std::ios::binary) << text;
  }

  // The application's first library; the component is declared at the
  // given path and version.
  void WriteApplication(const std::u16string& componentPath = u"\\App\\Comp.kvl",
                        const std::u16string& declaredVersion = u"9.5",
                        const std::vector<fixture::DescriptionElementSpec>& moreElements = {}) {
    fixture::ProjectDescriptionSpec description;
    description.name = u"Demo";
    description.folder = u"\\App";
    fixture::DescriptionElementSpec window;
    window.name = u"FEN_Main";
    window.path = u"\\App\\FEN_Main.kvw";
    window.kind = 2;
    description.elements.push_back(window);
    // These extra elements enter the description only; no element of that name is added to the
    // container, unlike FEN_Main, which is in both.
    description.elements.insert(description.elements.end(), moreElements.begin(), moreElements.end());
    fixture::KvlContainer app;
    app.elements.push_back(Element(u"Demo", 4097, fixture::WriteProjectDescription(description)));
    app.elements.push_back(Element(u"CClient", 4, {1, 2, 3}));
    app.elements.push_back(Element(u"FEN_Main", 2, {'w', 'i', 'n'}));
    app.elements.push_back(Element(u"COL_Util", 7, {}, CollectionCode(u"COL_Util", 0x100)));
    // Only the declaration is written here; the component's own file has to come from
    // WriteComponent or WriteHost. The default 9.5 lies between the 9.0 and 10.0 that
    // WriteComponent writes by default.
    fixture::LibraryListRecord component;
    component.name = u"Comp";
    component.path = componentPath;
    component.third = declaredVersion;
    app.libraryList = fixture::WriteLibraryList(3, {component});
    WriteHost("App/App.kvl", fixture::WriteContainer(app));
  }

  // A component without a project of its own.
  void WriteComponent(const std::string& relative, const std::u16string& version = u"10.0",
                      const std::u16string& oldest = u"9.0", const std::vector<fixture::KvlElement>& moreElements = {}) {
    fixture::KvlContainer component;
    component.flags = 0x400;
    component.texts[4] = version;
    component.texts[6] = oldest;
    // Its identifier differs from the 0x100 of COL_Util, so the code of both collections can join
    // one project.
    component.elements.push_back(Element(u"COL_Comp", 7, {}, CollectionCode(u"COL_Comp", 0x200)));
    component.elements.insert(component.elements.end(), moreElements.begin(), moreElements.end());
    WriteHost(relative, fixture::WriteContainer(component));
  }

  std::filesystem::path root_;
  RecordingRuntime runtime_;
  SProjectEnvironment environment_;
};

}  // namespace projecttest
