// The most heap a load takes for grid files whose rows hold one cell far
// out, beside the same cells held by plain C++ in the same run:
//
// 1. An XML file of 2 000 records <R><FIELD9999>x</FIELD9999></R> (62 KB).
// 2. The same with 10 000 records (310 KB).
// 3. A CSV file of 2 000 lines of 9 999 commas and "x" (20 MB).
//
// Ours: LoadFromXML / LoadFromCSV of the file into a new grid (made before
// the count starts). The anchor: a plain C++ reader that keeps the file's
// cells as (row, column, text) in a std::vector, reading the XML file whole
// and the CSV file a line at a time. Both are counted the same way: every
// byte the program's operator new hands out (the sizes malloc gives), the
// most held at once above what was held when the load began, in this
// process. The ratio grid / anchor says how many times the cells' own cost
// the grid's load takes at its peak.
//
// Run: build/rel/bench/bench_grid_sparse_memory [case ...]   (cases 1 2 3,
// all by default)

#include "BestMs.h"

#include "widgets/ExStringGrid.h"

#include "platform/Application.h"
#include "platform/services/Paths.h"

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

// --- counting the heap ---------------------------------------------------------------------

namespace {

std::atomic<long long> gHeld{0}, gPeak{0};

void Note(long long bytes)
{
    const long long now = gHeld.fetch_add(bytes) + bytes;
    long long peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
}

void* Counted(std::size_t n, std::size_t align = 0)
{
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                 : std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    Note(static_cast<long long>(malloc_usable_size(p)));
    return p;
}

void Uncounted(void* p) noexcept
{
    if (!p) return;
    gHeld.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}

// The most held since the watch was made, above what was held then.
class THeapWatch {
public:
    THeapWatch() : FBase(gHeld.load()) { gPeak.store(FBase); }
    long long Peak() const { return gPeak.load() - FBase; }

private:
    long long FBase;
};

} // namespace

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void* operator new(std::size_t n, std::align_val_t a) { return Counted(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Counted(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete(void* p, std::align_val_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Uncounted(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Uncounted(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Uncounted(p); }

// --- the files and the anchor ----------------------------------------------------------------

namespace {

struct TCase {
    const char* Name;
    bool Xml;
    int Rows;
};

void WriteFile(const std::string& path, const TCase& k)
{
    std::ofstream f(path, std::ios::binary);
    if (k.Xml) {
        f << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<L>\r\n";
        for (int r = 0; r < k.Rows; ++r) f << "<R><FIELD9999>x</FIELD9999></R>";
        f << "\r\n</L>\r\n";
    } else {
        const std::string line = std::string(9999, ',') + "x\r\n";
        for (int r = 0; r < k.Rows; ++r) f << line;
    }
}

struct TPlainCell {
    int Row, Col;
    std::string Text;
};

// The file's cells in plain C++: each cell that holds a text as (row,
// column, text); the XML file is read whole, the CSV file line by line.
std::size_t PlainCells(const std::string& path, bool xml, std::vector<TPlainCell>& cells)
{
    std::ifstream f(path, std::ios::binary);
    if (xml) {
        std::ostringstream all;
        all << f.rdbuf();
        const std::string text = all.str();
        int row = 0;
        for (std::size_t at = text.find("<FIELD"); at != std::string::npos; at = text.find("<FIELD", at + 1)) {
            const std::size_t close = text.find('>', at);
            const std::size_t end = text.find('<', close);
            cells.push_back({row++, std::atoi(text.c_str() + at + 6), text.substr(close + 1, end - close - 1)});
        }
        return cells.size();
    }
    std::string line;
    for (int row = 0; std::getline(f, line); ++row) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        int col = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line[i] != ',') continue;
            if (i > start) cells.push_back({row, col, line.substr(start, i - start)});
            start = i + 1;
            ++col;
        }
    }
    return cells.size();
}

double MiB(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

} // namespace

int main(int argc, char** argv)
{
    StartBenchApplication(argc, argv);
    const std::string dir = BenchTempDir();
    const TCase cases[] = {
        {"XML, 2 000 records of one cell in column 9999 (62 KB)", true, 2000},
        {"XML, 10 000 records of one cell in column 9999 (310 KB)", true, 10000},
        {"CSV, 2 000 lines of 9 999 commas and \"x\" (20 MB)", false, 2000},
    };
    std::vector<int> chosen;
    for (int i = 1; i < argc; ++i)
        if (std::atoi(argv[i]) >= 1 && std::atoi(argv[i]) <= 3) chosen.push_back(std::atoi(argv[i]) - 1);
    if (chosen.empty()) chosen = {0, 1, 2};

    std::printf("Peak heap of a load (MiB): the grid beside the same cells kept in a std::vector\n");
    for (int i : chosen) {
        const TCase& k = cases[i];
        const std::string path = PathJoin(dir, std::string("bench_grid_sparse_memory") + (k.Xml ? ".xml" : ".csv"));
        WriteFile(path, k);
        long long gridPeak = 0, plainPeak = 0;
        int cols = 0, rows = 0;
        std::size_t held = 0;
        malloc_trim(0);
        {
            TExStringGrid g;
            const THeapWatch watch;
            if (k.Xml)
                g.LoadFromXML(path);
            else
                g.LoadFromCSV(path);
            gridPeak = watch.Peak();
            cols = g.ColCount();
            rows = g.RowCount();
        }
        malloc_trim(0);
        {
            const THeapWatch watch;
            {
                std::vector<TPlainCell> cells;
                held = PlainCells(path, k.Xml, cells);
            }
            plainPeak = watch.Peak();
        }
        std::remove(path.c_str());
        std::printf("%d. %s\n   grid %d x %d: %.2f MiB; std::vector of %zu cells: %.2f MiB; "
                    "ratio %.2f\n",
                    i + 1, k.Name, cols, rows, MiB(gridPeak), held, MiB(plainPeak),
                    plainPeak > 0 ? static_cast<double>(gridPeak) / static_cast<double>(plainPeak) : 0.0);
        std::fflush(stdout);
    }
    return 0;
}
