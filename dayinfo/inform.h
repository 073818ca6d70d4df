// The info window (module info): a borderless window that stays on top, cut to the outline of
// a parchment scroll, showing the text of a topic. The application creates the first one,
// hidden, at start-up; every opening replaces it with a new one owned by the main window.
#pragma once

#include <QWidget>

namespace zorevik {

class TMainForm;

class TInForm : public QWidget {
public:
    explicit TInForm(QWidget *owner = nullptr);
    ~TInForm() override;

    void FormDeactivate();
    // Key is a virtual key code (Esc 27, Page Up 33, Page Down 34, Left 37, Up 38, Right 39,
    // Down 40); it is left as it is.
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);
    // X and Y are window pixels.
    void FormMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void FormMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void FormMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void FormPaint();
    void FormShow();

    // Whether the window grows and shrinks upward.
    bool GrowsUpward() const { return OpensUpward; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The opening places the window and the animation ends its upward growth.
    friend class TMainForm;

    // Plays the part of the window definition.
    void BuildInForm();

    // Runs FormDeactivate when the keyboard focus leaves the window for another one.
    void FocusWindowChanged(class QWindow *Focus);

    // The window grows and shrinks upward, keeping its bottom edge.
    bool OpensUpward = false;
    // The window has the keyboard focus.
    bool focused_ = false;
};

// The current info window; set before its construction runs, cleared when it goes.
extern TInForm *InForm;

// Whether a topic's text pages to the neighbouring item: topics 1 to 8 and 12.
bool InfoTopicPages(int Topic);

// Hides the info window, stops the animation timer when it ran only the window's height
// animation, and frees the info pictures. The window object stays.
void CloseInfoWindow();

}  // namespace zorevik
