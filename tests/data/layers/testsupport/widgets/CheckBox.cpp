#include "platform/Controls.h"
#include "support/gui/ControlInput.h"
