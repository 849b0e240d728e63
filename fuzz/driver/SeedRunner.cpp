// Runs a fuzz target without libFuzzer: every file of a seed folder goes
// to the target's LLVMFuzzerTestOneInput as it is, and then a fixed number
// of mutations of it (bits flipped, bytes changed, inserted, removed or
// repeated, the input cut short, parts of two seeds joined), chosen by a
// generator with a fixed start, so that every run hands the target the same
// inputs. Each input is an exact-size heap copy, so the sanitizers see any
// read past its end. A target that crashes or aborts ends the run with
// that failure; a folder that cannot be read or holds no seed fails too.
// The files a target writes into the temporary folder go into a folder of
// the run's own, removed at its end.
//
// Usage: <program> <seed folder> [mutations per seed]

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Defined by the targets that set something up once, as libFuzzer calls it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

// The sanitizers' options scripts/test sets, so that a plain ctest run
// checks the seeds as strictly; the environment's options override them.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return ZEL_ASAN_OPTIONS; }
extern "C" const char* __ubsan_default_options();
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {

using Bytes = std::vector<std::uint8_t>;

// A small generator with a fixed start (SplitMix64).
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1 (n > 0).
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

private:
    std::uint64_t state_;
};

// The bytes that make readers take their other roads.
constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x0A, 0x0D, 0x1F, 0x20, 0x22, 0x26, 0x2F, 0x3C,
                                         0x3E, 0x40, 0x68, 0x7F, 0x80, 0xC3, 0xE5, 0xEF, 0xFE, 0xFF};

// One change of the input; `other` is another seed for joining.
void Mutate_Once(Bytes& b, const Bytes& other, TRandom& r)
{
    switch (r.Below(9)) {
    case 0:  // flip a bit
        if (!b.empty()) b[r.Below(b.size())] ^= static_cast<std::uint8_t>(1u << r.Below(8));
        break;
    case 1:  // any byte
        if (!b.empty()) b[r.Below(b.size())] = static_cast<std::uint8_t>(r.Next());
        break;
    case 2:  // a byte readers care about
        if (!b.empty()) b[r.Below(b.size())] = kInteresting[r.Below(std::size(kInteresting))];
        break;
    case 3:  // insert a byte
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(r.Below(b.size() + 1)),
                 kInteresting[r.Below(std::size(kInteresting))]);
        break;
    case 4:  // remove a run
        if (!b.empty()) {
            const std::size_t at = r.Below(b.size());
            const std::size_t n = 1 + r.Below(std::min<std::size_t>(16, b.size() - at));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        break;
    case 5:  // repeat a run
        if (!b.empty() && b.size() < 65536) {
            const std::size_t at = r.Below(b.size());
            const std::size_t n = 1 + r.Below(std::min<std::size_t>(64, b.size() - at));
            const auto from = b.begin() + static_cast<std::ptrdiff_t>(at);
            const Bytes run(from, from + static_cast<std::ptrdiff_t>(n));
            const std::size_t times = 1 + r.Below(4);
            for (std::size_t i = 0; i < times; ++i)
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        }
        break;
    case 6:  // cut short
        if (!b.empty()) b.resize(r.Below(b.size()));
        break;
    case 7:  // the head of this seed, the tail of another
        if (!other.empty()) {
            b.resize(r.Below(b.size() + 1));
            const std::size_t from = r.Below(other.size());
            b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
        }
        break;
    default:  // a little-endian number at its edge
        if (b.size() >= 4) {
            const std::size_t at = r.Below(b.size() - 3);
            const std::uint32_t edges[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000u,
                                           0xFFFFFFFFu};
            const std::uint32_t v = edges[r.Below(std::size(edges))];
            for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
        }
        break;
    }
}

void Run(const Bytes& input)
{
    // An exact-size copy on the heap: a read past its end is seen.
    std::uint8_t* copy = input.empty() ? nullptr : new std::uint8_t[input.size()];
    if (copy) std::copy(input.begin(), input.end(), copy);
    LLVMFuzzerTestOneInput(copy, input.size());
    delete[] copy;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seed folder> [mutations per seed]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const long mutations = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 100;

    std::string scratch = (std::filesystem::temp_directory_path() / "zel-fuzz-seeds-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("TMPDIR", scratch.c_str(), 1);
    struct TRemove {
        std::string folder;
        ~TRemove()
        {
            std::error_code ec;
            std::filesystem::remove_all(folder, ec);
        }
    } remove{scratch};

    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "%s: no seed inputs in %s\n", argv[0], folder.string().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> seeds;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], f.string().c_str());
            return 1;
        }
    }

    long inputs = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        Run(seeds[i]);
        ++inputs;
        TRandom r(0x5EED0000u + i);
        for (long m = 0; m < mutations; ++m) {
            Bytes b = seeds[i];
            const Bytes& other = seeds[r.Below(seeds.size())];
            const std::size_t changes = 1 + r.Below(4);
            for (std::size_t c = 0; c < changes; ++c) Mutate_Once(b, other, r);
            Run(b);
            ++inputs;
        }
    }
    std::printf("%ld inputs from %zu seeds in %s\n", inputs, seeds.size(), folder.string().c_str());
    return 0;
}
