// The start of the log and the audit of a run: the outputs started with
// their file names, and the records that open them (the start record of
// the run, one record per thread).
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "common/datetime/DateTime.h"
#include "common/security/StreamCipher.h"
#include "platform/Clock.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/log/RecordPassPhrase.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/LogRecords.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/startup/threads/LanguageThread.h"
#include "vm/startup/trace/TraceSink.h"

namespace {

constexpr char16_t kLogExtension[] = u"klog";
constexpr char16_t kAuditExtension[] = u"kaudit";
constexpr uint32_t kMsgAuditFileTitle = 6402;
constexpr uint32_t kMsgAuditFilePrompt = 6403;

// The recorder enciphers with a key derived from the project's pass phrase.
void InstallCipher(CRecorder& recorder, const std::u16string& passPhrase) {
  std::shared_ptr<CStreamCipher> cipher(new CStreamCipher, [](CStreamCipher* c) { c->Release(); });
  cipher->DeriveOwnKey(passPhrase.c_str());
  recorder.SetCipher([cipher](uint8_t* data, size_t size) { cipher->Encipher(data, uint32_t(size), nullptr); });
}

void PackedLocalDateTime(uint8_t out[8]) {
  const platform::SystemTime now = platform::CurrentLocalTime();
  SSystemTime time;
  static_assert(sizeof time == sizeof now);
  std::memcpy(&time, &now, sizeof time);
  SDateTime packed{};
  DateTimeFromSystemTime(&packed, time);
  std::memcpy(out, &packed, sizeof packed);
}

void WriteStartRecord(SRunRoad& run, uint32_t outputKind) {
  if (!run.recorder.bAuditChannelOpen(kFilterAll) || !run.project) return;
  const SRecordedProject project = run.project->RecordedProject();
  InstallCipher(run.recorder, RecordPassPhrase(project.identifierText, project.code, project.name));
  SRecordedRun recorded;
  recorded.programPath = run.programPath;
  if (run.commandLine) recorded.commandLine = run.commandLine->FullText();
  recorded.programName = run.programName;
  recorded.projectCode = uint16_t(project.code);
  recorded.keyText = RecordKeyText(project.identifierText, project.code, project.name);
  recorded.timerFrequency = platform::PerformanceFrequency();
  PackedLocalDateTime(recorded.localDateTime);
  run.recorder.WriteRecordTo(outputKind, StartRecord(run.recorder, recorded), kStartRecordClearBytes);
}

}  // namespace

bool CVM::bStartLog(const char16_t* pattern, uint32_t flags, CXError* error) noexcept {
  SRunRoad& run = Run();
  char16_t name[kFileNameBuffer];
  BuildLogFileName(name, pattern, kLogExtension);
  try {
    const uint32_t started = OpenTraceSink(run.recorder, kTraceSinkLog, name, flags, error);
    if (started == kOutputStartFailed) return false;
    if (started == kOutputStarted) {
      run.logFile = name;
      run.logFlags = flags;
      WriteLogStart(kOutputLog);
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool CVM::bStartAudit(const char16_t* pattern, uint32_t flags, CXError* error) noexcept {
  SRunRoad& run = Run();
  if (run.recorder.pAudit() && run.recorder.pAudit()->bRunning()) return true;
  try {
    char16_t name[kFileNameBuffer];
    std::u16string file;
    const bool asked = pattern && pattern[0] == kAskTemplate;
    if (asked) {
      bool wanted = false;
      if (!bAskYesNo(&wanted)) return false;
      if (!wanted) return true;
      BuildLogFileName(name, u"", kAuditExtension);
      file = name;
      const int32_t answer = nAskFileName(kMsgAuditFileTitle, kMsgAuditFilePrompt, file, kAuditExtension);
      if (answer == kFileNameEmpty) return true;
      if (answer != kFileNameChosen) return false;
    } else {
      BuildLogFileName(name, pattern, kAuditExtension);
      file = name;
    }
    const uint32_t started = OpenTraceSink(run.recorder, kTraceSinkAudit, file, flags, error);
    if (started == kOutputStartFailed) return false;
    run.auditFile = file;
    run.auditFlags = flags;
    WriteLogStart(kOutputAudit);
    if (asked) ShowInfo();
    return true;
  } catch (...) {
    return false;
  }
}

void CVM::WriteLogStart(uint32_t outputKind) noexcept {
  SRunRoad& run = Run();
  // The records name the project: they wait for its description.
  if (!run.project || !run.project->bProjectLoaded()) return;
  try {
    // The threads are taken before the project objects' lock: a thread
    // start holds the thread list while it may load components.
    std::vector<SRecordedThread> threads = Threads().RecordedThreads();
    if (run.project->bHasMainThread()) {
      SRecordedThread main;
      main.number = kMainThreadNumber;
      threads.insert(threads.begin(), std::move(main));
    }
    const std::unique_lock<std::recursive_mutex> objects = LockProjectObjects();
    if (outputKind == 0)
      WriteLogHeader();
    else
      WriteStartRecord(run, outputKind);
    if (!run.recorder.bAuditChannelOpen(kFilterAll)) return;
    for (const SRecordedThread& thread : threads)
      run.recorder.WriteRecordTo(outputKind, ThreadRecord(run.recorder, thread), kThreadRecordClearBytes);
  } catch (...) {
    // Out of memory: the records are dropped.
  }
}

void CVM::WriteLogHeader() noexcept {
  SRunRoad& run = Run();
  if (!run.project || !run.project->bProjectLoaded()) return;
  try {
    WriteStartRecord(run, 0);
  } catch (...) {
  }
}
