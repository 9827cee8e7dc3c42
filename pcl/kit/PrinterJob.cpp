#include "pcl/kit/PrinterJob.h"

#include "pcl/kit/PrintContext.h"
#include "pcl/kit/SystemServices.h"

namespace {

// Printer reset, then 300 dots per inch raster graphics.
constexpr std::string_view kJobStart = "\x1b" "E" "\x1b*t300R";
constexpr std::string_view kPageEnd = "\x0c";
// A reset also prints a page that is still held.
constexpr std::string_view kJobEnd = "\x1b" "E";

}  // namespace

CPrinterJob::CPrinterJob(CPrintContext* context) noexcept : m_context(context) {
  m_constructorResult = nSend(kJobStart);
}

CPrinterJob::~CPrinterJob() { nSend(kJobEnd); }

int32_t CPrinterJob::nNewPage() noexcept { return nSend(kPageEnd); }

int32_t CPrinterJob::nSend(std::string_view bytes) noexcept {
  uint32_t count = uint32_t(bytes.size());
  return m_context->pServices()->nToDevice(reinterpret_cast<const uint8_t*>(bytes.data()), &count);
}
