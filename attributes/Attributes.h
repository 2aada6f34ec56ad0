#ifndef ZORVA_ATTRIBUTES_ATTRIBUTES_H
#define ZORVA_ATTRIBUTES_ATTRIBUTES_H

// Every attribute class and the attribute manager.

#include "attributes/AttributeCommon.h"
#include "attributes/AttributeNumeric.h"
#include "attributes/AttributeString.h"
#include "attributes/AttributeTag.h"
#include "attributes/AttributeOther.h"
#include "attributes/AttributePixelData.h"
#include "attributes/AttributePixelDataWide.h"
#include "attributes/AttributeSequence.h"
#include "attributes/AttributeManager.h"
#include "attributes/AttributeUtils.h"
#include "attributes/TransferSyntaxPredicates.h"

#endif
