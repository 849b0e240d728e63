// TExStringGrid: sorting, filtering, search, clipboard, files and printing.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/GridUtil.h"

void TExStringGrid::FireFilterDone()
{
    if (OnFilterDone) OnFilterDone(this);
}
void TExStringGrid::SaveColPositions() { ZEL_GRID_NOT_BUILT(); }
void TExStringGrid::LoadColPositions() { ZEL_GRID_NOT_BUILT(); }
void TExStringGrid::SaveColSizes() { ZEL_GRID_NOT_BUILT(); }
void TExStringGrid::LoadColSizes() { ZEL_GRID_NOT_BUILT(); }
