#include "compiler/calls/AvailabilityMessages.h"

namespace {

// By the column of the check: not available on the platform; in this mode
// of it; on its other target; in this edition; in this context of the
// code; on none of its platforms; in the context of context bit 2.
const CompileMessageDefinition kAvailabilityDefinitions[] = {
    {816, 0, {u"La fonction %1 n'est pas disponible sous %2", u"The function %1 is not available on %2"}},
    {819, 0,
     {u"La fonction %1 n'est pas disponible dans ce mode de %2", u"The function %1 is not available in this mode of %2"}},
    {833, 0,
     {u"La fonction %1 n'est pas disponible sur cette cible de %2",
      u"The function %1 is not available on this target of %2"}},
    {839, 0,
     {u"La fonction %1 n'est pas disponible dans cette édition de %2",
      u"The function %1 is not available in this edition of %2"}},
    {857, 0,
     {u"La fonction %1 n'est pas disponible sous %2 dans ce contexte",
      u"The function %1 is not available on %2 in this context"}},
    {892, 0, {u"%1 n'est disponible sur aucune plateforme de %2", u"%1 is available on no platform of %2"}},
    {895, 0,
     {u"La fonction %1 n'est pas disponible dans ce contexte de %2",
      u"The function %1 is not available in this context of %2"}},
    {823, 0, {u"La variable %1 n'est pas disponible sous %2", u"The variable %1 is not available on %2"}},
    {828, 0,
     {u"La variable %1 n'est pas disponible dans ce mode de %2", u"The variable %1 is not available in this mode of %2"}},
    {835, 0,
     {u"La variable %1 n'est pas disponible sur cette cible de %2",
      u"The variable %1 is not available on this target of %2"}},
    {841, 0,
     {u"La variable %1 n'est pas disponible dans cette édition de %2",
      u"The variable %1 is not available in this edition of %2"}},
    {859, 0,
     {u"La variable %1 n'est pas disponible sous %2 dans ce contexte",
      u"The variable %1 is not available on %2 in this context"}},
    {896, 0,
     {u"%1 n'est pas disponible dans ce contexte de %2", u"%1 is not available in this context of %2"}},
    {830, 0, {u"%1 n'est pas disponible sous %2", u"%1 is not available on %2"}},
    {831, 0, {u"%1 n'est pas disponible dans ce mode de %2", u"%1 is not available in this mode of %2"}},
    {836, 0, {u"%1 n'est pas disponible sur cette cible de %2", u"%1 is not available on this target of %2"}},
    {842, 0, {u"%1 n'est pas disponible dans cette édition de %2", u"%1 is not available in this edition of %2"}},
    {860, 0,
     {u"%1 n'est pas disponible sous %2 dans ce contexte", u"%1 is not available on %2 in this context"}},
    {kTextComponentNote, 0x100000,
     {u"Cet élément appartient à un composant externe.", u"This element belongs to an external component."}},
};

}  // namespace

const CompileMessageDefinition* pFindAvailabilityMessage(int32_t number) noexcept {
  for (const CompileMessageDefinition& definition : kAvailabilityDefinitions)
    if (definition.number == number) return &definition;
  return nullptr;
}
