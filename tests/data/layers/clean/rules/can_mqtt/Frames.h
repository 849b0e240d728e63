#pragma once
#include "core/windows/Frame.h"
#include "rules/frame/Frame.h"
#include "rulefiles/RuleFile.h"
