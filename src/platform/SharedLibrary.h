#pragma once
// Libraries the program loads when they are first needed rather than with
// the program: each one loaded then costs every start of the program the
// loading of it and of the libraries it needs, and its memory.

// The library of that name (its file name with its interface version, such
// as "libcurl.so.4"), loaded once on the first call and kept; nullptr when
// it cannot be loaded.
void* LoadSharedLibrary(const char* name);

// The address of a function of a loaded library, nullptr when it has none.
void* SharedLibrarySymbol(void* library, const char* name);

// Points fn at the library's function name; false when it has none.
template <class Fn>
bool BindSharedFunction(void* library, Fn& fn, const char* name)
{
    fn = reinterpret_cast<Fn>(SharedLibrarySymbol(library, name));
    return fn != nullptr;
}
