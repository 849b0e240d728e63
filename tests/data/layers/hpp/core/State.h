#pragma once
#include "platform/services/Net.h"
