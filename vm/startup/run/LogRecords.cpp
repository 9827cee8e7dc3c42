#include "vm/startup/run/LogRecords.h"

#include "vm/startup/log/Recorder.h"

namespace {

constexpr uint8_t kRecordStart = 1;
constexpr uint8_t kStartRecordKind = 4;
constexpr uint16_t kStartRecordVersion = 4;
constexpr uint16_t kStartRecordPart = 1;
constexpr uint8_t kThreadRecordKind = 2;
constexpr size_t kKeyTextLength = 32;

}  // namespace

std::vector<uint8_t> StartRecord(const CRecorder& recorder, const SRecordedRun& run) {
  std::vector<uint8_t> record{kRecordStart, kStartRecordKind};
  AppendRecordU16(record, kStartRecordVersion);
  AppendRecordU16(record, kStartRecordPart);
  AppendRecordText(record, run.programPath);
  AppendRecordText(record, run.commandLine);
  AppendRecordText(record, run.programName);
  AppendRecordU16(record, run.projectCode);
  for (size_t i = 0; i < kKeyTextLength; ++i)
    record.push_back(i < run.keyText.size() ? uint8_t(run.keyText[i]) : uint8_t{0});
  recorder.AppendClock(record);
  AppendRecordU64(record, run.timerFrequency);
  record.insert(record.end(), std::begin(run.localDateTime), std::end(run.localDateTime));
  return record;
}

std::vector<uint8_t> ThreadRecord(const CRecorder& recorder, const SRecordedThread& thread) {
  std::vector<uint8_t> record{kRecordThread, kThreadRecordKind};
  AppendRecordU16(record, thread.parent);
  AppendRecordU16(record, thread.number);
  AppendRecordText(record, thread.name);
  for (const std::u16string& text : thread.procedureTexts) AppendRecordText(record, text);
  recorder.AppendClock(record);
  return record;
}
