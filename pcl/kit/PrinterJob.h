#pragma once
// The printing kit's job on a print context: it opens the printer stream
// when made, separates pages, and ends the stream when destroyed. Every
// byte goes out through the context's system services.
#include <cstdint>
#include <string_view>

class CPrintContext;

class CPrinterJob {
 public:
  explicit CPrinterJob(CPrintContext* context) noexcept;
  // Ends the printer job.
  ~CPrinterJob();
  CPrinterJob(const CPrinterJob&) = delete;
  CPrinterJob& operator=(const CPrinterJob&) = delete;

  int32_t nConstructorResult() const noexcept { return m_constructorResult; }
  int32_t nNewPage() noexcept;

 private:
  int32_t nSend(std::string_view bytes) noexcept;

  CPrintContext* m_context;
  int32_t m_constructorResult = 0;
};
