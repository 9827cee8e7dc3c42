#include "controls/objectmodel/language/ReadOnlyProperties.h"

#include <algorithm>
#include <iterator>

#include "controls/objectmodel/language/ILanguageObject.h"

namespace {

constexpr uint32_t kAlwaysReadOnly[] = {0, 26, 29, 58, 82, 174};
// Properties whose writability depends on the object.
enum ConditionalProperty : uint32_t {
  kWritableWhenAsked = 39,      // writable when the object's operation 104 answers
  kWritableInContainer = 46,    // writable when the owner (operation 63) is of type 23
  kWritableOnSomeTypes = 60,    // writable on the types below
  kWritableInWindow = 66,       // writable when the parent window (operation 64) takes it
};
constexpr uint32_t kContainerType = 23;
constexpr uint32_t kTypesWriting60[] = {9, 30, 37, 80, 86};
constexpr uint32_t kTypeAlwaysWriting66 = 54;

bool bIn(const uint32_t* first, const uint32_t* last, uint32_t value) { return std::find(first, last, value) != last; }

}  // namespace

bool bIsPropertyReadOnly(ILanguageObject* object, uint32_t id) noexcept {
  if (bIn(std::begin(kAlwaysReadOnly), std::end(kAlwaysReadOnly), id)) return true;
  switch (id) {
    case kWritableWhenAsked:
      return object->Reserved104(0, 0) == nullptr;
    case kWritableInContainer: {
      auto* owner = static_cast<ILanguageObject*>(object->Reserved63(0, 0));
      return !owner || owner->nGetControlType() != kContainerType;
    }
    case kWritableOnSomeTypes:
      return !bIn(std::begin(kTypesWriting60), std::end(kTypesWriting60), object->nGetControlType());
    case kWritableInWindow:
      return object->nGetControlType() != kTypeAlwaysWriting66 && object->Reserved64(0, 0) == nullptr;
    default:
      return false;
  }
}
