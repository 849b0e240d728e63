#include "core/windows/UProgram.h"

#include "platform/Shell.h"
#include "platform/services/TickClock.h"

#include <memory>

bool UProgram::Start_Program(const std::string& NomeSW, const std::string& Parameter, bool tipo, int limitMs)
{
    std::unique_ptr<TProcess> p;
    try {
        p = TProcess::Start(NomeSW, Parameter, tipo);
    } catch (...) {
        return false;
    }
    if (!p) return false;
    // The wait is measured and slept on the tick clock, like the program's
    // other waits.
    ITickClock& clock = TickClock();
    const std::uint64_t start = clock.TickCount();
    for (;;) {
        if (!p->Running()) {
            clock.Sleep(10);
            break;
        }
        if (clock.TickCount() - start >= static_cast<std::uint64_t>(limitMs < 0 ? 0 : limitMs)) break;
        clock.Sleep(10);
    }
    return true;
}
