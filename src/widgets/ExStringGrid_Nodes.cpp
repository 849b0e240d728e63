// TExStringGrid: node rows.
//
// A node is a ctNode graphic in column 0 of its row: contracted flag in
// CellBoolean, span (rows of the block, the node row included; 0 or less:
// up to the next node row) in CellIndex, sub-node count in CellErrFrom.
// Every row of a block carries its nesting level in the NodeLevel of its
// column-0 property object. Contracting hides the block's rows.

#include "widgets/ExStringGrid.h"
#include "widgets/grid_render/Parts.h"
#include "widgets/grid_model/Model.h"

#include <algorithm>

namespace {

// Yields the graphic only when it is a ctNode one; missing properties, no graphic, or a graphic of
// another type such as ctSummary all give null.
TCellGraphic* SlotNode(const TCellProperties* p)
{
    if (!p || !p->GraphicObject) return nullptr;
    auto* g = dynamic_cast<TCellGraphic*>(p->GraphicObject);
    return g && g->CellType == ctNode ? g : nullptr;
}

} // namespace

TCellGraphic* TExStringGridPrivate::NodeGraphic(int d) const
{
    // d is a displayed row; negative rows give null without any lookup.
    if (d < 0) return nullptr;
    return SlotNode(G.FindCellProperties(0, d));
}

bool TExStringGrid::IsNodeRow(int ARow) const { return FParts->NodeGraphic(ARow) != nullptr; }

bool TExStringGrid::IsSummary(int ARow) const
{
    if (ARow < 0) return false;
    // Same test as for node rows but for a ctSummary graphic, so a summary row is never a node
    // row.
    const TCellProperties* p = FindCellProperties(0, ARow);
    const auto* g = p ? dynamic_cast<const TCellGraphic*>(p->GraphicObject) : nullptr;
    return g && g->CellType == ctSummary;
}

// --- queries (displayed rows) --------------------------------------------------------------

bool TExStringGrid::GetNodeState(int ARow) const
{
    const TCellGraphic* g = FParts->NodeGraphic(ARow);
    return g && g->CellBoolean;
}

void TExStringGrid::SetNodeState(int ARow, bool Value)
{
    const TCellGraphic* g = FParts->NodeGraphic(ARow);
    // Value true means contracted, matching CellBoolean; a row that is not a node, or is already
    // in that state, is left alone.
    if (!g || g->CellBoolean == Value) return;
    // ContractNode and ExpandNode take real rows, so the displayed row is mapped back; with no
    // hidden rows both numberings agree and the mapping is skipped.
    const int real = NumHiddenRows() > 0 ? Model().RealRow(ARow) : ARow;
    if (Value)
        ContractNode(real);
    else
        ExpandNode(real);
}

int TExStringGrid::GetNodeLevel(int ARow) const
{
    // -1 marks a row that is not a node; for a node row the column-0 properties exist, since its
    // graphic was found there.
    if (!FParts->NodeGraphic(ARow)) return -1;
    return FindCellProperties(0, ARow)->NodeLevel;
}

int TExStringGrid::GetNodeSpan(int ARow) const
{
    const TCellGraphic* g = FParts->NodeGraphic(ARow);
    // -1 for rows that are not nodes; a node's span of 0 or less is returned as stored.
    return g ? g->CellIndex : -1;
}

int TExStringGrid::GetSubNodeCount(int ARow) const
{
    const TCellGraphic* g = FParts->NodeGraphic(ARow);
    return g ? g->CellErrFrom : 0;
}

void TExStringGrid::SetNodeSpan(int ARow, int Span)
{
    // Like the two updates below, does nothing on a row without a node graphic.
    if (TCellGraphic* g = FParts->NodeGraphic(ARow)) g->CellIndex = Span;
}

void TExStringGrid::UpdateNodeSpan(int ARow, int Delta)
{
    if (TCellGraphic* g = FParts->NodeGraphic(ARow)) g->CellIndex += Delta;
}

void TExStringGrid::UpdateSubNodeCount(int ARow, int Delta)
{
    if (TCellGraphic* g = FParts->NodeGraphic(ARow)) g->CellErrFrom += Delta;
}

