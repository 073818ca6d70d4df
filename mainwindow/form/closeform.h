// The exit countdown window (module close): a small borderless window over the main window
// with the seconds left and a cancel button. Created once at start-up, hidden, and only shown
// and hidden afterwards.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zorevik {

class TCloseForm : public QWidget {
public:
    // `owner`: the main window, the window's parent for stacking.
    explicit TCloseForm(QWidget *owner);

    // 1 while a countdown runs and was not cancelled, else 0.
    int Tag = 0;

    QPushButton *Button1 = nullptr;  // "Отмена"
    QLabel *Label1 = nullptr;        // "Выход:"
    QLabel *Label2 = nullptr;        // the seconds left

    void Button1Click();
    void FormClose();
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift);

private:
    // Plays the part of the window definition.
    void BuildCloseForm();
};

// The countdown window; set before its construction runs.
extern TCloseForm *CloseForm;

}  // namespace zorevik
