#include "core/branch_flux_lookup.h"
