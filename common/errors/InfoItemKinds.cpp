/*
 * Answers three questions about an info item id: what kind of value it holds, whether it goes into
 * a stored record, and which text surrounds it when shown. The kind steers how CXError stores,
 * copies and frees a value, so a new id needs a matching answer in each of the three functions.
 */
#include "common/errors/InfoItemKinds.h"

#include "common/errors/CXError.h"

namespace {

// The row number is the id, so rows must stay in id order: row 12 belongs to EIT_RECNUM. Ids that
// are not shown keep a row of nulls to hold their place.
constexpr InfoKey kKeys[EIT_LAST + 1] = {
    {nullptr, nullptr},
    {u"EIT_SRCFILE : <", u">"},
    {u"EIT_DSTFILE : <", u">"},
    {u"EIT_USERNAME : <", u">"},
    {u"EIT_HELPFILE : <", u">"},
    {u"EIT_PATHKVD : <", u">"},
    {u"EIT_LOGICALTABLENAME : <", u">"},
    {u"EIT_ITEMNAME : <", u">"},
    {u"EIT_PATHFIC : <", u">"},
    {u"EIT_PATHNDX : <", u">"},
    {u"EIT_PATHMMO : <", u">"},
    {u"EIT_LINKNAME : <", u">"},
    {u"EIT_RECNUM : <", u">"},
    {u"EIT_ODBCCODE : <", u">"},
    {u"EIT_ODBCDESCRIPTION : <", u">"},
    {u"EIT_BASECODE : <", u">"},
    {u"EIT_NATIVECODE : <", u">"},
    {u"EIT_ADOCODE : <", u">"},
    {u"EIT_BASEMESSAGE : <", u">"},
    {u"EIT_NATIVEMESSAGE : <", u">"},
    {u"EIT_ADOMESSAGE : <", u">"},
    {u"EIT_DATAACCESS : <", u">"},
    {u"EIT_INFOCLIENT : <", u">"},
    {u"EIT_INFOSERVEUR : <", u">"},
    {u"EIT_PILEKS :\r\n", u""},
    {u"EIT_DATEHEURE : ", u""},
    {u"EIT_LOCKINFO : ", u""},
    {u"EIT_CORRIGE_ETAT : ", u""},
    {u"EIT_INFOCS : <", u">"},
    {nullptr, nullptr},
    {u"EIT_XINFO : <", u">"},
    {u"EIT_COMPOSANT :\r\n", u""},
    {u"EIT_SERVEURCS : <", u">"},
    {u"EIT_PILEC :\r\n", u""},
    {nullptr, nullptr},
    {nullptr, nullptr},
    {u"EIT_HLOCKTIME : <", u">"},
    {u"EIT_HCNXID : <", u">"},
    {u"EIT_EXCEPTIONDOTNET", u""},
    {u"EIT_POSITION_ERREUR : <", u">"},
};

}  // namespace

InfoKind InfoKindOf(int32_t id) noexcept {
  switch (id) {
    case EIT_RECNUM:
    case EIT_HLOCKTIME: return InfoKind::kInt64;
    case EIT_BASECODE:
    case EIT_NATIVECODE:
    case EIT_ADOCODE:
    case EIT_XINFO:
    case EIT_HCNXID: return InfoKind::kInt32;
    case EIT_DATAACCESS: return InfoKind::kCountedObject;
    case EIT_POINTER: return InfoKind::kPointer;
    case EIT_EXCEPTIONDOTNET: return InfoKind::kExceptionObject;
    case EIT_IGNORED34:
    case EIT_IGNORED35: return InfoKind::kIgnored;
    // Any other id in range is a text, EIT_ODBCCODE included; ids out of range are ignored, so
    // SetInfoItem drops them.
    default: return id >= 1 && id <= EIT_LAST ? InfoKind::kText : InfoKind::kIgnored;
  }
}

bool bInfoItemPersisted(int32_t id) noexcept {
  // Items above EIT_PILEC, such as EIT_HLOCKTIME, live only in memory.
  return id >= 1 && id <= EIT_PILEC && id != EIT_DATAACCESS && id != EIT_POINTER;
}

InfoKey InfoKeyOf(int32_t id) noexcept {
  if (id < 1 || id > EIT_LAST) return {nullptr, nullptr};
  return kKeys[id];
}
