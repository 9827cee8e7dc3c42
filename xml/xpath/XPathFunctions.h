#pragma once
// The component's own XPath functions, known in every XPath context it
// makes beside the XPath 1.0 library: "equal", "start" and "compare" compare
// two texts (by default without regard to case and accents; a third number
// argument gives the comparison flags, 0 comparing the UTF-8 bytes), "max"
// and "min" the numbers of a node set's nodes.
struct _xmlXPathContext;

// Registers the five functions, without namespace, in that order.
void RegisterXmlXPathFunctions(_xmlXPathContext* context) noexcept;