int TExStringGrid::GetParentRow(int ARow) const
{
    // With no nodes there is no parent; -1 also covers negative rows.
    if (FModel->FNodeCount == 0 || ARow < 0) return -1;
    int result = -1;
    // When ARow is itself a node, limit admits only nodes of lower level, and a node with no such
    // ancestor returns itself; otherwise any node level passes.
    int limit = 65535;
    if (IsNodeRow(ARow)) {
        limit = GetNodeLevel(ARow);
        result = ARow;
    }
    // hidden sums span - 1 of each contracted node met on the way up, so each block's end is
    // measured in displayed rows. Example: an expanded node at row 3 with span 10 enclosing a
    // contracted node at 7 with span 5 gives hidden 4 there, so row 3 covers displayed rows up to
    // 8 and ARow 8 belongs to it.
    int hidden = 0;
    for (int r = std::min(ARow, RowCount() - 1); r >= FixedRows(); --r) {
        const TCellGraphic* g = FParts->NodeGraphic(r);
        if (!g || GetNodeLevel(r) >= limit) continue;
        if (g->CellBoolean) hidden += g->CellIndex - 1;
        // ARow lies inside the block when it comes before the block's displayed end, r + span -
        // hidden.
        if (ARow < r + g->CellIndex - hidden) return r;
    }
    return result;
}

int TExStringGrid::GetNodeSpanType(int ARow) const
{
    // 0 means a node row; 1 means the last row before the footers or beyond, or a row whose next
    // row has a lower level; 2 means the next row is at the same level or deeper. Missing
    // properties count as level 0.
    if (IsNodeRow(ARow)) return 0;
    if (ARow >= RowCount() - FixedFooters - 1) return 1;
    const TCellProperties* next = FindCellProperties(0, ARow + 1);
    const TCellProperties* own = ARow >= 0 ? FindCellProperties(0, ARow) : nullptr;
    const int level = own ? own->NodeLevel : 0;
    return next && next->NodeLevel >= level ? 2 : 1;
}

// X is mirrored first so the test below works in layout coordinates in both directions.
bool TExStringGrid::IsOnNodeGlyph(int ARow, int X) { return IsOnNodeGlyphInLayout(ARow, MirrorX(X)); }

bool TExStringGrid::IsOnNodeGlyphInLayout(int ARow, int X)
{
    // Without PreciseNodeClick any X in the row counts as a hit on the glyph.
    if (!FParts->FMouseActions->PreciseNodeClick) return true;
    const int L = GetNodeLevel(ARow);
    const int I = FParts->FCellNode->NodeIndent();
    // w is the glyph's extent past the level's indent and m a margin before it; each node type
    // sets its own pair, and an empty expand glyph sets both to 0.
    int w = 4;
    int m = 4;
    switch (FParts->FCellNode->NodeType()) {
    case cnFlat:
    case cnXP: break;
    case cn3D:
        w = 6;
        m = 0;
        break;
    case cnGlyph: {
        const bool empty = FParts->FCellNode->ExpandGlyph().Empty();
        w = empty ? 0 : FParts->FCellNode->ExpandGlyph().Width() / 2;
        m = empty ? 0 : 2;
        break;
    }
    case cnLeaf:
        w = 8;
        m = 2;
        break;
    }
    // X counts from the cell area's left edge as the grid lays it out; right
    // to left that edge shows at the right, and the glyph takes the whole
    // indent of its level and two pixels more beyond it.
    if (UseRightToLeftAlignment()) return (L - 1) * I <= X && X <= w + L * I + 1;
    // Example: cnFlat, level 2, indent 16 gives 4 + 16 < X < 4 + 32, so X from 21 to 35 hits.
    return m + (L - 1) * I < X && X < w + L * I;
}

// --- building and removing nodes (real rows) -----------------------------------------------

void TExStringGridPrivate::ChangeNodeLevels(int d, int span, int delta)
{
    // Covers rows d to d + span - 1, clipped to the grid; raising goes through GetCellProperties
    // on every row, while lowering touches only rows FindCellProperties returns and never goes
    // below 0.
    const int last = std::min(d + span, G.RowCount());
    for (int r = std::max(d, 0); r < last; ++r) {
        if (delta > 0) {
            G.GetCellProperties(0, r)->NodeLevel += delta;
        } else if (TCellProperties* p = G.FindCellProperties(0, r)) {
            p->NodeLevel = std::max(0, p->NodeLevel + delta);
        }
    }
}

