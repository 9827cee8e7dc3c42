#pragma once
// The interception chain of an execution context: members ordered by
// decreasing priority, each acting before and after an operation and then
// passing it on, ending with the context's own member that carries the
// operation out. The timing member measures every operation that passes it
// (only the timing member nearest the end times, so nested members never
// measure one operation twice) and announces traced calls.
#include <cstdint>
#include <functional>

// Operations that leave the interpreter.
enum class EHookOperation : uint8_t {
  kCallElement,
  kCallElementOnObject,
  kOperation3,
  kOperation4,
  kOperation5,
  kOperation6,
  kReadProperty,
  kReadPropertyToEntry,
  kWriteProperty,
  kOperation10,
  kOperation11,
  kOperation12,
  kOperation13,
};

// Answers below this are done; the others failed.
inline constexpr uint32_t kHookFailed = 0x10000;

// Clock modes: the millisecond tick count, or the performance counter.
enum : uint32_t { kStopwatchTicks = 1, kStopwatchCounter = 2 };

// Measures one operation; stopped once, the first stop wins.
struct CStopwatch {
  uint64_t start = 0;
  uint64_t elapsed = 0;

  uint64_t Start(uint32_t clockMode) noexcept;
  uint64_t nStop(uint32_t clockMode) noexcept;
};

// Flags of a command that the timing member traces.
enum : uint32_t { kCommandTraced = 0x20001, kCommandTraceArguments = 0x10000 };

// The head that property commands and call commands share.
struct CPropertyCommand {
  CPropertyCommand* previous = this;
  CPropertyCommand* next = this;
  CStopwatch stopwatch;
  uint32_t words[3] = {0, 0, 0};
  uint32_t flags = 0;  // call tracing flags
};

// The project's timing settings: the two words of its option record.
struct STimingOptions {
  uint32_t words[2] = {0, 0};
};

// Fills the command's fields; its flags are the project's timing settings
// when a project is given and withFlags is set, else 0.
void InitPropertyCommand(CPropertyCommand& command, const STimingOptions* project, bool withFlags) noexcept;

class CExecHook {
 public:
  CExecHook(const CExecHook&) = delete;
  CExecHook& operator=(const CExecHook&) = delete;
  virtual ~CExecHook() = default;

  virtual int32_t nGetPriority() const noexcept = 0;
  virtual uint32_t nMergeFlags(uint32_t flags) noexcept = 0;
  // The member with a next link; null for the end of the chain.
  virtual CExecHook* pSelf() noexcept = 0;
  // Dismantles the members from this one to the end.
  virtual void RemoveChain() noexcept = 0;
  virtual uint32_t nOperate(EHookOperation operation, CPropertyCommand& command) = 0;

  CExecHook* pNext() const noexcept { return m_next; }
  void SetNext(CExecHook* next) noexcept { m_next = next; }
  uint32_t nFlags() const noexcept { return m_flags; }
  void SetFlags(uint32_t flags) noexcept { m_flags = flags; }

 protected:
  CExecHook() = default;

  uint32_t m_flags = 0;  // bit 0: this member times
  CExecHook* m_next = nullptr;
};

// The context's own member: carries each operation out.
class CContextHook final : public CExecHook {
 public:
  using Performer = std::function<uint32_t(EHookOperation, CPropertyCommand&)>;
  explicit CContextHook(Performer perform) : m_perform(std::move(perform)) {}

  int32_t nGetPriority() const noexcept override { return 0; }
  uint32_t nMergeFlags(uint32_t flags) noexcept override { return flags; }
  CExecHook* pSelf() noexcept override { return nullptr; }
  void RemoveChain() noexcept override {}
  uint32_t nOperate(EHookOperation operation, CPropertyCommand& command) override {
    return m_perform(operation, command);
  }

 private:
  Performer m_perform;
};

// Hears the start and the end of every traced call.
class ICallTracer {
 public:
  virtual void CallStarted(EHookOperation operation, CPropertyCommand& command) = 0;
  virtual void CallEnded(EHookOperation operation, CPropertyCommand& command) = 0;

 protected:
  ~ICallTracer() = default;
};

inline constexpr int32_t kTimingHookPriority = 2;

class CTimingHook final : public CExecHook {
 public:
  CTimingHook(uint32_t clockMode, ICallTracer* tracer) noexcept : m_clockMode(clockMode), m_tracer(tracer) {
    m_flags = 1;
  }

  int32_t nGetPriority() const noexcept override { return kTimingHookPriority; }
  uint32_t nMergeFlags(uint32_t flags) noexcept override;
  CExecHook* pSelf() noexcept override { return this; }
  void RemoveChain() noexcept override;
  uint32_t nOperate(EHookOperation operation, CPropertyCommand& command) override;

 private:
  uint32_t m_clockMode;
  ICallTracer* m_tracer;
};

// Links member into the chain before the first member of lower or equal
// priority; the new head. A member that finds no place is destroyed.
CExecHook* InsertExecHook(CExecHook* member, CExecHook* head);

// A context's chain: its head and its state.
struct SHookChain {
  CExecHook* head = nullptr;
  uint32_t state = 0;  // kChainHasTiming once the timing member is in
};
inline constexpr uint32_t kChainHasTiming = 0x2;

// Adds the timing member once, when the project's timing settings ask for
// it; the test is made again at the next operation while they do not.
SHookChain& EnsureTimingHook(SHookChain& chain, const STimingOptions* project, uint32_t clockMode,
                             ICallTracer* tracer);
