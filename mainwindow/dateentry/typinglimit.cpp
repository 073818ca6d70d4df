#include "mainwindow/dateentry/typinglimit.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace zorevik {

namespace {

constexpr const char *kLimitProperty = "zorevikTypingLimit";

int TypingLimit(const QLineEdit *edit)
{
    const QVariant limit = edit->property(kLimitProperty);
    return limit.isValid() ? limit.toInt() : edit->maxLength();
}

// Sets the line edit's own limit, keeping the caret where it is (a new limit rewrites the text,
// which moves the caret to its end).
void SetMaxLength(QLineEdit *edit, int maxLength)
{
    if (edit->maxLength() == maxLength)
        return;
    const int caret = edit->cursorPosition();
    edit->setMaxLength(maxLength);
    edit->setCursorPosition(caret);
}

}  // namespace

void SetTypingLimit(QLineEdit *edit, int limit)
{
    edit->setProperty(kLimitProperty, limit);
    edit->setMaxLength(limit);
    // After the user's edit has shortened a long text of the program's, the limit holds again.
    // Connected before the box's change handler, so that it sees the limit in force.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        if (text.size() <= TypingLimit(edit))
            SetMaxLength(edit, TypingLimit(edit));
    });
}

void WriteWholeText(QLineEdit *edit, const QString &text)
{
    SetMaxLength(edit, std::max(TypingLimit(edit), static_cast<int>(text.size())));
    edit->setText(text);
}

}  // namespace zorevik
