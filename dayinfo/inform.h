// The info window (module info): a borderless window that stays on top, cut to the outline of
// a parchment scroll, showing the text of a topic. The application creates the first one,
// hidden, at start-up; every opening replaces it with a new one.
#pragma once

#include <QWidget>

namespace zorevik {

class TInForm : public QWidget {
public:
    explicit TInForm(QWidget *owner = nullptr);

    void FormDeactivate();
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    void FormMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void FormMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void FormMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void FormPaint();
    void FormShow();

private:
    // Plays the part of the window definition.
    void BuildInForm();

    // The window grows and shrinks upward, keeping its bottom edge.
    bool OpensUpward = false;
};

// The current info window; set before its construction runs.
extern TInForm *InForm;

}  // namespace zorevik
