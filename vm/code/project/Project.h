#pragma once
// CProject: a project running in the virtual machine (the main project or a
// component project). It owns the table of attached libraries, the code
// store its elements' code goes into, its classes, its component
// declarations and links, its collections of procedures and its project
// description, and it starts and ends in a fixed order.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/codestore/CollectionInstances.h"
#include "vm/code/project/AttachRecords.h"
#include "vm/code/project/ClassContexts.h"
#include "vm/code/project/ClassTable.h"
#include "vm/code/project/ClassFiles.h"
#include "vm/code/project/ElementRequest.h"
#include "vm/code/project/LanguageParts.h"
#include "vm/code/project/LibraryList.h"
#include "vm/code/project/RecordTable.h"
#include "vm/code/project/ProjectDescription.h"
#include "vm/code/project/ProjectTypeContext.h"
#include "vm/code/project/ProjectTexts.h"

class CContainerList;
class CLibraryContainer;
struct CLibraryElement;
class CProject;
class CSharedLibraryContainer;
class IProjectRuntime;
class IRuntimeCompiler;

// Library flags.
enum : uint32_t {
  kLibraryFromFile = 0x1,
  kLibraryComponent = 0x100,     // its elements are bound to its own link
  kLibrarySearchedLast = 0x10000,
};

struct CProjectLibrary {
  bool attached = false;
  CSharedLibraryContainer* container = nullptr;  // one use held
  uint32_t flags = 0;
  CProjectComponentLink* link = nullptr;
  CRecordTable records;  // the type records of the container's code
  std::unique_ptr<CProjectDescription> description;
  // Set while a load runs its start code or an unload its end code: no
  // other load or unload takes it meanwhile.
  bool changing = false;
};

// Component link kinds.
enum : uint32_t {
  kLinkOwnProject = 1,          // a project's own link
  kLinkInternalProject = 201,   // an internal component with its own project
  kLinkInternalLibrary = 202,   // an internal component in its own library, component flag set
  kLinkInternalOwnLibrary = 203,  // the same without the component flag
  kLinkExternalProject = 301,   // a component with a project of its own
  kLinkExternalLibrary = 302,   // a component attached to the loading project
};

// What the virtual machine's project observer is told.
class IProjectObserver {
 public:
  virtual bool bProjectStarted(CProject& project, CXError& error) noexcept = 0;
  virtual void ProjectReleased(CProject& project) noexcept = 0;
  // The first step of the project's static-data walk: the observer hands
  // the visitor the static data it keeps for the project.
  virtual void VisitStaticData(CProject& project, class IStaticDataVisitor& visitor) noexcept = 0;

 protected:
  ~IProjectObserver() = default;
};

// A component the project knows (named apart from the component glue's
// link), with the operations the project's steps call on it
// (ComponentLinks.cpp): internal components (201 to 203) register their
// classes and collections in their component project and run its start
// steps, kind 202 doing the library steps only; external components (301,
// 302) answer true to every step.
struct CProjectComponentLink {
  uint32_t kind = kLinkOwnProject;
  std::u16string name;
  std::u16string qualifier;
  CProject* project = nullptr;              // the component's project
  std::unique_ptr<CProject> ownedProject;   // kinds 201 and 301: the project the link holds
  CProjectLibrary* library = nullptr;
  LibraryRecord* declaration = nullptr;
  // A shared component's own copy of the declaration that loaded it (it
  // outlives the loading project).
  std::unique_ptr<LibraryRecord> ownDeclaration;
  CProjectDescription* description = nullptr;  // an internal component's
  uint8_t identity[16] = {};
  bool loaded = false;

  // Preparation after the internal components were made: a component that
  // should have a project of its own but has none refuses.
  bool bPrepare(CXError& error) const;
  // The library-loaded notice: the link's own attach steps do nothing since.
  void LibraryLoaded() noexcept { loaded = true; }
  // Attach steps for a project description: the classes (pre), then the
  // collections (post) of the component's description.
  bool bPreAttachDescription(AttachList& records, CXError& error);
  bool bPostAttachDescription(AttachList& records, CXError& error);
  // The same for a library: its elements qualified by the component's name.
  bool bPreAttachLibrary(CProjectLibrary& library, AttachList& records, CXError& error);
  bool bPostAttachLibrary(CProjectLibrary& library, AttachList& records, CXError& error);
  // Start steps: 1 the component's initialisation code, 2 its classes, 3 and
  // 4 passed on to its own links.
  bool bRunStartStep(uint32_t step, CXError& error);
  // The end notice: an internal component's own project is destroyed.
  void EndNotice() noexcept;
  // The link's texts (name, qualifier) and, for an internal component with
  // a project of its own, that project's state.
  int32_t nSaveState(CBinaryStream& stream, CXError& error);

 private:
  bool bInternal() const noexcept;
  // The component project's library on the container, unless the link's
  // steps are done.
  CProjectLibrary* pAttachTarget(CProjectLibrary& library) const;
};

// A collection of procedures registered in the project.
struct SCollectionEntry {
  std::shared_ptr<CCodeSource> source;
  CProjectLibrary* library = nullptr;  // the library that brought it, or none
  uint32_t flags = 0;                  // bit 0: may still be bound to a library
  // What its instance is made from (name and library).
  std::shared_ptr<SCollectionRecord> Record();

 private:
  std::shared_ptr<SCollectionRecord> m_record;
};

// A checker the project asks before an external component project attaches
// its library (flag: the test-run information names a project file).
class IProjectChecker {
 public:
  virtual bool bCheck(CProject& project, bool projectFileNamed, CXError& error) noexcept = 0;

 protected:
  ~IProjectChecker() = default;
};

// An auxiliary object a project keeps until it ends (eight places).
class ICachedObject {
 public:
  virtual void Release() noexcept = 0;

 protected:
  ~ICachedObject() = default;
};
constexpr uint32_t kCachedObjectCount = 8;

