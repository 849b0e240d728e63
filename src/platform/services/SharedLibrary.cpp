#include "platform/services/SharedLibrary.h"

#include <dlfcn.h>

void* LoadSharedLibrary(const char* name)
{
    // dlopen counts the loads of a library and keeps it loaded; a library
    // that could not be loaded is tried again at the next call.
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

void* SharedLibrarySymbol(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

TSharedFunctions::TSharedFunctions(const char* Library) : FName(Library), FLibrary(LoadSharedLibrary(Library))
{
    if (!FLibrary) {
        const char* why = dlerror();
        FError = FName + " cannot be loaded" + (why ? std::string(" (") + why + ")" : std::string());
    }
}
