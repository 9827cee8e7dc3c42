/*
 * Asks the text service on each call, so a changed character set shows at once.
 */
#include "database/foundation/CollationCode.h"

#include "common/text/TextService.h"

namespace {

constexpr int32_t kCharsetNotSet = 127;

}  // namespace

uint32_t nCurrentCollationCode() noexcept {
  const int32_t charset = pTextService()->nCharset();
  return charset == kCharsetNotSet ? 0 : uint32_t(charset);
}
