#pragma once
#include "rulefiles/RuleFile.h"
