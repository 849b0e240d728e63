// Fuzzes the reader of the cells' rich text: any input reads without a
// fault, and what the writer makes of the runs reads back whole, to the
// same text once written again.
#include "widgets/grid_render/RichText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string in(reinterpret_cast<const char*>(data), size);
    std::vector<TRichRun> runs;
    ReadRichText(in, runs);
    RichRunsText(runs);

    std::vector<TRichRun> again;
    if (!ReadRichText(WriteRichText(runs, "Arial", 10), again)) std::abort();
    std::vector<TRichRun> third;
    if (!ReadRichText(WriteRichText(again, "Arial", 10), third)) std::abort();
    if (RichRunsText(again) != RichRunsText(third)) std::abort();
    return 0;
}
