// TExStringGrid laid out right to left: what follows the grid's reading
// order besides the cells (which its window mirrors): the search bar's
// controls and the floating footer.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_io/SearchFooterView.h"
#include "widgets/grid_io/SearchPanel.h"
#include "widgets/grid_render/Parts.h"

void TExStringGrid::BiDiModeChanged()
{
    TBaseGrid::BiDiModeChanged();
    TSearchPanel& bar = SearchPanel();
    bar.RightToLeft = UseRightToLeftAlignment();
    bar.Layout();
    FollowSearchFooterWindow(*this);
    UpdateFooter();
}