void TExStringGrid::AddNode(int ARow, int Span)
{
    // ARow is a real row; one that maps outside the grid is ignored.
    const int d = NumHiddenRows() > 0 ? Model().DisplRow(ARow) : ARow;
    if (d < 0 || d >= RowCount()) return;
    TCellGraphic* g = CreateCellGraphic(0, d);
    g->CellType = ctNode;
    // CellAngle keeps the displayed row the node was made at.
    g->CellAngle = d;
    // A new node starts expanded with no sub-nodes; the span is stored as given, 0 or less meaning
    // up to the next node row.
    g->CellBoolean = false;
    g->CellIndex = Span;
    g->CellHAlign = haBeforeText;
    g->CellVAlign = vaCenter;
    g->CellErrFrom = 0;
    g->CellVar = -1LL;
    // The node row itself is raised too, so it shares the level of the rows of its block.
    FParts->ChangeNodeLevels(d, Span, 1);
    // Column 0 is repainted when the first node appears; the focus then leaves column 0 if another
    // column exists.
    if (FModel->FNodeCount == 0) InvalidateCol(0);
    ++FModel->FNodeCount;
    if (Col() == 0 && ColCount() > 1) SetCol(1);
}

void TExStringGrid::RemoveNode(int ARow)
{
    // The node is expanded first so none of its rows stays hidden once the node is gone;
    // ExpandOneNode takes the real row.
    FParts->ExpandOneNode(ARow);
    const int d = NumHiddenRows() > 0 ? Model().DisplRow(ARow) : ARow;
    const TCellGraphic* g = FParts->NodeGraphic(d);
    if (!g) return;
    FParts->ChangeNodeLevels(d, g->CellIndex, -1);
    RemoveCellGraphic(0, d);
    // The node count never drops below 0.
    if (FModel->FNodeCount > 0) --FModel->FNodeCount;
}

void TExStringGrid::RemoveAllNodes()
{
    for (int r = 0; r < RowCount(); ++r) {
        if (!IsNodeRow(r)) continue;
        // r is a displayed row here, while ExpandOneNode wants the real one.
        FParts->ExpandOneNode(NumHiddenRows() > 0 ? Model().RealRow(r) : r);
        // Levels are lowered over the stored span, the range AddNode raised.
        FParts->ChangeNodeLevels(r, FParts->NodeGraphic(r)->CellIndex, -1);
        RemoveCellGraphic(0, r);
        if (FModel->FNodeCount > 0) --FModel->FNodeCount;
    }
    Invalidate();
}

// --- expanding and contracting (real rows) -------------------------------------------------

namespace {

// First displayed node row after d, or RowCount.
int NextNodeRow(const TExStringGrid& g, int d)
{
    for (int r = d + 1; r < g.RowCount(); ++r)
        if (g.IsNode(r)) return r;
    return g.RowCount();
}

} // namespace

void TExStringGrid::ExpandNode(int ARow)
{
    // With ExpandOne, every expanded node met in the scan is contracted before ARow is opened.
    if (FParts->FCellNode->ExpandOne) {
        for (int r = FixedRows(); r < RowCount(); ++r) {
            const TCellGraphic* g = FParts->NodeGraphic(r);
            if (g && !g->CellBoolean) ContractNode(NumHiddenRows() > 0 ? Model().RealRow(r) : r);
        }
    }
    FParts->ExpandOneNode(ARow);
}

void TExStringGridPrivate::ExpandOneNode(int ARow)
{
    const int d = G.NumHiddenRows() > 0 ? G.Model().DisplRow(ARow) : ARow;
    TCellGraphic* g = NodeGraphic(d);
    // Nothing happens on a row that is not a node or is already expanded.
    if (!g || !g->CellBoolean) return;
    g->CellBoolean = false;

    // The block ends before the next shown row (span set) or the next node.
    const int endDispl = g->CellIndex <= 0 ? NextNodeRow(*(&G), d) : d + 1;
    // Example: a node at real row 5 with span 4, contracted with rows 6 to 8 hidden; d + 1 is the
    // displayed row after it, which maps to real row 9, so real rows 6 to 8 show again.
    const int e = G.Model().RealRow(endDispl);

    const int oldTop = G.TopRow();
    const int oldRow = G.Row();
    const bool disjunct = FMouseActions->DisjunctRowSelect();
    // Disjunct selection and goRowSelect are off while rows come back and are restored after, with
    // Row and TopRow put back when still inside the grid.
    FMouseActions->SetDisjunctRowSelectDirect(false);
    const bool rowSelect = G.Options().Contains(goRowSelect);
    if (rowSelect) G.SetOptions(G.Options() - goRowSelect);
    // Updates are batched only when the grid holds no controls.
    const bool lock = FControlList.Count() == 0;
    if (lock) G.BeginUpdate();

    G.UnHideRows(G.Model().RealRow(d) + 1, e - 1);

    if (rowSelect) {
        G.SetOptions(G.Options() + goRowSelect);
        if (oldRow < G.RowCount()) G.SetRow(oldRow);
        if (oldTop < G.RowCount()) G.SetTopRow(oldTop);
    }
    FMouseActions->SetDisjunctRowSelectDirect(disjunct);
    if (lock) G.EndUpdate();
    if (FFloatingFooter) G.CalcFooter(-1);
}

