// The text limit of an editable date box (2 or 5 characters) bounds what the user types into
// it; what the program writes into the box is shown whole, however long.
#pragma once

#include <QString>

class QLineEdit;

namespace zorevik {

// Gives an editable box's text its typing limit.
void SetTypingLimit(QLineEdit *edit, int limit);

// Writes `text` into the box as the program's own write: the limit is widened to the text's
// length while such a text stands there, and narrowed again once a write or the user's own edit
// leaves a text within it.
void WriteWholeText(QLineEdit *edit, const QString &text);

}  // namespace zorevik