// What a new instance of the application opens and how (the start-up road
// gives it): the window description's settings, the path of its name.
class IFirstInstanceHost {
 public:
  // Takes the window description's settings into the instance.
  virtual void ApplyWindowSettings(const void* windowDescription, void* instance) noexcept = 0;
  // Registers the instance with the virtual machine.
  virtual bool bRegisterInstance(void* instance, CXError& error) noexcept = 0;
  // The path the virtual machine builds from a name.
  virtual std::u16string PathOfName(const std::u16string& name) noexcept = 0;
  // The project's main instance opens the path.
  virtual bool bOpenPath(CProject& project, const std::u16string& path, CXError& error) noexcept = 0;

 protected:
  ~IFirstInstanceHost() = default;
};

// A library element found by a helper: where it is and, for a nested
// container, the absolute position of its main part 0.
struct SLibraryPlace {
  CProjectLibrary* library = nullptr;
  CLibraryContainer* container = nullptr;
  CLibraryElement* element = nullptr;
  uint64_t position = 0;
};

// The calling thread's preferred library list: indexes of the library
// table searched first, in order.
void SetPreferredLibraries(std::vector<uint32_t> indexes);
const std::vector<uint32_t>& PreferredLibraries() noexcept;

// Run flags of the virtual machine.
enum : uint32_t { kRunTest = 0x10, kRunWithoutLibraries = 0x40 };

// 1 when a library whose oldest accepted version is the first text accepts
// the declared version (texts whose digit runs compare as numbers; an empty
// text passes), 3 when the declared version is older.
enum : int32_t { kVersionsCompatible = 1, kVersionDeclaredTooOld = 3 };
int32_t nCompareComponentVersions(const std::u16string& oldestAccepted, const std::u16string& declared);

// Whether the setting KP_COMPONENT_LOCATIONS_ANYWHERE (1) lets location files
// name folders anywhere.
bool bLocationsAnywhereSetting() noexcept;

// A component as the launcher hands it over.
struct SComponentDeclarationText {
  std::u16string name;
  std::u16string alternatePath;
  std::u16string libraryPath;
  std::u16string declaredVersion;
  uint32_t onDemand = 0;
  uint32_t flags = 0;
};

// What the virtual machine is told of each component the main project loads.
class IComponentObserver {
 public:
  virtual void ComponentLoaded(const std::u16string& name, const std::u16string& version) noexcept = 0;

 protected:
  ~IComponentObserver() = default;
};

// Told of each project's code store when the project is made and when it
// goes (the run's debugger sets its breakpoints in every store).
class ICodeStoreWatcher {
 public:
  virtual void CodeStoreOpened(CCodeStore& store) noexcept = 0;
  virtual void CodeStoreClosing(CCodeStore& store) noexcept = 0;

 protected:
  ~ICodeStoreWatcher() = default;
};

// What the projects share with the virtual machine.
struct SProjectEnvironment {
  CContainerList* containers = nullptr;  // the virtual machine's list when null
  IProjectRuntime* runtime = nullptr;
  IClassContextHost* classContextHost = nullptr;  // makes the classes' contexts and instances
  uint32_t runFlags = 0;
  uint32_t runMode = 0;  // 30: the web mode of the groupware component
  std::u16string applicationFolder;  // folder of the running application
  std::u16string frameworkFolder;    // folder of the runtime's own modules
  std::u16string testRunFolder;      // in a test run: the folder of the project file
  STestRunFile testRunFile;          // in a test run: the project file and its compilation folders
  // Location files may name any folder (else only folders inside the two
  // above).
  bool locationsAnywhere = bLocationsAnywhereSetting();
  // Links of component projects shared by all projects (components whose
  // library asks for a shared project); they live as long as the registry.
  std::vector<std::unique_ptr<CProjectComponentLink>> componentRegistry;
  // Set: components are loaded only with their project (bLoadDeclaredComponents).
  bool refuseNewComponents = false;
  IComponentObserver* componentObserver = nullptr;
  ICodeStoreWatcher* codeStoreWatcher = nullptr;
  // Set: the component projects that take the test run's information are
  // kept in the list.
  bool keepsTestRunComponents = false;
  std::vector<CProject*> testRunComponentProjects;
  // The stream the projects' descriptions of windows and reports are read
  // through (the execution context's); none: nothing to key.
  CBinaryStream* descriptionStream = nullptr;
  // Runs what a new instance of the application opens (start-up road).
  IFirstInstanceHost* firstInstanceHost = nullptr;
  // The run-time compiler (component 26) once the virtual machine loads it;
  // none: compilations answer that no compiler is present.
  IRuntimeCompiler* compiler = nullptr;
  // The virtual machine's own project description: in a test run its
  // external components are declared to the projects loaded.
  const CProjectDescription* vmDescription = nullptr;
};

// How bInitTitle chooses the title when it opens the analysis: 0 the
// language's text unless the run mode is 0, 6 or 20, 1 the default text, 2
// the language's text; other kinds take the language's text when the
// project has a language.
enum : uint32_t { kTitleByRunMode = 0, kTitleDefault = 1, kTitleFromLanguage = 2 };

// Error numbers of the project layer.
enum : uint32_t {
  kErrElementLoad = 1024,
  kErrCodeLoad = 1082,
  kErrWrongWindowKind = 1122,
  kErrNotInConfiguration = 1126,
  kErrCodeNotFreed = 1138,
  kErrLibraryInUse = 1139,
  kErrLibraryOlder = 3101,
  kErrDeclaredTooOld = 3102,
  kErrComponentNameUnknown = 3103,  // no component declared under the name (3005 is a number)
  kErrComponentLibraryMissing = 5768,
  kErrCollectionConflict = 6003,
  kErrCollectionTwice = 6005,
};

struct SExecutionState;

