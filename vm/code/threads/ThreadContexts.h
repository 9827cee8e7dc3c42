#pragma once
// The execution contexts of the language's threads: the one made when a
// thread starts and destroyed when it ends, the service call of the
// threads' interface, and the child contexts that a context keeps, one per
// index of the virtual machine's indexed table.
#include <cstdint>
#include <string>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/ThreadRecord.h"

// Kinds of the contexts made here.
enum : uint32_t {
  kContextIndexed = 6,
  kContextThread = 14,
};

// What these operations need of the virtual machine and its thread manager.
class IThreadContextHost {
 public:
  // The name the thread manager gives the thread that starts now; false
  // when it has none to give.
  virtual bool bThreadName(std::u16string* pName) noexcept = 0;
  // Tells the thread manager that the named thread ended.
  virtual void ThreadEnded(const std::u16string& name) noexcept = 0;
  // Gives a context without a parent a fresh view of the project, built
  // from the virtual machine object.
  virtual void AttachProject(CExecContext& context) noexcept = 0;
  // Operation 52 of the interface the virtual machine holds for its threads.
  virtual intptr_t nThreadService(intptr_t nValue) noexcept = 0;
  // Whether the virtual machine's indexed table has an entry at nIndex.
  virtual bool bHasIndexedEntry(uint32_t nIndex) noexcept = 0;

 protected:
  ~IThreadContextHost() = default;
};

// The host the operations below use (null: none; names are then empty, the
// service call answers 0 and no index has an entry).
void SetThreadContextHost(IThreadContextHost* pHost) noexcept;
// Told of the end of each thread whose context was made here, with the
// thread's record before it goes (null: nobody is told); the start-up code
// installs the debugger link's notice.
using ThreadEndNotice = void (*)(const SThreadRecord* pThread) noexcept;
void SetThreadEndNotice(ThreadEndNotice notice) noexcept;

// A language thread: its name, the interpreter's record of the thread, and
// its execution context. Owned by the thread itself.
struct SLanguageThread {
  std::u16string name;
  SThreadRecord record;
  CExecContext context;
  uint32_t nKind = kContextThread;
};

// What a context shares with the context it was made from: the project's
// globals and component elements and the evaluation settings.
void ShareProjectData(const CExecContext& from, CExecContext& to) noexcept;

// For a new language thread, on that thread: names it, makes its thread
// object and its context (sharing pParent's project data, or a fresh view
// of the project without a parent), makes the thread's pools and records
// the thread as the current one. Null when something could not be made, or
// when the thread already has its context.
CExecContext* pCreateThreadContext(CExecContext* pParent) noexcept;
// On the thread, with the context pCreateThreadContext gave it: forgets the
// current thread, tells the thread manager and the end notice, destroys the
// context (and its indexed children) and frees the thread's pools. Other
// contexts are left alone.
void EndThreadContext(CExecContext* pContext) noexcept;
// The calling thread's language thread, or null.
SLanguageThread* pCurrentLanguageThread() noexcept;

intptr_t nThreadServiceCall(intptr_t nValue) noexcept;

// The child context of pContext for an index of the indexed table: made on
// first use (kind 6, started, its stack reserved, sharing the parent's
// project data and a reference on each of its current objects), then the
// same one. Null when the table
// has no entry there or the child could not be made.
CExecContext* pGetIndexedContext(CExecContext* pContext, uint32_t nIndex) noexcept;
// Destroys the indexed children of a context; whoever destroys a context
// that may have some calls it first.
void ReleaseIndexedContexts(CExecContext* pContext) noexcept;
// The indexed children of a context, and theirs, give back their references
// on their current objects and forget them: the window those belong to is
// leaving the context, and a child must neither keep it alive nor use it
// once it is gone.
void DropIndexedObjects(CExecContext* pContext) noexcept;
