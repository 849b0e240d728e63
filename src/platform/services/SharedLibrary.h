#pragma once
// Libraries the program loads when they are first needed rather than with
// the program: each one loaded then costs every start of the program the
// loading of it and of the libraries it needs, and its memory.

#include <string>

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

// A library loaded and its functions bound one by one; Error() says what
// failed, starting with the library's name: "libfoo.so.1 cannot be loaded
// (why)" or "libfoo.so.1 has no function foo_open" (the first it lacks). A
// function of a library the library needs is found as well.
class TSharedFunctions {
public:
    explicit TSharedFunctions(const char* Library);

    template <class Fn>
    void Bind(Fn& fn, const char* name)
    {
        if (!BindSharedFunction(FLibrary, fn, name) && FError.empty())
            FError = FName + " has no function " + name;
    }

    // Empty when the library is loaded and every function bound.
    const std::string& Error() const { return FError; }

private:
    std::string FName;
    void* FLibrary;
    std::string FError;
};

// The functions of a library as a struct Api of function pointers, loaded
// and bound once, at the first call: Api::Bind(TSharedFunctions&) binds
// each. nullptr when that failed, with Error (when given) set to what
// failed.
template <class Api>
const Api* SharedFunctions(const char* Library, std::string* Error = nullptr)
{
    struct TLoaded {
        Api Functions;
        std::string Error;
    };
    static const TLoaded loaded = [Library] {
        TLoaded l;
        TSharedFunctions lib(Library);
        l.Functions.Bind(lib);
        l.Error = lib.Error();
        return l;
    }();
    if (loaded.Error.empty()) return &loaded.Functions;
    if (Error) *Error = loaded.Error;
    return nullptr;
}

// The members and Bind of such an Api from a list of the library's
// functions, as in
//   #define FOO_FUNCTIONS(X) X(foo_open) X(foo_close)
//   struct TFooApi { FOO_FUNCTIONS(ZEL_SHARED_FUNCTION) void Bind(TSharedFunctions& Lib) { FOO_FUNCTIONS(ZEL_SHARED_BIND) } };
// (the functions declared by the library's header).
#define ZEL_SHARED_FUNCTION(f) decltype(&::f) f = nullptr;
#define ZEL_SHARED_BIND(f) Lib.Bind(f, #f);
