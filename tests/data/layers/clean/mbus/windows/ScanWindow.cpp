#include "mbus/Scan.h"
#include "core/windows/Frame.h"
