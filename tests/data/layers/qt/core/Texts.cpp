#include "platform/services/Text.h"
#include <QString>
