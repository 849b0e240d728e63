#pragma once
// The header record of the binary cell stream ("TGridPropIO"): the size of
// the block, its column widths and row heights, whether it is a whole grid,
// and the identity of the grid that wrote it.

#include <string>

class TRecordReader;

struct TCellStreamHeader {
    long long ColCount = 0;
    long long RowCount = 0;
    std::string ColWidths;
    std::string RowHeights;
    bool FullGrid = false;
    long long ID = 0;
};

// Reads the header record at the reader's position (EReadError when it is
// damaged or holds another record).
TCellStreamHeader ReadCellStreamHeader(TRecordReader& R);
