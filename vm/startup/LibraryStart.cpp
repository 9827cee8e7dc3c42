// Binds the virtual machine's own copy of the common library to the
// machine's string allocator, numeric factory and text service as soon as
// kp200vm.so is loaded, before any of its code makes a string, a numeric or
// compares text; installs the class layer's value-set names and member step
// nodes, the interpreter's parse of sort criteria, its array services to
// the array objects (adds, row inserts and searches), its services to
// collection members, the record of positions reported once, the running
// project's element lists for the walks of components, the run of
// procedures called back by native libraries, the debugger's notice of the
// ends of threads made for calls from other threads, the main thread's
// queue of calls posted from other threads, the calls of procedure values, the
// built-in functions' declared codes for the layers that reach them through
// hooks, the object operations of the value layer (equality and text of
// objects held by handle), the storage of the composite codes and the clock
// of default dates and times and the class whose instances stand for the
// nodes of variant trees.
#include "common/strings/StringAllocator.h"
#include "common/text/TextService.h"
#include "vm/interpreter/collections/ArrayServices.h"
#include "vm/interpreter/collections/CollectionHostServices.h"
#include "vm/interpreter/calls/DeferredCalls.h"
#include "vm/interpreter/members/MemberCriteriaParse.h"
#include "vm/interpreter/procedures/ProcedureCallbacks.h"
#include "vm/interpreter/procedures/ProcedureValueCalls.h"
#include "vm/startup/PositionRecord.h"
#include "vm/startup/identity/ProjectElementWalk.h"
#include "vm/startup/run/ApplicationTimers.h"
#include "vm/startup/threads/LanguageThreads.h"
#include "vm/startup/threads/MainThreadRequests.h"
#include "vm/startup/threads/ProcedureThreads.h"
#include "vm/types/valuetypes/LanguageTypeCodes.h"
#include "vm/code/memberpaths/MemberStepNodes.h"
#include "vm/code/project/RunSettings.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/variables/strings/StringAllocator.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/types/instances/InstanceEquality.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"
#include "vm/variables/model/ModelServices.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/startup/components/DescriptionObjectMaker.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/locale/LocaleCharTables.h"

namespace {

// Everything this touches is either constant-initialised (the binding
// pointers and links) or made on first use, so it is safe to run before the
// library's other initialisers.
__attribute__((constructor)) void BindLibraryServices() {
  BindStringAllocator(&VmStringAllocator());
  BindDecimalFactoryToValues();
  BindOwnValueOperations();
  InstallMemberStepNodes();
  SetMemberCriteriaParser(nParseMemberCriteria);
  InstallArrayServiceHooks();
  InstallCollectionHost();
  InstallMachineTimers();
  InstallApplicationTimers();
  InstallPositionRecord();
  InstallRunningProjectElementWalk();
  InstallProcedureCallbackRunner();
  InstallMachineProcedureThreads();
  InstallThreadEndNotice();
  InstallMainThreadRequests();
  InstallProcedureValueCalls();
  SetLanguageTypeCodes(TypeFamily);
  // The machine's text service: character set 127, locale 1036; it lives
  // until the library is unloaded, after every component has been.
  static CTextService service;
  service.SetGroupTables(pGroupTablesFor);
  BindTextService(&service);
  // Every library gets the same two: texts compare alike everywhere and
  // strings cross libraries.
  InstallSharedServices(&service, &VmStringAllocator());
  InstallInstanceEquality();
  InstallVariableModelServices();
  InstallVariantNodeHost();
  // Default dates and times follow the run settings' clock.
  SetDefaultValueClock([]() noexcept { return MachineRunSettings().CurrentDateTime(); });
  InstallDescriptionObjectMaker();
}

}  // namespace

// ---- library start and stop ----

#include <unistd.h>

#include "vm/code/containers/ContainerArena.h"
#include "vm/startup/LibraryEndHooks.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/components/VmExports.h"
#include "vm/types/state/VmServices.h"
#include "vm/startup/library/MachineContextHost.h"
#include "vm/startup/library/TimerSource.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/startup/run/ControlWindowLibrary.h"
#include "vm/types/pools/ThreadPools.h"

namespace {
bool gbLibraryStarted = false;
long gnPageSize = 0;
}  // namespace

KP_EXPORT bool bInitLibrary(void* module) noexcept {
  if (gbLibraryStarted) return true;
  SetVmService(kVmServiceStringAllocator, reinterpret_cast<uintptr_t>(&VmStringAllocator()));
  SetVmService(kVmServiceTextService, reinterpret_cast<uintptr_t>(pTextService()));
  SetVmService(kVmServiceThreadsActive, reinterpret_cast<uintptr_t>(&ThreadsActiveWord()));
  gnPageSize = sysconf(_SC_PAGESIZE);
  gbLibraryStarted = true;
  pGetThreadPools();     // the starting thread's pools
  VmContainerArena();    // the 4 MB arena, reserved now
  StartTimerSource();
  InstallVmMessages();
  CVM* vm = new (std::nothrow) CVM(module);
  if (!vm || !vm->bComplete()) {
    // Out of memory at start: no half-made machine is published, and what
    // was started above is stopped again.
    delete vm;
    TermLibrary();
    return false;
  }
  CVM::Publish(vm);
  InstallMachineContextHost();
  InstallControlWindowLibrary();
  return true;
}

KP_EXPORT void TermLibrary() noexcept {
  if (!gbLibraryStarted) return;
  RunLibraryEndHooks();
  RemoveControlWindowLibrary();
  RemoveMachineContextHost();
  delete CVM::pGet();
  CVM::Publish(nullptr);
  embedding::ReleaseApiStateMemory();
  ReleaseVmMessages();
  gbLibraryStarted = false;
  FreeThreadPools();
  ResetVmServices();
}
