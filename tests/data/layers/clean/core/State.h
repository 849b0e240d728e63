#pragma once
#include "platform/services/Paths.h"
#include <pugixml.hpp>
