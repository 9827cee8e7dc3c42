#include "vm/types/componenttypes/MappingServices.h"

#include <atomic>

namespace {

std::atomic<IOutsideDescriptionMapper*> gOutsideMapper{nullptr};
std::atomic<INestedObjectMapper*> gNestedMapper{nullptr};

}  // namespace

void SetOutsideDescriptionMapper(IOutsideDescriptionMapper* mapper) noexcept { gOutsideMapper.store(mapper); }
IOutsideDescriptionMapper* pOutsideDescriptionMapper() noexcept { return gOutsideMapper.load(); }
void SetNestedObjectMapper(INestedObjectMapper* mapper) noexcept { gNestedMapper.store(mapper); }
INestedObjectMapper* pNestedObjectMapper() noexcept { return gNestedMapper.load(); }
