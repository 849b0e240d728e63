#pragma once
#include "core/windows/Frame.h"
#include "rulefiles/RuleFile.h"
