#pragma once

// The main form's rules over its list, apart from the window: which rows an export takes in
// the current PowerPoint mode, what "Select/Deselect all" does, and the rows the close stores.

#include <functional>
#include <vector>

#include "run/ItemList.h"
#include "statesheet/StateSheet.h"

namespace mainform {

// A row's colour after a change: the button-text colour for a row the export takes, grey for
// one it leaves, or the colour it had.
enum class RowColour { Keep, Exported, Grey };

// Whether the export takes the row in the current mode: it is checked and, for predefined
// slides, has a slide number.
bool exportedInMode(const run::ListRow& row, bool predefinedSlides);

// Whether the row at `index` is a named range of several areas, which is never checked.
using MultiArea = std::function<bool(int index, const run::ListRow& row)>;

struct RowChange {
    int row = 0;
    bool checked = false;
    RowColour colour = RowColour::Keep;
    bool operator==(const RowChange&) const = default;
};

// "Select/Deselect all": every row but the multi-area ones takes the check. A cleared row turns
// grey; a checked one takes the button-text colour when the export takes it and otherwise keeps
// its colour (a row without a slide number stays grey for predefined slides).
std::vector<RowChange> selectAll(const run::ItemList& list, bool check, bool predefinedSlides,
                                 const MultiArea& multiArea);

// The colours after the export mode changed, row by row: multi-area rows keep theirs.
std::vector<RowColour> coloursForMode(const run::ItemList& list, bool predefinedSlides,
                                      const MultiArea& multiArea);

// The list as the state sheet stores it, row by row from the top.
std::vector<statesheet::StoredRow> storedRows(const run::ItemList& list);

}  // namespace mainform
