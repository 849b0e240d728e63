// Fuzzes the reader of the grid's binary cell stream: the input is read
// into a small grid at (1, 1) and, as a whole-grid load, at (0, 0). Any
// failure must be one of the reader's own errors.
#include "OffscreenApplication.h"

#include "widgets/ExStringGrid.h"

#include "platform/services/Streams.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (bool whole : {false, true}) {
        TExStringGrid g;
        g.SetColCount(6);
        g.SetRowCount(6);
        TMemoryStream s(std::vector<std::uint8_t>(data, data + size));
        try {
            if (whole)
                g.LoadFromBinStream(s);
            else
                g.LoadAtPointFromBinStream(TPoint{1, 1}, s);
            // What was read can be written again.
            TMemoryStream out;
            g.SaveToBinStream(out);
        } catch (const EReadError&) {
        } catch (const EListError&) {
        }
    }
    return 0;
}