// What a component project does on one of its special events (those of the
// element kinds 9, 10, 0xD0003 and 0xD0004).
class IComponentEventHandler {
 public:
  virtual void OnEvent(CProject& project, uint32_t event) noexcept = 0;

 protected:
  ~IComponentEventHandler() = default;
};

class CProject {
 public:
  CProject(SProjectEnvironment& environment, CProject* enclosing) noexcept;
  CProject(const CProject&) = delete;
  CProject& operator=(const CProject&) = delete;
  ~CProject();

  // Libraries.
  // The path made complete: a bare file name in the project folder, a
  // path starting with "." resolved against it.
  std::u16string pFullLibraryPath(const std::u16string& path) const;
  // Opens (or finds in the table) the library of a path and registers it;
  // alreadyAttached tells whether it was attached before.
  CProjectLibrary* pOpenProjectLibrary(const std::u16string& path, bool& alreadyAttached, CXError& error);
  CProjectLibrary* pOpenAndAttachLibrary(const std::u16string& path, CXError& error);
  // The same for a container registered as a module's resource (a library
  // built into a component): found after the project's own elements.
  CProjectLibrary* pOpenAndAttachResourceLibrary(const void* module, const char16_t* type, uint32_t identifier,
                                                 CXError& error);
  int32_t nAddLibrary(CSharedLibraryContainer* container, CProjectComponentLink* link, uint32_t flags);
  // Binds the library's records to the class table and puts the library in
  // the first empty slot from 1 on, else at the end; answers its index.
  int32_t nRegisterLibrary(std::unique_ptr<CProjectLibrary> library);
  // The start code (the classes' static parts, the collections) and the
  // ending code of the library run without the library list's lock.
  bool bAttachLibrary(CProjectLibrary& library, CXError& error);
  bool bDetachLibrary(CProjectLibrary& library, CXError& error);
  // Whether code of the library's elements is referenced elsewhere, and
  // whether one of its classes is in use.
  bool bLibraryCodeInUse(CProjectLibrary& library) const;
  bool bLibraryClassInUse(CProjectLibrary& library);
  // Frees the code buffers of the library's elements; one still in use is
  // kept, no longer found by name, and the answer is false (error 1139).
  bool bFreeLibraryCode(CProjectLibrary& library, CXError& error);
  bool bCloseLibrary(uint32_t index, CXError& error);

  // Life cycle.
  // Reads the project element of the library, its description, and attaches
  // the library.
  bool bLoadProjectFromLibrary(CProjectLibrary& library, uint32_t language, CXError& error);
  // (see InternalComponents.cpp) A link of kind 201 and an internal
  // component project for every component of the description that has no
  // loaded link yet, sharing the library; all links then know each other.
  bool bMakeInternalComponents(CProjectDescription& description, CProjectLibrary* library, CXError& error);
  // The project of an internal component of kind 201: with the library, its
  // own library record on the same container; without one, a copy of this
  // project's type records and this project's test-run information.
  bool bMakeInternalComponentProject(CProjectComponentLink& link, CProjectDescription& component,
                                     CProjectLibrary* library, CXError& error);
  bool bInternal() const noexcept { return m_internal; }
  // Loads the project from its first library file: opens it, loads the
  // project and the declared components.
  bool bLoadFromFile(const std::u16string& path, uint32_t language, CXError& error);
  // A project without a folder of its own takes the folder of the file it
  // is loaded from: its location files and relative paths are read there.
  void TakeFolderOf(const std::u16string& path);
  bool bStartProject(CXError& error);
  // (see ProjectAnalysis.cpp) The title goes into the name buffer: with
  // openAnalysis set and an analysis named, the text that kind chooses
  // (kTitle*), then the analysis opened; else the language's text number,
  // or the default text. False when the analysis does not open.
  bool bInitTitle(bool openAnalysis, uint32_t number, uint32_t kind, CXError& error);
  // The project's database initialisation: its analysis opened under the
  // name buffer; 1 done, 0 failed.
  int32_t nRunInitialisation(CXError& error);
  // The analysis the description names, opened in the project's execution
  // context with the description's analysis password as second text when
  // it has one; true when no analysis is named, false with the error of the
  // opening.
  bool bOpenAnalysis(const std::u16string& elementName, CXError& error);
  // The name buffer: the title bInitTitle chose.
  const std::u16string& Title() const noexcept { return m_title; }
  // The initialisation code of the project's code instances (a start step).
  bool bRunLibraryInitCode(CXError& error);
  // The execution context started with the project's start value
  // (0x30000), then its queued items of phases 0 to 2.
  bool bStartExecutionContext(CXError& error);
  // The cached objects released, the collection instances ended, every
  // class's static data ended, the class list emptied, then the loaded
  // component projects ended (the last first).
  void EndProject();
  // The first two parts of that end: the cached objects released and the
  // collection instances ended; then every class's static data ended (its
  // closing code run once) and the class list emptied; false when a
  // closing code fails, with its error in error when one is given (the
  // others are reported outside execution).
  void ClosingPass();
  bool bCloseCodeModules(CXError* error);
  // The observer told and dropped, every loaded link given its end notice
  // and destroyed, the declarations, collections, language parts and the
  // class table freed.
  void ReleaseProject();
  // The base part: the description, the main code source, the code sources,
  // the libraries with their containers and the other lists.
  void ReleaseBase();
  // An auxiliary object kept until the project ends (place 0 to 7; one
  // held there before is released).
  void SetCachedObject(uint32_t place, ICachedObject* object) noexcept;
  // Replaces a counted member: a reference is taken on the new object
  // (null: none), then the old one is released.
  template <class T>
  static void SetCountedMember(T*& member, T* object) noexcept {
    if (object) object->AddRef();
    if (T* old = std::exchange(member, object)) old->Release();
  }
  // The object at that place (null: none, or no such place).
  ICachedObject* pCachedObject(uint32_t place) const noexcept {
    return place < m_cachedObjects.size() ? m_cachedObjects[place] : nullptr;
  }

