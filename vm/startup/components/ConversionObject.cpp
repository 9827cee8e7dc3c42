#include "vm/startup/components/ConversionObject.h"

#include "vm/types/values/ValueExports.h"

namespace {

class CConversionObject final : public IConversionObject {
 public:
  int32_t nConvert(const void* source, uint32_t sourceType, void* destination, uint32_t destinationType,
                   uint32_t flags, const uint32_t* codePage) noexcept override {
    return nConversionDepassementExt(source, sourceType, destination, destinationType, flags, codePage);
  }
  void EndConversion(void* destination, uint32_t destinationType) noexcept override {
    FinConversion(destination, destinationType);
  }
};

}  // namespace

IConversionObject& VmConversionObject() noexcept {
  static CConversionObject conversion;
  return conversion;
}
