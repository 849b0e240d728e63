// TExStringGrid: the binary cell stream and the bin files.

#include "widgets/ExStringGrid.h"

void TExStringGrid::SaveRectToBinStream(const TRect&, TStream&) { ZEL_GRID_NOT_BUILT(); }
void TExStringGrid::SaveToBinStream(TStream&) { ZEL_GRID_NOT_BUILT(); }
void TExStringGrid::LoadAtPointFromBinStream(TPoint, TStream&) { ZEL_GRID_NOT_BUILT(); }
void TExStringGrid::LoadFromBinStream(TStream&) { ZEL_GRID_NOT_BUILT(); }
void TExStringGrid::SaveToBinFile(const std::string&) { ZEL_GRID_NOT_BUILT(); }
void TExStringGrid::LoadFromBinFile(const std::string&) { ZEL_GRID_NOT_BUILT(); }
