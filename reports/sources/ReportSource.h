#pragma once
// CReportSource: what a report reads its records through. The layout opens
// it once, walks it with first and next, and has it fill each linked
// control from the current record. The factory makes the kind the report
// definition names; a kind without data (and any unknown kind) gives one
// pass over the body without a record read.
#include <atomic>
#include <cstdint>
#include <string>

struct IDatabaseContextFace;
class CTypedValue;
class CXError;

namespace reports {

class CReportControl;
class CReportDefinition;

class CReportSource {
 public:
  CReportSource(CReportDefinition* definition, IDatabaseContextFace* context) noexcept
      : m_definition(definition), m_context(context) {}
  CReportSource(const CReportSource&) = delete;
  CReportSource& operator=(const CReportSource&) = delete;

  void AddRef() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;

  // Prepares the source for a run; false (with the error) when it cannot.
  virtual bool bOpen(CXError* error) noexcept = 0;
  virtual bool bFirst() noexcept = 0;
  virtual bool bNext() noexcept = 0;
  virtual bool bPrevious() noexcept = 0;
  virtual void Close() noexcept {}
  // The number of records when known, else 0.
  virtual int32_t nGetRecordCount() noexcept { return 0; }
  // Reads the value of the control's linked item into the control; false
  // when the control is not bound to data or nothing could be read.
  bool bFillControl(CReportControl& control) noexcept;
  // Reads a value by name (FILE.ITEM, or ITEM of the source's own file).
  virtual bool bReadValue(const std::u16string& name, CTypedValue* value) noexcept;
  const std::u16string& pszGetSourceName() const noexcept { return m_sourceName; }

 protected:
  virtual ~CReportSource() = default;

  CReportDefinition* m_definition;
  IDatabaseContextFace* m_context;
  std::u16string m_sourceName;

 private:
  std::atomic<int32_t> m_references{1};
};

// A new source of the kind (one reference), null when memory is short.
CReportSource* pCreateReportSource(int32_t kind, CReportDefinition* definition, IDatabaseContextFace* context) noexcept;

}  // namespace reports
