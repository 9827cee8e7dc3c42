#pragma once
// Class 563: the JSON factory handed to other components ("ContenuJSON").
#include "xml/json/JsonInterfaces.h"

// A new factory, or null when memory runs out; freed by its operation 1.
IJsonFactory* pNewJsonFactory() noexcept;
