#pragma once
#include "core/State.h"
#include "platform/services/Paths.h"