  // Checkers asked before an external component project attaches its
  // library; bCheckAll asks each in order.
  void AddChecker(IProjectChecker* checker) { m_checkers.push_back(checker); }
  bool bCheckAll(bool projectFileNamed, CXError& error);
  // The answer of an error code: the project's own table, else the first
  // answer other than 0 of a component project, else 0. An internal
  // component asks its enclosing project when its own table has none.
  uint32_t nErrorOfCode(uint32_t code) const;
  void AddErrorCode(uint32_t code, uint32_t answer) { m_errorCodes.push_back({code, answer}); }
  // The open request of a library record: the target path receives the
  // library's path; kind 13 for a library from another module's resources,
  // else 10. 0 when the container answers, else 2.
  int32_t nRequestFromLibrary(CProjectLibrary& library, std::u16string* targetPath, CElementRequest& request,
                              CXError& error);
  // The first instance of the application: a window description's settings,
  // the instance registered with the virtual machine, and with a name the
  // path built from it opened by the main instance. False on failure.
  bool bStartFirstInstance(const void* windowDescription, void* instance, const std::u16string& name,
                           CXError& error);
  // The test run's information of the project: the main project's is the
  // environment's; an internal component without a library of its own takes
  // its enclosing project's; others have none.
  const STestRunFile& TestRunFile() const noexcept;

  // (see ComponentWalks.cpp) Every loaded component project, recursively,
  // then this one when includeSelf.
  void ForEachComponentProject(const std::function<void(CProject&)>& visit, bool includeSelf);
  // The notice goes to the running context when toContext, then to every
  // loaded component project.
  void NotifyComponents(const CXError& notice, bool toContext);
  // The components take the level first, then this project; a level of 10
  // or less is a low level.
  void SetRunLevel(uint32_t level);
  uint32_t nRunLevel() const noexcept { return m_runLevel; }
  bool bLowRunLevel() const noexcept { return m_lowRunLevel; }

