/*
 * Keeps the one installed maker; Need_Window forwards to it or yields nullptr.
 */
#include "core/UWindowIds.h"

namespace {

TWindowMaker g_maker = nullptr;

} // namespace

TForm* Need_Window(TWindowId id) { return g_maker ? g_maker(id) : nullptr; }

void Set_Window_Maker(TWindowMaker maker) { g_maker = maker; }
