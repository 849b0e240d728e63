// TExStringGrid: sorting, filtering, search, clipboard, files and printing.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/GridUtil.h"

void TExStringGrid::FireFilterDone()
{
    if (OnFilterDone) OnFilterDone(this);
}
