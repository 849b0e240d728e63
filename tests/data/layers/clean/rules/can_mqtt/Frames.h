#pragma once
#include "rules/frame/Frame.h"
#include "rulefiles/RuleFile.h"
