// The XML attribute list with its getter of database-layer values, defined in this library.
#pragma once

#include "dbi/Timestamp.h"
#include "foundation/xml/AttributeList.h"
