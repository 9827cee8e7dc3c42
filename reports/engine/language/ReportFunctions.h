#pragma once
// The handlers of the report component's language functions. Each receives
// the machine's call record, the report manager (the component's library
// object, whose error object takes the call's errors) and one pointer per
// declared parameter, and hands its result to the call's execution context.
#include <cstdint>

class CComponentBase;
struct CElementCallRecord;

namespace reports {

using ReportFunctionHandler = void (*)(CElementCallRecord* call, CComponentBase* library, void** arguments);

// The handler of syntax `syntax` of function `index`; null for a function
// this build does not offer.
ReportFunctionHandler pReportHandler(uint32_t index, uint32_t syntax) noexcept;

}  // namespace reports
