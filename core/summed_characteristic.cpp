#include "core/summed_characteristic.h"
