#include "core/magnetization_curve.h"
