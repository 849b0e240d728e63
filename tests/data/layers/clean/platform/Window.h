#pragma once
#include "platform/services/Paths.h"
#include <QWidget>
#include <sys/stat.h>
#include <string>
