#pragma once
// The cells a walk over a block of a grid visits when only the cells that
// hold something (a text or an object) matter to it: a wide grid holding
// few cells then costs the cells it holds, not its columns times its rows.

class TExStringGrid;

// Whether every cell that holds nothing shows an empty text (Cells): not
// so while a display text event or the group count (in column 1 of a node
// row) may give it one.
bool EmptyCellsShowNothing(TExStringGrid& Grid);
