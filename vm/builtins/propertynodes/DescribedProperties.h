#pragma once
// The property of an access node that compiled code names through a member
// descriptor: by the number the code gives for the node's storage kind,
// else by the property's name in the node's family (code compiled without
// the property numbers names its properties only).
#include <cstdint>

class CAccessNode;
class CLanguageDictionary;
class CXError;
class IVariable;
struct SMemberDescriptor;

// A new node of the property (one reference), or null with the error set
// (1180 naming a property the family does not have).
IVariable* pDescribedPropertyIn(CLanguageDictionary* pDictionary, CAccessNode& node,
                                const SMemberDescriptor& descriptor, CXError* pError) noexcept;
