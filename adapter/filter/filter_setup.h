// The filter mapper's record of Ambrel's filter class. Registration points
// its class identifier and name at the entry being registered.
#pragma once
#include "dshowbase/base_filter.h"

namespace ambrel {

extern dshowbase::FilterSetup adapterFilterSetup;

}  // namespace ambrel
