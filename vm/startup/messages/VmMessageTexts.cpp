#include "vm/startup/messages/VmMessageTexts.h"

namespace {

// Sorted by number: the table is searched by halving.
const SVmMessageText kTexts[] = {
    {6379, 0, u"L'audit de l'application est lancé."},
    {6402, 0, u"Fichier de l'audit"},
    {6403, 0, u"Choisissez le fichier dans lequel l'audit sera écrit."},
    {6404, 0, u"Voulez-vous lancer l'audit de l'application ?"},
    {25567, 0, u"Informations complémentaires"},
    {25568, 0, u"Information : %1"},
    {25569, 0, u"(%1)"},
    {25586, 0, u"objet"},
    {25608, 0, u"élément du langage"},
    {28117, 0, u"La bibliothèque des champs refuse cette version de la machine virtuelle."},
    {28250, 0, u"Le dialogue avec le débogueur ne peut pas être établi."},
    {28251, 0, u"Le message destiné au débogueur est trop grand."},
    {28391, 0, u"Fichier : %1"},
    {28394, 0, u"Message du système :"},
    {28395, 0, u"Erreur dans %1"},
    {28396, 0, u"Erreur à la ligne %1!d! de %2"},
    {28467, 0, u"booléen"},
    {28481, 0, u"chaîne ANSI"},
    {28485, 0, u"type inconnu"},
    {28503, 0, u"instance de classe"},
    {28567, 0, u"La bibliothèque des champs est trop ancienne pour cette machine virtuelle."},
    {28882, 0, u"Titre"},
    {28883, 0, u"Rapport d'erreur"},
    {28991, 0, u"chaîne Unicode"},
    {31025, 0, u"La partie exécution de l'élément <%1> est introuvable."},
    {31065, 0, u"Impossible de charger la bibliothèque <%1>."},
    {33005, 0, u"Le composant numéro %1!d! est inconnu."},
    {33006, 0, u"Le composant <%2> ne peut pas prendre la place %3!d! déjà occupée par <%1>."},
    {33007, 0, u"La liste des bibliothèques est invalide."},
    {33008, 0, u"La version de la liste des bibliothèques n'est pas reconnue."},
    {33009, 0, u"La bibliothèque <%1> refuse les opérations de valeurs de la machine virtuelle."},
    {33013, 0, u"Le composant <%1> n'est pas disponible sur la plateforme %2."},
    {33017, 0, u"Les éléments du composant numéro %1!d! ne sont pas valides."},
    {33103, 0, u"Le composant <%1> est introuvable."},
    {35005, 0, u"La fonction <%1> n'est pas disponible ici."},
};

}  // namespace

std::span<const SVmMessageText> VmMessageTexts() noexcept { return kTexts; }
