#pragma once
// Every DICOS value type in one include.

#include "core/DcsDate.h"
#include "core/DcsDateTime.h"
#include "core/DcsGUID.h"
#include "core/DcsNumeric.h"
#include "core/DcsPersonName.h"
#include "core/DcsString.h"
#include "core/DcsTextValues.h"
#include "core/DcsUniqueIdentifier.h"
