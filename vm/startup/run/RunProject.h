#pragma once
// The project part of a run: the main thread record, the main execution
// context with the host that runs code in it, the project with its
// environment, and what runs the project's code. Kept apart from the
// machine object so that the project layer and the component layer meet
// in no single source.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBinaryStream;
class CExecContext;
class CLanguageDictionary;
class CProject;
class CProjectDescription;
class CSharedLibraryContainer;
class CXError;
class IComponentElementSource;
struct SRunProjectIndex;
struct SThreadRecord;

// A library container handed over by the launcher, with one use held.
struct SHandedContainer {
  CSharedLibraryContainer* container = nullptr;
  std::u16string path;
  uint64_t position = 0;
};

// What the records of the log and the audit name of the project: the
// identifier text of its first library container, its code and its name
// (the description's, else the project's).
struct SRecordedProject {
  std::u16string identifierText;
  uint32_t code = 0;
  std::u16string name;
};

// Answers of the project's start.
enum : int32_t { kStartDone = 0, kFirstStartStepFailed = 1, kSecondStartStepFailed = 2 };

class CRunProject {
 public:
  CRunProject() noexcept;
  ~CRunProject();
  CRunProject(const CRunProject&) = delete;
  CRunProject& operator=(const CRunProject&) = delete;

  // The main thread record, with a stack limit reserve bytes below the
  // given stack position (0 when the position is not above it).
  bool bCreateMainThread(uintptr_t stackPosition, uintptr_t reserve) noexcept;
  // The calling thread becomes the main thread: the record names it and the
  // main thread's requests are served there.
  void TakeMainThread() noexcept;
  // The main execution context on the main thread, its code host, the
  // project and its environment, and the element table through which the
  // context calls components; the project takes the launcher's
  // external-library block.
  bool bCreateProjectObjects(IComponentElementSource& elements, CLanguageDictionary* dictionary,
                             uint32_t runMode, const std::u16string& programFolder,
                             const std::vector<uint8_t>& externalLibraries,
                             const std::u16string& externalFolder) noexcept;
  // Every handed container becomes a library of the project; the one that
  // holds the project description named as the run (its file name without
  // extension; without a run name, as an embedding host starts, the first
  // one) is loaded (2002 with the run name when none does).
  bool bLoad(const std::vector<SHandedContainer>& containers, const std::u16string& runName, CXError& error) noexcept;
  // The project's title, and the analysis its description names opened in
  // the main context (true when it names none). Comes before bStart: no
  // code of the project runs before the analysis is open.
  bool bOpenAnalysis(CXError& error) noexcept;
  // Through the project's index entry: the project's first start step,
  // then its initialisation code in the main context, once; the answer
  // tells which step failed.
  int32_t nStart(CXError& error) noexcept;
  bool bStart(CXError& error) noexcept { return nStart(error) == kStartDone; }
  // The value the initialisation code returned, when an integer.
  std::optional<int32_t> InitResult() const noexcept;
  // The first window the project description names (empty: none): that of
  // the selected configuration, else the description's own when a record
  // of the project or its components has its name; a window of a
  // component is named "component.window".
  std::u16string FirstWindow() const;
  // The main context stops running code (the program ends).
  void StopMainContext() noexcept;
  // The main context runs code again, for the project's close after an
  // end stopped it; false when there is no usable main context.
  bool bResumeMainContext() noexcept;
  // The program's objects go: the project's index entry ends it (its
  // closing pass, its code modules closed, then its library projects
  // ended, the last first); false with the error of the first step that
  // fails (given in error, when there is one; else reported outside
  // execution).
  bool bEndProject(CXError* error) noexcept;
  void EndProject() noexcept;
  bool bHasMainThread() const noexcept;
  // The main thread record and the main context (null before they exist).
  const SThreadRecord* pMainThread() const noexcept;
  CExecContext* pMainContext() const noexcept;
  // The project (null before the project objects are made).
  CProject* pProject() const noexcept;
  // The loaded project's description; null before the load.
  CProjectDescription* pDescription() const noexcept;
  // Whether a project is loaded, and what its records name.
  bool bProjectLoaded() const noexcept;
  SRecordedProject RecordedProject() const;
  // The dump's project part: the record of the project's index entry,
  // which holds the records of its sub-entries, then the project's outer
  // execution state under the record (its context the main context, its
  // element table the one the context calls components through) and the
  // states of the components with a project of their own. Nothing before
  // the project objects exist; false when it could not be written.
  bool bWriteDumpState(uint64_t record, CBinaryStream& stream) noexcept;
  // The project's index (made on first use; the project objects exist).
  SRunProjectIndex& Index();

 private:
  struct SParts;
  // The execution the project runs in: the main context on the main thread
  // (the thread's current context) with its evaluation stack reserved, the
  // host that runs code instances in it, and the element table through
  // which it calls components. False when one cannot be made (throws when
  // memory runs out).
  bool bPrepareExecution(IComponentElementSource& elements, CLanguageDictionary* dictionary);
  // The project's record (the project object the contexts see) made for
  // the prepared context, which it is linked to and runs the project's
  // code with; it becomes the machine's main and current context.
  bool bPrepareRecords() noexcept;
  // The project's own contents in its entry's dump record.
  void WriteProjectContents(CBinaryStream& stream) const;
  std::unique_ptr<SParts> m;
};
