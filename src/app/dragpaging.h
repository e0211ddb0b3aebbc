#pragma once

class QTableView;

namespace kav {

// While the scroll bar's thumb of a grid over a paged list is dragged, the list reads no pages
// for the rows passed over: it paints what it has, and reads the rows shown once the thumb
// rests for a moment or is let go. Harmless on grids over other models. Installed once.
void readPagesWhereTheDragRests(QTableView *grid);

} // namespace kav
