#pragma once
// The XML component's manager as the virtual machine reaches it (gate
// "GestionnaireXML", class id 10 of component 4; IXmlManager, whose slot 15
// parses a UTF-8 buffer into a document). The component manager hands it
// over once; it is kept for the life of the process.
#include <cstdint>

#include "xml/document/XmlNativeInterfaces.h"

// Keeps the manager (one reference taken); null releases the kept one. The
// address is the manager the component handed out.
void SetXmlManagerGate(void* pManager) noexcept;
// Keeps the manager as SetXmlManagerGate does, taking over the reference
// the caller holds (the component's class 10 hands one out with it).
void AdoptXmlManagerGate(void* pManager) noexcept;
// Whether a manager is kept.
bool bHasXmlManager() noexcept;
// Slot 15 of the kept manager; null and an error when none is kept.
IXmlDocument* pParseXmlBuffer(const void* pBytes, uint32_t nLength, CXError* pError) noexcept;
