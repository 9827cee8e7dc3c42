/*
 * Throws a full-text error code with up to three inserts, a null insert becoming empty text.
 */
#include "database/localfile/fulltext/FullTextErrors.h"

#include "database/foundation/EngineError.h"

void RaiseFullTextError(uint32_t code, const char16_t* first, const char16_t* second, const char16_t* third) {
  throw _CXErrorModule7(u"##InternalError##", code, first ? first : u"", second ? second : u"", third ? third : u"");
}