void TExStringGrid::ContractNode(int ARow)
{
    // Any open editor is closed before rows disappear.
    if (EditorMode()) SetEditorMode(false);
    const int d = NumHiddenRows() > 0 ? Model().DisplRow(ARow) : ARow;
    TCellGraphic* g = FParts->NodeGraphic(d);
    if (!g || g->CellBoolean) return;
    g->CellBoolean = true;

    const int b = d + 1;
    // end is the first displayed row past the block, clamped to the row count.
    int end = g->CellIndex > 0 ? d + g->CellIndex : NextNodeRow(*this, d);
    end = std::min(end, RowCount());
    int r = b;
    while (r < end) {
        TCellGraphic* sub = FParts->NodeGraphic(r);
        if (sub && sub->CellBoolean) {
            // A contracted node inside the block: its rows are hidden
            // already; it shows expanded when the outer node opens again.
            sub->CellBoolean = false;
            const int subSpan = sub->CellIndex;
            // Rows b to r, the sub-node row included, are hidden at once; the sub-node's span
            // still counts its hidden rows, so end drops by those as well as by the rows just
            // hidden, and the scan restarts at b. Example: d 2, span 10, so end 12; a contracted
            // sub-node at 5 with span 4 gives end 12 + 3 - 4 - 5 = 6, where real rows 9 to 11 now
            // show at 3 to 5.
            HideRows(Model().RealRow(b), Model().RealRow(r));
            end = std::min(end + b - subSpan - r, RowCount());
            r = b;
        } else {
            ++r;
        }
    }
    // The rows left from b to the block's end are hidden in one call.
    if (r > b) HideRows(Model().RealRow(b), Model().RealRow(r - 1));
    if (FParts->FFloatingFooter) CalcFooter(-1);
}

void TExStringGrid::ExpandAll()
{
    BeginUpdate();
    for (int r = FixedRows(); r < RowCount(); ++r) {
        TCellGraphic* g = FParts->NodeGraphic(r);
        if (!g) continue;
        // Every node is expanded through its real row and then marked expanded, whether or not it
        // was contracted.
        FParts->ExpandOneNode(Model().RealRow(r));
        g->CellBoolean = false;
    }
    EndUpdate();
    if (FParts->FFloatingFooter) CalcFooter(-1);
}

void TExStringGrid::ContractAll()
{
    BeginUpdate();
    // Expanding first shows every row, so the scan below sees each block whole.
    ExpandAll();
    TIntList rows(0, 0);
    int r = FixedRows();
    while (r < RowCount()) {
        TCellGraphic* g = FParts->NodeGraphic(r);
        if (!g) {
            ++r;
            continue;
        }
        g->CellBoolean = true;
        // A node without a span reaches to the next node row.
        const int end = std::min(g->CellIndex > 0 ? r + g->CellIndex : NextNodeRow(*this, r), RowCount());
        for (int i = r + 1; i < end; ++i) rows.Add(i);
        // The scan jumps past the block, so nodes nested in it are not visited and keep their
        // expanded mark, showing expanded when the outer node opens.
        r = std::max(end, r + 1);
    }
    // All collected rows are hidden in one call.
    if (rows.Count() > 0) HideRowList(rows);
    EndUpdate();
    if (FParts->FFloatingFooter) CalcFooter(-1);
}

// --- rows inside and outside the tree (real rows) ------------------------------------------

void TExStringGrid::InsertNormalRow(int ARow)
{
    // ARow is real; the row goes in at its displayed position.
    const int d = NumHiddenRows() > 0 ? Model().DisplRow(ARow) : ARow;
    // The insertion keeps the hidden rows' real indices in step.
    InsertRows(d, 1, true);
}

