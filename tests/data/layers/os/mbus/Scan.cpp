#include "platform/services/Net.h"
#include <cstdint>
#include <unistd.h>
