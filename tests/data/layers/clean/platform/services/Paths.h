#pragma once
#include <QString>
#include <unistd.h>
#include <pugixml.hpp>
