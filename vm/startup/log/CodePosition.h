#pragma once
// A position in the code, as the writers of records hand it to the
// recorder: the element the code belongs to (with its library's number)
// when it names one, and the position in it. The recorder describes that
// element once per output before the record; the position writes its own
// block into the record (and into the notices of the audit).
#include <cstdint>
#include <optional>

#include "vm/code/project/AuditNotices.h"
#include "vm/startup/trace/TraceSink.h"

class CExecContext;
class CProjectDescription;

class CCodePosition final : public IAuditPosition {
 public:
  explicit CCodePosition(uint32_t position) noexcept : m_position(position) {}
  CCodePosition(const STraceElement& element, uint16_t library, uint32_t position)
      : m_element(element), m_library(library), m_position(position) {}

  // The element, or null when the position names none.
  const STraceElement* pElement() const noexcept { return m_element ? &*m_element : nullptr; }
  uint16_t nLibrary() const noexcept { return m_library; }
  // Appends the code position block: a sized block of 1, 1, the element's
  // identifier pair and kind word (-1 three times without an element) and
  // the position. No memory: the record is left as it was.
  void Write(AuditRecord& record) noexcept override;

 private:
  std::optional<STraceElement> m_element;
  uint16_t m_library = 0;
  uint32_t m_position;
};

// The position of the code the context runs: its offset, and the element
// of the description (or of its components) whose identifier pair is the
// running code's object identifier, in the library of that number. It
// names none without running code, description or such an element, for
// code of identifier 0 (made at run time), and when no memory is left for
// the element's texts.
CCodePosition CodePositionOf(const CExecContext* context, CProjectDescription* description,
                             uint16_t library) noexcept;
