#pragma once
#include "core/State.h"
#include "widgets/Grid.h"
#include "platform/Window.h"
