#pragma once
#include "core/State.h"
#include <pugixml.hpp>
#include <toml.hpp>
