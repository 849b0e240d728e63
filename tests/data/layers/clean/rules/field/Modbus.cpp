#include "rules/frame/Frame.h"
