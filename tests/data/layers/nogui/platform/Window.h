#pragma once
#include "platform/services/Paths.h"
