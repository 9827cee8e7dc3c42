#include "communication/component/object/ComRecords.h"

namespace com {

namespace {

template <class Record>
void ResetTo(Record& record) noexcept {
  record = Record();
}

}  // namespace

void SSmsRecord::Reset() noexcept {
  ResetTo(*this);
  prefix.nAssignWideZ(u"33");
}

void SSmsRecord::ResetKeepingPrefix() noexcept {
  CRefString keptPrefix = prefix;
  const int32_t keptType = addressType;
  ResetTo(*this);
  prefix = keptPrefix;
  addressType = keptType;
}

void SMailRecord::Reset() noexcept { ResetTo(*this); }
void SContactRecord::Reset() noexcept { ResetTo(*this); }
void SListRecord::Reset() noexcept { ResetTo(*this); }
void SAppointmentRecord::Reset() noexcept { ResetTo(*this); }
void STaskRecord::Reset() noexcept { ResetTo(*this); }

}  // namespace com
