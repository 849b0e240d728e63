#include "rules/frame/Frame.h"
#include "rules/can_mqtt/Frames.h"
