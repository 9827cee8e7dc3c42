#pragma once
// The XML component's manager ("GestionnaireXML", class 10 of component 4)
// as this library reaches it: kept once handed over, released at library end.
class IXmlManager;

namespace sql {

// Keeps the manager (one reference taken); null releases the kept one.
void SetXmlManager(IXmlManager* manager) noexcept;
// The kept manager with one reference for the caller, null when none is kept.
IXmlManager* pTakeXmlManager() noexcept;

}  // namespace sql
