#pragma once
#include "rules/frame/Frame.h"
