// The exit countdown window (module close): a small borderless window over the main window
// with the seconds left and a cancel button. Created once at start-up, hidden, and only shown
// and hidden afterwards.
#pragma once

#include <QWidget>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace zorevik {

class TCloseForm : public QWidget {
public:
    // `owner`: the main window, the window's parent for stacking, which closing the countdown
    // window closes or makes opaque again.
    explicit TCloseForm(QWidget *owner);

    // 1 while a countdown runs and was not cancelled, else 0.
    int Tag = 0;

    QPushButton *Button1 = nullptr;  // "Отмена"
    QLabel *Label1 = nullptr;        // "Выход:"
    QLabel *Label2 = nullptr;        // the seconds left

    // The cancel: Tag 0, the window closed.
    void Button1Click();
    // The window is being closed (it is hidden, never freed): with Tag 1 the main window is
    // asked to close, else it becomes opaque again.
    void FormClose();
    // Any key clicks Button1.
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Key preview: the window sees the key presses of its button before the button does.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Plays the part of the window definition.
    void BuildCloseForm();
};

// The countdown window; set before its construction runs.
extern TCloseForm *CloseForm;

}  // namespace zorevik
