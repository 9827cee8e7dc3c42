// The names of the built-in print and preview windows and of the user
// groupware's built-in elements.
#include <algorithm>
#include <iterator>

#include "vm/code/containers/LibraryContainer.h"
#include "vm/code/project/ProjectDescription.h"

namespace {

template <size_t N>
bool bNamed(const std::u16string& name, const char16_t* const (&names)[N]) {
  return std::any_of(std::begin(names), std::end(names), [&](const char16_t* known) { return bSameText(name.c_str(), known); });
}

constexpr const char16_t* kPrintWindowNames[] = {
    u"KV_PopupZoom", u"KV_PopupSelZoom", u"KV_PopupSelCouleur", u"KV_PopupSelColor",
    u"KV_PopupSelEpaisseur", u"KV_PopupSelThickness", u"Apercu", u"Preview", u"KV_Imprimer", u"KV_Print",
    u"KV_Imprimer_Etat", u"KV_Print_Report", u"KV_Installe_EtatsEtRequetes", u"KV_Install_ReportsAndQueries",
    u"KV_Patience", u"KV_Wait", u"KV_Filigrane", u"KV_Watermark"};

// The page names that also exist with "PAGE_ZRM_ONQ_" for "PAGE_ZRM_".
constexpr const char16_t* kFrenchPages[] = {
    u"UtilisateursEtGroupes", u"SelectionUtilisateurGroupe", u"SelectionElement", u"GestionDroits", u"Login",
    u"EchecIdentification", u"TypeBase", u"NodraSQLClassic", u"NodraSQLClientServeur", u"AccesNatif",
    u"CompteRendu", u"Historique", u"Parametrage"};
constexpr const char16_t* kEnglishPages[] = {
    u"UsersAndGroups", u"SelectUserGroup", u"SelectElement", u"ManageRights", u"Login",
    u"IdentificationFailure", u"DatabaseType", u"NodraSQLClassic", u"NodraSQLClientServer", u"NativeAccess",
    u"StatusReport", u"History", u"Setting"};

constexpr const char16_t* kFrenchNames[] = {
    u"FEN_ZRM_Login", u"FEN_ZRM_Principale", u"COL_ZRM", u"COL_ZRM_Pages",
    u"PAGE_ZRM_ConfirmationChangementMotPasse", u"PAGE_ZRM_ONQ_ConfirmationChangementMotPasse",
    u"PAGE_ZRM_ModificationMotPasse", u"PAGE_ZRM_ONQ_ModificationMotPasse", u"PAGE_ZRM_ConfirmationInscription",
    u"PAGE_ZRM_ONQ_ConfirmationInscription", u"PAGE_ZRM_Action", u"PAGE_ZRM_ONQ_Action", u"PAGE_ZRM_Information",
    u"PAGE_ZRM_ONQ_Information", u"COL_ZRM_CNX", u"REQ_ZRM_EtatDefautElement", u"REQ_ZRM_EtatElement",
    u"REQ_ZRM_FiltreConfigurationElement", u"PAGEMOD_ZRM_ModificationMotPasse", u"PAGEMOD_ZRM_Information",
    u"PAGEMOD_ZRM_Action", u"PAGEMOD_ZRM_TypeBase", u"PAGEMOD_ZRM_Parametrage", u"PAGEMOD_ZRM_Login",
    u"PAGEMOD_ZRM_Identification", u"PAGEMOD_ZRM_Historique", u"PAGEMOD_ZRM_NodraSQLClientServeur",
    u"PAGEMOD_ZRM_NodraSQLClassic", u"PAGEMOD_ZRM_EchecIdentification", u"PAGEMOD_ZRM_CompteRendu",
    u"PAGEMOD_ZRM_Administration", u"PAGEMOD_ZRM_AccesNatif"};
constexpr const char16_t* kEnglishNames[] = {
    u"WIN_ZRM_Login", u"WIN_ZRM_Main", u"SET_ZRM", u"SET_ZRM_Pages",
    u"PAGE_ZRM_ConfirmationChangementMotPasse", u"PAGE_ZRM_ONQ_ConfirmationChangementMotPasse",
    u"PAGE_ZRM_ModifyPassword", u"PAGE_ZRM_ONQ_ModifyPassword", u"PAGE_ZRM_ConfirmationInscription",
    u"PAGE_ZRM_ONQ_ConfirmationInscription", u"PAGE_ZRM_Action", u"PAGE_ZRM_ONQ_Action", u"PAGE_ZRM_Information",
    u"PAGE_ZRM_ONQ_Information", u"SET_ZRM_CNT", u"QRY_ZRM_DefaultElementStatus", u"QRY_ZRM_EtatStatus",
    u"QRY_ZRM_FilterElementConfiguration", u"PAGETPL_ZRM_Action", u"PAGETPL_ZRM_ModifyPassword",
    u"PAGETPL_ZRM_Information", u"PAGETPL_ZRM_SelectElement", u"PAGETPL_ZRM_NativeAccess",
    u"PAGETPL_ZRM_UsersAndGroups", u"PAGETPL_ZRM_StatusReport", u"PAGETPL_ZRM_Setting",
    u"PAGETPL_ZRM_SelectUserGroup", u"PAGETPL_ZRM_ManageRights", u"PAGETPL_ZRM_Login", u"PAGETPL_ZRM_History",
    u"PAGETPL_ZRM_NodraSQLClassic", u"PAGETPL_ZRM_NodraSQLClientServer", u"PAGETPL_ZRM_DatabaseType",
    u"PAGETPL_ZRM_Identification", u"PAGETPL_ZRM_Management", u"PAGETPL_ZRM_IdentificationFailure"};

// Whether the name is "PAGE_ZRM_" or "PAGE_ZRM_ONQ_" and one of the pages.
template <size_t N>
bool bNamedPage(const std::u16string& name, const char16_t* const (&pages)[N]) {
  for (const char16_t* prefix : {u"PAGE_ZRM_ONQ_", u"PAGE_ZRM_"}) {
    const std::u16string lead(prefix);
    if (name.size() < lead.size() || !bSameText(name.substr(0, lead.size()).c_str(), prefix)) continue;
    if (bNamed(name.substr(lead.size()), pages)) return true;
  }
  return false;
}

}  // namespace

bool bIsPrintWindowName(const std::u16string& name) noexcept { return bNamed(name, kPrintWindowNames); }

bool bIsGroupwareFileName(const std::u16string& fileName) noexcept {
  if (fileName.empty()) return false;
  const std::u16string name = fileName.substr(0, fileName.find(u'.'));
  return bNamed(name, kFrenchNames) || bNamed(name, kEnglishNames) || bNamedPage(name, kFrenchPages) ||
         bNamedPage(name, kEnglishPages);
}
