#include "rules/field/Modbus.h"
#include "mbus/windows/ScanWindow.h"
#include "core/State.h"