void TExStringGrid::InsertChildRow(int ARow, int InsertAt)
{
    const bool mapped = NumHiddenRows() > 0;
    auto real = [&](int x) { return mapped ? Model().RealRow(x) : x; };
    const int d = mapped ? Model().DisplRow(ARow) : ARow;
    // The parent found in displayed rows gains one row of span and one sub-node, and is expanded
    // so the new row shows.
    int p = GetParentRow(d);
    const int parent = p;
    int level = 1;
    if (p != -1) {
        UpdateNodeSpan(p, 1);
        UpdateSubNodeCount(p, 1);
        ExpandNode(real(p));
        level = GetNodeLevel(p);
        int cur = p;
        // Each enclosing node of lower level up the chain gets the same increase and is expanded;
        // the walk stops at level 1 or when GetParentRow gives no higher node, returning the node
        // itself.
        while (level > 1 && cur >= FixedRows()) {
            const int q = GetParentRow(cur);
            if (q < 0 || q == cur) break;
            if (GetNodeLevel(q) < level) {
                UpdateNodeSpan(q, 1);
                UpdateSubNodeCount(q, 1);
                ExpandNode(real(q));
                level = GetNodeLevel(q);
            }
            cur = q;
        }
        level = GetNodeLevel(parent);
    }

    int pos;
    // The expansions may have shifted displayed rows, so ARow is mapped again.
    const int dNow = mapped ? Model().DisplRow(ARow) : ARow;
    if (IsNodeRow(dNow) && InsertAt == 0) {
        pos = dNow + 1;
        InsertRows(pos, 1, true);
        // The node row's texts and objects move into the new row; the node
        // row keeps only its node.
        for (int c = 0; c < AllColCount(); ++c) {
            SetGridCell(c, pos, GetGridCell(c, dNow));
            SetGridCell(c, dNow, "");
        }
        // Column 0 keeps its properties, since they hold the node graphic; the other columns'
        // property objects move to the new row and their OwnerRow follows.
        for (int c = 1; c < AllColCount(); ++c) {
            TCellProperties* props = FindCellProperties(c, dNow);
            if (!props) continue;
            SetGridObject(c, dNow, nullptr);
            SetCellProperties(c, pos, nullptr);
            SetGridObject(c, pos, props);
            props->OwnerRow = pos;
        }
    } else {
        pos = dNow + InsertAt;
        InsertRows(pos, 1, true);
    }
    // The new row takes its parent row's level, the level every row of that block carries; with no
    // parent the level is left as inserted.
    if (parent != -1) GetCellProperties(0, pos)->NodeLevel = level;
}

void TExStringGrid::RemoveChildRow(int ARow)
{
    const bool mapped = NumHiddenRows() > 0;
    auto real = [&](int x) { return mapped ? Model().RealRow(x) : x; };
    const int d = mapped ? Model().DisplRow(ARow) : ARow;
    // Controls placed in the rows below move up with them.
    const int dReal = real(d);
    for (int i = 0; i < FParts->FControlList.Count(); ++i)
        if (TControlItem* c = FParts->FControlList.GetControl(i); c->FY >= dReal && c->FY > 0) --c->FY;
    int p = GetParentRow(d);
    if (p != -1 && p != d) {
        const int level = GetNodeLevel(p);
        // A span is only shrunk while above 1, since a span of 0 or less would stretch the block
        // to the next node row.
        if (GetNodeSpan(p) > 1) {
            UpdateNodeSpan(p, -1);
            UpdateSubNodeCount(p, -1);
        }
        // Each node on the way up is expanded; the walk stops at level 1 or at an ancestor whose
        // level is not below the first parent's.
        for (;;) {
            ExpandNode(real(p));
            if (GetNodeLevel(p) <= 1) break;
            const int q = GetParentRow(p);
            if (q == -1 || q == p || GetNodeLevel(q) >= level) break;
            p = q;
            if (GetNodeSpan(p) > 1) {
                UpdateNodeSpan(p, -1);
                UpdateSubNodeCount(p, -1);
            }
        }
    }
    // ARow is mapped again because the expansions above changed the displayed rows.
    RemoveRowsDisplayed(mapped ? Model().DisplRow(ARow) : ARow, 1);
    // The row limit drops by one only when it is positive.
    if (FParts->FMaxRowCount > 0) --FParts->FMaxRowCount;
}

void TExStringGrid::RemoveNormalRow(int ARow)
{
    RemoveRows(ARow, 1);
    if (FParts->FMaxRowCount > 0) --FParts->FMaxRowCount;
}
