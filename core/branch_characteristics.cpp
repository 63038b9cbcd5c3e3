#include "core/branch_characteristics.h"
