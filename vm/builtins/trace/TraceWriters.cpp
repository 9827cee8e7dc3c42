#include "vm/builtins/trace/TraceWriters.h"

#include <atomic>
#include <mutex>

namespace {

enum : uint16_t {
  kWriter1Option = 187,
  kWriter1Flags = 188,
  kWriter2Option = 225,
  kWriter2Flags = 226,
};

struct STraceWriter {
  bool bActive = false;
  uint32_t nOption = 0;
  uint32_t nFlags = 0;
};

struct SWriters {
  std::mutex lock;
  STraceWriter writers[2];
  std::atomic<bool> bTraceSwitch{false};
};

SWriters& Writers() noexcept {
  static SWriters writers;
  return writers;
}

void RecomputeSwitch(SWriters& all) noexcept {
  const uint32_t combined = all.writers[0].nFlags | all.writers[1].nFlags;
  all.bTraceSwitch.store((combined & kTraceSwitchFlag) != 0);
}

// Answers the option before; with an option, a kept one is stored (the
// writer is started when it was not) and any other stops the writer.
template <int nWriter>
void WriterOption(SBuiltinCall* call, CComponentBase*, void** arguments) {
  SWriters& all = Writers();
  std::lock_guard guard(all.lock);
  STraceWriter& writer = all.writers[nWriter];
  SetIntResult(*call, writer.bActive ? int32_t(writer.nOption) : 0);
  if (call->nSyntax < 1) return;
  const uint32_t option = uint32_t(nIntArgument(arguments, 0));
  if (option & kTraceWriterKeptOptions) {
    writer.bActive = true;
    writer.nOption = option;
    return;
  }
  writer = STraceWriter{};
  RecomputeSwitch(all);
}

// Answers the flags before; with flags, stores their settable bits and
// derives the trace switch from both writers.
template <int nWriter>
void WriterFlags(SBuiltinCall* call, CComponentBase*, void** arguments) {
  SWriters& all = Writers();
  std::lock_guard guard(all.lock);
  STraceWriter& writer = all.writers[nWriter];
  SetIntResult(*call, int32_t(writer.nFlags));
  if (call->nSyntax < 1) return;
  writer.nFlags = uint32_t(nIntArgument(arguments, 0)) & kTraceWriterSettableFlags;
  RecomputeSwitch(all);
}

const SBuiltinNameRow kNames[] = {
    {kWriter1Option, u"TraceOption", u"TraceOption"},
    {kWriter1Flags, u"TraceDrapeaux", u"TraceFlags"},
    {kWriter2Option, u"TraceOption2", u"TraceOption2"},
    {kWriter2Flags, u"TraceDrapeaux2", u"TraceFlags2"},
};

const SBuiltinSyntaxRow kSyntaxes[] = {
    {kWriter1Option, "i:", &WriterOption<0>}, {kWriter1Option, "i:i", &WriterOption<0>},
    {kWriter1Flags, "i:", &WriterFlags<0>},   {kWriter1Flags, "i:i", &WriterFlags<0>},
    {kWriter2Option, "i:", &WriterOption<1>}, {kWriter2Option, "i:i", &WriterOption<1>},
    {kWriter2Flags, "i:", &WriterFlags<1>},   {kWriter2Flags, "i:i", &WriterFlags<1>},
};

}  // namespace

bool bTraceSwitchOn() noexcept { return Writers().bTraceSwitch.load(); }

void ResetTraceWriters() noexcept {
  SWriters& all = Writers();
  std::lock_guard guard(all.lock);
  all.writers[0] = all.writers[1] = STraceWriter{};
  RecomputeSwitch(all);
}

SBuiltinFamily TraceWriterFamily() noexcept { return {kNames, kSyntaxes}; }