  // Element lookup (see ElementLookup.cpp, ElementFiles.cpp).
  // The whole lookup: nFindInComponent in an internal component project,
  // else the project's own.
  int32_t nLoadProjectElement(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  // The project's own lookup: nFindElementOrDefault, the element files,
  // the components (when asked), then the libraries searched last.
  int32_t nLoadOwnElement(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  // The lookup the run asks for first (the description's element files in
  // a test run, the relative paths in a run without libraries) and, when it
  // does not find the element, the default one in the libraries, retried
  // with the kind's source extension for a physical name.
  int32_t nFindElementOrDefault(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  // An internal component's lookup: its own first, else (unless the
  // request keeps to the first libraries) the enclosing project's.
  int32_t nFindInComponent(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  // The kind of an element of this component project: its description's
  // record first, else its libraries' (nKindOfElement); 0 when none.
  uint32_t nFindComponentResource(const std::u16string& name);
  int32_t nFindElementInLibraries(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  int32_t nFindElementInLastLibraries(CElementRequest& request, CXError& error);
  // The lookup in each library not searched last, passing over those that
  // do not hold the library the request is limited to; the first answer
  // other than not-here ends it.
  int32_t nFindInEveryLibrary(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  // The lookup in the libraries of each component with a project of its
  // own (kind 301); not here without such a component.
  int32_t nFindInComponentLibraries(CElementRequest& request, CXError& error);
  // The lookup in one library's container, its execution part and code read.
  int32_t pFindElementInLibraries(CProjectLibrary& library, CElementRequest& request, CProjectComponentLink* link,
                                  bool skipMarked, CXError& error);
  // With afterOwn the code joins after the store's own, which stands.
  std::shared_ptr<CCodeSource> pCreateCodeSource(CBinaryStream& code, const std::u16string& name,
                                                 const std::u16string& path, bool enciphered,
                                                 CProjectLibrary* library, bool merge, CXError& error,
                                                 bool afterOwn = false);
  // The code source and, when object is given, its element object for link.
  std::shared_ptr<CCodeSource> pCreateCodeSourceAndObject(CBinaryStream& code, const std::u16string& name,
                                                          const std::u16string& path, bool enciphered,
                                                          CProjectLibrary* library, CProjectComponentLink* link,
                                                          std::shared_ptr<SElementObject>* object, bool merge,
                                                          CXError& error);
  bool bLoadProjectCodeOfLibrary(CProjectLibrary& library, CXError& error);
  uint32_t nKindOfElement(const std::u16string& name);
  // (see LibraryHelpers.cpp) Appends each library's element of a special
  // kind (9, 10, 0xD0003, 0xD0004), one per container.
  void CollectSpecialElements(uint32_t kind, std::vector<SLibraryPlace>& list) const;
  // The same as items of an element enumerator.
  void CollectSpecialElements(uint32_t kind, class CElementEnumerator& items) const;
  // The first library holding a nested container of that name (hidden ones
  // skipped).
  bool bFindNestedContainer(const std::u16string& name, SLibraryPlace& place) const;
  // The element walk over each library's container: 2 when the visitor
  // aborted, else 1.
  uint32_t nForEachLibrary(class IElementVisitor& visitor) const;
  int32_t nLoadPlainFile(CElementRequest& request, uint32_t whereFound, CXError& error);
  int32_t nLoadFromElementFile(const std::u16string& logicalName, CElementRequest& request, CProjectComponentLink* link,
                               bool fromDescription, CXError& error, bool forceLanguagePart = false);
  // The code part (kind 4) of an opened compiled element file: 1 for a file
  // without a name, 2 when the part is absent or does not make code.
  int32_t nLoadCodeFromElementFile(class CEltProjetFile& file, CProjectComponentLink* link,
                                   std::shared_ptr<SElementObject>* object, std::shared_ptr<CCodeSource>* source,
                                   CXError& error);
  // The code of an element found by its logical name (the file's path as
  // physical name), searched the usual way; element files whose code part
  // fails are passed over meanwhile.
  int32_t nLoadElementByName(const std::u16string& logicalName, const std::u16string& path, uint32_t kind,
                             CProjectComponentLink* link, std::shared_ptr<SElementObject>* object,
                             std::shared_ptr<CCodeSource>* source, CXError& error);
  // A compiled element file without the cache and without classes (1).
  int32_t nLoadFromElementFileSimple(CElementRequest& request, CProjectComponentLink* link, bool noLanguagePart,
                                     CXError& error);
  // A path below the project folder (".\" and "..\" resolved against it),
  // then the path as given.
  int32_t nLoadFromProjectFolder(const std::u16string& path, CElementRequest& request, CProjectComponentLink* link,
                                 bool noLanguagePart, CXError& error);
  // The physical name, then with the kind's source extension appended, then
  // in the folder of the test run's project file.
  int32_t nLoadFromProjectFolders(CElementRequest& request, CProjectComponentLink* link, bool noLanguagePart,
                                  CXError& error);
  int32_t nLoadFromPhysicalFiles(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  int32_t nLoadFromRelativePaths(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  int32_t nFindInProjectDescription(CElementRequest& request, CProjectComponentLink* link, CXError& error);
  // The element of that name in the description: 0 in this project, 4 in
  // this project while the caller's link is another (componentLink then
  // receives the own link), 3 in a component description (componentLink
  // receives that component's link when still empty), 1 absent, 2 not in
  // the current configuration (error 1126).
  int32_t nDescriptionElementByName(const std::u16string& name, SDescriptionElement** element,
                                    CProjectComponentLink* link, CProjectComponentLink** componentLink,
                                    CXError& error);
  // (see ClassFileLoad.cpp) A class from its two compiled files, only in a
  // test run with a project file and when the description named it.
  int32_t nLoadClassFromCompiledFiles(SCompiledFileRecord* record, CElementRequest& request,
                                      CProjectComponentLink* link, bool fromDescription, CXError& error);
  // A whole compiled code file made a code source with its element object.
  std::shared_ptr<CCodeSource> pLoadCodeFile(const std::u16string& logicalName, const std::u16string& path,
                                             CProjectComponentLink* link,
                                             std::shared_ptr<SElementObject>* elementObject, CXError& error);
  // The language part registry; records are made when absent. A record
  // found by key must have the library's container as owner when a library
  // is given.
  SLanguagePartRecord* pLanguagePartsByName(const std::u16string& name, uint32_t value);
  SLanguagePartRecord* pLanguagePartsByKey(uint32_t key1, uint32_t key2, CProjectLibrary* library);
  const std::vector<std::unique_ptr<SLanguagePartRecord>>& LanguageParts() const noexcept { return m_languageParts; }
  // The translated texts of the project's elements, in its current language.
  CProjectTexts& Texts() noexcept { return m_texts; }
  // "text." followed by the project's own name, text being its language's
  // text of that number (the name alone when the language has none); built
  // on the first call and kept, later calls answer the kept text. The
  // project's texts are numbered only: the kind is not read.
  const char16_t* pszQualifiedName(uint32_t number, uint32_t kind);

  // State image for the development environment (see StateImage.cpp).
  int32_t nSaveState(CBinaryStream& stream, CXError& error);
  int32_t nSaveLinks(CBinaryStream& stream, CXError& error);
  // The dump's blocks of a prepared project (see ExecutionState.cpp); a
  // state writer that fails leaves its block empty.
  // This project's state image as one block.
  void WriteMemberState(CBinaryStream& stream);
  // One block: a block with the state's project, element table and
  // context, then this project's state block.
  void WriteExecutionState(const SExecutionState& state, CBinaryStream& stream);
  // One block: the state's record, then the block above.
  void WriteExecutionStateOuter(const SExecutionState& state, CBinaryStream& stream);
  // The same two for a component with a project of its own: its link's
  // texts, then its project's state image.
  static void WriteComponentState(CProjectComponentLink& link, const SExecutionState& state, CBinaryStream& stream);
  static void WriteComponentStateOuter(CProjectComponentLink& link, const SExecutionState& state,
                                       CBinaryStream& stream);
  // The count of loaded components with a project of their own, then each
  // one's outer block: its link is its record, its project the project
  // word, the element table and context those of the given state.
  void WriteComponentStates(const SExecutionState& state, CBinaryStream& stream);
  // One block: an empty block and the image of the code instances, then,
  // when that succeeded, an empty block and the image of the class table.
  int32_t nSaveProjectCode(CBinaryStream& stream, CXError& error);
  // The observer's static data, then every code source of the project,
  // then the static members of every class, to the visitor.
  void WalkStaticData(class IStaticDataVisitor& visitor);
  void SetObserver(IProjectObserver* observer) noexcept { m_observer = observer; }
  IProjectObserver* pObserver() const noexcept { return m_observer; }
  const std::vector<std::shared_ptr<CCodeSource>>& CodeSources() const noexcept { return m_codeSources; }

  // External components (see Components.cpp).
  LibraryRecord* pFindComponentDeclaration(const std::u16string& name);
  CProjectComponentLink* pFindComponentLink(const std::u16string& name);
  void ResolveComponentLocation(LibraryRecord& declaration, const std::u16string& explicitPath,
                                const char16_t* section);
  bool bCheckComponentVersion(const CLibraryContainer& container, const LibraryRecord& declaration,
                              CXError& error);
  // 0 loaded (or known), 1 not declared, 2 failed. A new component is kept
  // only when the virtual machine takes new components or notify is set.
  int32_t nLoadComponent(const std::u16string& name, CProjectComponentLink** link, CXError& error,
                         bool notify = false);
  bool bLoadDeclaredComponents(CXError& error);
  int32_t nCheckComponent(const std::u16string& name, const std::u16string& path, CXError& error);
  void UnloadComponent(const LibraryRecord& declaration);
  // Status of a component without loading it: 1 library not found, 2 library
  // older than declared, 3 declared version too old, 4 usable, 5 no component
  // named, 6 name not declared.
  int32_t nComponentStatus(const std::u16string& name, const std::u16string& path, CXError& error);
  // Every used external component entry of the description becomes a
  // declaration.
  void AddDeclarationsFromDescription(const CProjectDescription& description);
  // A component the launcher declares (identity zero, not resolved).
  void DeclareComponent(const SComponentDeclarationText& component);
  // Takes the launcher's enciphered list of library container names; false
  // when the block does not decode or does not hold its names.
  bool SetLibraryList(const std::u16string& name, const uint8_t* block, uint32_t size);
  // A command other than information on a component that is not loaded: a
  // project without enclosing project is made for its library for the time
  // of the command. True when the library is missing or has no project of
  // its own; false with 3103 for an undeclared name or the open error.
  bool bCommandOnUnloadedComponent(const std::u16string& name, const std::u16string& path, uint32_t command,
                                   struct SInfoValue& value, CXError& error);
  // The declaration of the component this project was made for, or none.
  const LibraryRecord* pComponentDeclaration() const noexcept { return m_componentDeclaration; }
  // The texts of that declaration, "" for a project made for no component:
  // its name, its library path (text 1) and its declared version (text 2).
  void GetComponentName(std::u16string& name) const;
  const char16_t* pszComponentText1() const noexcept;
  const char16_t* pszComponentText2() const noexcept;
  // (see ComponentEvents.cpp) The handler the component record gives for
  // one of the special events (null removes it); false for another event.
  bool bSetComponentEventHandler(uint32_t event, IComponentEventHandler* handler) noexcept;
  // One of the special events: the component's handler of it, when it has
  // one, then the default handling, BroadcastToLibraries; any other event
  // does nothing.
  void OnComponentEvent(uint32_t event) noexcept;
  // Hands a special event to every library's handler of it: the handler
  // that the component project of the library's link set for the event
  // (the libraries of the project itself and links without a project have
  // none). Only that handler runs, not the component project's own
  // broadcast, so a loop of components cannot make it recur.
  void BroadcastToLibraries(uint32_t event) noexcept;
  uint32_t EnvironmentFlags() const noexcept { return m_environment.runFlags; }
  const std::vector<std::u16string>& ApplicationLibraries() const noexcept { return m_applicationLibraries; }

  // Small services (see ProjectServices.cpp).
  // The folder of a number followed by a backslash and the file name: 2 the
  // run folder (the test-run folder in a test run that has one), 3 the data
  // folder (else the run folder), 4 the program's folder, 5 the run folder,
  // 6 the user data folder, which the virtual machine does not give (the
  // name stands alone).
  // The buffer (kPathBuffer characters) receives the path, cut to 260.
  const char16_t* pszFolderPath(char16_t* buffer, const std::u16string& fileName, uint32_t folder) const;
  // The password of the project's cipher object, built from the first
  // library's identity, the serial number and the description name.
  void SetProjectCipherKey(const std::u16string& descriptionName);
  const std::u16string& CipherKey() const noexcept { return m_cipherKey; }
  // 0 in this project, 3 in a component description, 1 absent, 2 not in
  // the current configuration (error 1126).
  int32_t nDescriptionElementById(uint64_t identifier, SDescriptionElement** element, CXError& error);
  // The component's project, loaded when needed; error 3103 when the name
  // is not declared.
  CProject* pComponentProject(const std::u16string& name, CXError& error);
  // Every declared component's project, and with recursive theirs too; a
  // failure gives the error level 2.
  bool bLoadComponentsRecursively(bool recursive, CXError& error);
  // Whether the user-groupware component ("KVZRM", in run mode 30
  // "KVZRM_WB") is linked and its own components load.
  bool bGroupwareComponentReady(CXError& error);
  // The kind of "component.element" (or of a plain name in this project);
  // load says whether an unloaded component may be loaded. False with 3103
  // for an unknown component.
  bool nElementKindByQualifiedName(const std::u16string& name, uint32_t& kind, bool load, CXError& error);
  // The class of a name, qualified by component names; error 2411 with the
  // whole name when it is not found.
  const std::u16string* pFindClassByQualifiedName(const std::u16string& name, CXError& error);
  void SetDataFolder(const std::u16string& folder) { m_alternateFolder = folder; }

  // Collections of procedures (see Collections.cpp).
  SCollectionEntry* pFindCollection(const std::u16string& name);
  int32_t nLoadCollectionFromLibrary(CProjectLibrary& library, const std::u16string& name,
                                     const std::u16string& qualifier, SCollectionEntry** entry, CXError& error);
  // The collections of a library qualified by the qualifier.
  bool bLoadLibraryCollections(CProjectLibrary& library, const std::u16string& qualifier,
                               std::vector<SCollectionEntry*>& requests, CXError& error);
  bool bInstantiateCollection(SCollectionEntry& entry, CXError& error);
  // 1 loaded or already registered, 0 failed, 2 not in this project's
  // description.
  int32_t nLoadCollectionFromDescription(const std::u16string& name, SCollectionEntry** entry,
                                         CProjectComponentLink* link, CXError& error);
  bool bLoadDescriptionCollections(const CProjectDescription& description, struct CAttachRecord& record,
                                   CXError& error);
  // The attach steps of a project that runs from its description: the
  // description's classes and collections.
  bool bAttachDescription(CXError& error);
  bool bHasCollectionInstance(const std::u16string& name) const;
  bool bEndCollections(CProjectLibrary* library, CXError& error);

  // Accessors.
  SProjectEnvironment& Environment() noexcept { return m_environment; }
  CCodeStore& CodeStore() noexcept { return m_codeStore; }
  // The element of two numbers, numbered as calls by number name code (the
  // low and high words of its object identifier): its first code entry,
  // with its element chain built; null when the project holds no code of it.
  CCodeEntry* pFindElementByNumbers(uint32_t nNumber1, uint32_t nNumber2) noexcept;
  // The execution context and global instance of each class.
  CClassContexts& ClassContexts() noexcept { return m_classContexts; }
  CProjectComponentLink& OwnLink() noexcept { return m_ownLink; }
  CProject* pEnclosing() const noexcept { return m_enclosing; }
  uint32_t nSerial() const noexcept { return m_serial; }
  const std::u16string& Name() const noexcept { return m_name; }
  void SetName(const std::u16string& name) { m_name = name; }
  const std::u16string& Folder() const noexcept { return m_folder; }
  void SetFolder(const std::u16string& folder) { m_folder = folder; }
  const std::u16string& AlternateFolder() const noexcept { return m_alternateFolder.empty() ? m_folder : m_alternateFolder; }
  CProjectDescription* pDescription() const noexcept { return m_description; }
  // The description's name, else the project's own.
  const std::u16string& DescribedName() const noexcept { return m_description ? m_description->Name() : m_name; }
  LibraryList& Declarations() noexcept { return m_declarations; }
  std::vector<std::unique_ptr<CProjectLibrary>>& Libraries() noexcept { return m_libraries; }
  CProjectLibrary* pLibraryAt(uint32_t index) const noexcept;
  // The index of the library in the list, -1 when it is not there.
  int32_t nIndexOfLibrary(const CProjectLibrary* library) const noexcept;
  // The lock of the library list and of the code read from its libraries
  // (see CLibraryListLock).
  std::recursive_mutex& LibrariesLock() const noexcept { return m_librariesLock; }
  std::vector<CProjectComponentLink*>& KnownLinks() noexcept { return m_knownLinks; }
  std::vector<std::unique_ptr<CProjectComponentLink>>& LoadedLinks() noexcept { return m_loadedLinks; }
  const std::vector<std::u16string>& Classes() const noexcept { return m_classTable.Names(); }
  CClassTable& ClassTable() noexcept { return m_classTable; }
  CProjectTypeContext& TypeContext() noexcept { return m_typeContext; }
  const CCollectionInstances& CollectionInstances() const noexcept { return m_collectionInstances; }
  std::vector<std::unique_ptr<SCollectionEntry>>& CollectionRegistry() noexcept { return m_collections; }
  std::vector<SCompiledFileRecord>& CompiledFileCache() noexcept { return m_fileCache; }
  bool bStarted() const noexcept { return m_started; }
  uint64_t nNextRuntimeIdentifier() noexcept { return ++m_runtimeIdentifiers; }
  std::shared_ptr<CCodeSource> MainCodeSource() const noexcept { return m_mainSource; }
  uint32_t nAttachStringWord() const noexcept { return m_attachStringWord; }

 private:
  friend struct CProjectComponentLink;  // its steps act on its component project

  CContainerList& Containers() noexcept;
  // An opened container as a library of the project (its table entry when
  // it has one already); the container's use is the table's or is given
  // back. Null, with the load error naming `name`, when it is refused.
  CProjectLibrary* pAdoptContainer(CSharedLibraryContainer* container, const char16_t* name, bool& alreadyAttached,
                                   CXError& error);
  // Attaches the library that `open` finds or opens, unless it was
  // attached before; a library that cannot be attached is closed again.
  CProjectLibrary* pAttachLibraryOf(const std::function<CProjectLibrary*(bool&)>& open, CXError& error);
  // The own table, then the component projects' (asked the same way).
  uint32_t nErrorOfCodeBelow(uint32_t code) const;
  // The four attach steps before the records run (the links' pre-attach,
  // the own classes, the links' post-attach, the own collections) for a
  // library, or for the description without one.
  bool bRunAttachSteps(CProjectLibrary* library, AttachList& records, CXError& error);
  // An attach that failed gives back what it took: the code read, its
  // classes' static parts (their ending code runs without the list's lock)
  // and their registration.
  void UndoAttach(CProjectLibrary& library, bool projectCodeLoaded);
  // The three parts of a detach: whether it may start (no class in use, no
  // code running elsewhere), the library's ending code (run without the
  // list's lock), then the rest.
  bool bMayDetach(CProjectLibrary& library, CXError& error);
  bool bRunEndingCode(CProjectLibrary& library, CXError& error);
  bool bFinishDetach(CProjectLibrary& library, CXError& error);
  // What a detached library still has, its classes and its code, goes
  // unless a class is still in use or its code held (error 1139).
  bool bReleaseDetached(CProjectLibrary& library, CXError& error);
  // The start steps before the observer is told.
  bool bRunStartSteps(CXError& error);
  bool bInitialiseClasses(CXError& error);
  // A start step of every loaded link, the last first.
  bool bRunLinksStartStep(uint32_t step, CXError& error);
  // The classes of a library qualified by the record's link, registered in
  // the class table.
  void RegisterLibraryClasses(CProjectLibrary& library, struct CAttachRecord& record);
  // The classes of a description (those of the current configuration).
  void RegisterDescriptionClasses(const CProjectDescription& description, struct CAttachRecord& record);
  CProjectLibrary* pLibraryOfContainer(const CLibraryContainer* container) const noexcept;
  // Adds the cipher keys of an external component project: the project's,
  // and the description stream's second key when that stream is enciphered.
  void SetDescriptionKeys(const CLibraryContainer& container);
  // (see ComponentProjectLoad.cpp) The project element read: the
  // description, the internal components and the links' preparation.
  bool bReadProjectElement(CProjectLibrary& library, uint32_t language, CXError& error);
  // The library attached, and the links made for it told.
  bool bAttachProjectLibrary(CProjectLibrary& library, CXError& error);
  // An external component project's load: the project element, the
  // description keys, its folders, the checkers, the attach, the container
  // released for the time being and the execution context started.
  bool bOpenComponentProject(CProjectLibrary& library, CXError& error);
  std::u16string LocationFolderAllowed(const std::u16string& folder) const;
  CSharedLibraryContainer* pOpenComponentLibrary(LibraryRecord& declaration, CXError& error);
  CSharedLibraryContainer* pOpenLibraryByPath(const std::u16string& path, CXError& error);
  // A component carried inside one of this project's libraries (a nested
  // container of its name); a debug location file may replace it by a
  // library of the same identity.
  CSharedLibraryContainer* pOpenEmbeddedComponent(LibraryRecord& declaration, CXError& error);
  // The first enclosing project whose declaration of that name is embedded
  // opens it.
  CSharedLibraryContainer* pOpenComponentLibraryFromParents(const std::u16string& name, CXError& error);
  CProjectComponentLink* pAttachComponentLibrary(LibraryRecord& declaration, CSharedLibraryContainer* container,
                                          CXError& error);
  CProjectComponentLink* pCreateComponentProject(LibraryRecord& declaration, CSharedLibraryContainer* container,
                                          CXError& error);
  // The code source of the element's block A, read once; null with the
  // error set when it cannot be read.
  std::shared_ptr<CCodeSource> pElementCode(CProjectLibrary& library, CLibraryElement& element, CXError& error);
  int32_t nLoadCodeOfFound(CProjectLibrary& library, CLibraryElement& element, CElementRequest& request,
                           CProjectComponentLink* link, CXError& error);
  int32_t nReadExecutionPart(CProjectLibrary& library, CLibraryElement& element, CElementRequest& request,
                             CXError& error);
  int32_t nLoadExternalFile(CProjectLibrary& library, CLibraryElement& element, CElementRequest& request,
                            CProjectComponentLink* link, CXError& error);
  // Registers the file's language part of the asked language once per
  // physical name.
  void ReadLanguagePart(class CEltProjetFile& file, const CElementRequest& request);
  // The code part of a cached element file; when it fails, the element
  // loaded by name (error 1082 when neither gives code).
  int32_t nLoadCodeOfElementFile(class CEltProjetFile& file, const std::u16string& logicalName,
                                 const std::u16string& path, const CElementRequest& request,
                                 CProjectComponentLink* link, std::shared_ptr<CCodeSource>& source, CXError& error);
  int32_t nRetryWithSourceExtension(CElementRequest& request, bool last, CProjectComponentLink* link, CXError& error);
  void NameElementObject(CElementRequest& request, CProjectComponentLink* link, std::shared_ptr<CCodeSource> source);
  void SetLoadError(CXError& error, CProjectLibrary& library, CLibraryElement& element,
                    const CElementRequest& request, const char16_t* heading, bool withLanguage);

  SProjectEnvironment& m_environment;
  CProject* m_enclosing;
  uint32_t m_serial;
  CProjectComponentLink m_ownLink;
  std::u16string m_name;
  std::u16string m_title;
  std::u16string m_folder;
  std::u16string m_alternateFolder;
  std::u16string m_cipherKey;
  const LibraryRecord* m_componentDeclaration = nullptr;
  CCodeStore m_codeStore;
  std::shared_ptr<CCodeSource> m_mainSource;
  std::vector<std::shared_ptr<CCodeSource>> m_codeSources;
  // Code made from each library element for this project's store.
  std::unordered_map<const CLibraryElement*, std::shared_ptr<CCodeSource>> m_elementCode;
  std::vector<std::unique_ptr<CProjectLibrary>> m_libraries;
  mutable std::recursive_mutex m_librariesLock;
  CProjectDescription* m_description = nullptr;  // the first library's
  LibraryList m_declarations;
  std::vector<std::unique_ptr<CProjectComponentLink>> m_loadedLinks;
  std::vector<CProjectComponentLink*> m_knownLinks;
  CClassTable m_classTable;
  CProjectTypeContext m_typeContext{m_classTable};  // what its code's declarations are read with
  std::vector<std::unique_ptr<SCollectionEntry>> m_collections;
  CCollectionInstances m_collectionInstances;
  std::vector<SCompiledFileRecord> m_fileCache;
  std::vector<std::unique_ptr<SLanguagePartRecord>> m_languageParts;
  CProjectTexts m_texts{*this};
  std::optional<std::u16string> m_qualifiedName;
  std::array<IComponentEventHandler*, 4> m_componentEventHandlers{};
  IProjectObserver* m_observer = nullptr;
  std::array<ICachedObject*, kCachedObjectCount> m_cachedObjects{};
  std::vector<IProjectChecker*> m_checkers;
  std::vector<std::pair<uint32_t, uint32_t>> m_errorCodes;
  const STestRunFile* m_testRun = nullptr;
  CRecordTable m_recordTable;  // the type records of code without a library
  CClassContexts m_classContexts;
  std::vector<std::u16string> m_applicationLibraries;
  std::u16string m_applicationLibraryName;
  uint64_t m_runtimeIdentifiers = 0;
  uint32_t m_attachStringWord = 0;  // while attach steps run: 1 when the container's flag 0x4000000 is clear
  bool m_internal = false;  // an internal component project
  uint32_t m_runLevel = 0;
  bool m_lowRunLevel = false;
  bool m_projectCodeLoaded = false;
  bool m_loadingByName = false;
  bool m_started = false;
  bool m_ending = false;
  bool m_released = false;
};

// Holds a project's library list still: lookups, texts and changes of the
// list take it. The code lock comes first: code resolved under it looks
// elements up in the libraries, and lookups read code into the store. It is
// never held while a library's start or ending code runs.
class CLibraryListLock {
 public:
  explicit CLibraryListLock(const CProject& project) noexcept;
  CLibraryListLock(const CLibraryListLock&) = delete;
  CLibraryListLock& operator=(const CLibraryListLock&) = delete;

 private:
  std::lock_guard<std::recursive_mutex> m_code;
  std::lock_guard<std::recursive_mutex> m_list;
};
