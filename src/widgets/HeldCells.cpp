#include "widgets/HeldCells.h"

#include "widgets/ExStringGrid.h"

bool EmptyCellsShowNothing(TExStringGrid& Grid)
{
    return !Grid.OnGetDisplText && !Grid.OnGetDisplWideText && !Grid.Grouping().ShowGroupCount;
}
