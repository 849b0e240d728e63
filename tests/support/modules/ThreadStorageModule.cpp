// A library with thread storage of its own, loaded at run time by the
// shared library tests: each thread that first reaches the storage gets a
// block of it allocated then (dynamic thread storage), as with the system
// libraries the program loads when it first needs them.

namespace {

thread_local long calls[2];

} // namespace

extern "C" __attribute__((visibility("default"))) long zel_count_call_in_thread()
{
    return ++calls[0];
}
