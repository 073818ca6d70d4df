// A real main window on the offscreen platform, created as the program creates it, in an empty
// working directory of its own (where its settings file lives).
#pragma once

#include "mainwindow/createform.h"
#include "mainwindow/mainform.h"
#include "mainwindow/mainstate.h"
#include "mainwindow/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zorevik {

class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }

    void TearDown() override
    {
        DestroyForm();
        QDir::setCurrent(previousDir_);
    }

    // The settings file the window reads, with the given elements under the root.
    void WriteSettings(const QByteArray &elements)
    {
        QFile file(SettingsFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CONFIG>\n" + elements + "\n</CONFIG>\n");
    }

    bool SettingsFileExists() const { return QFile::exists(SettingsFileName()); }

    // Creates the window (its variable set first, as the program does) without showing it, so
    // that no paint or tick has changed what the creation handler set.
    TMainForm &CreateOnly()
    {
        CreateForm(MainForm);
        return *MainForm;
    }

    // Creates the window (its variable set first, as the program does) and shows it.
    TMainForm &CreateAndShow()
    {
        CreateForm(MainForm);
        MainForm->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(MainForm));
        Settle();
        return *MainForm;
    }

    void DestroyForm()
    {
        delete MainForm;
        MainForm = nullptr;
    }

    // Lets the window system's geometry changes arrive.
    static void Settle() { QTest::qWait(30); }

    // Moves the shown window and waits until the window system has reported the move.
    static bool MoveTo(int left, int top)
    {
        MainForm->move(left, top);
        return QTest::qWaitFor([&] { return MainForm->pos() == QPoint(left, top); }, 2000);
    }

    // Resizes the shown window and waits until its size stops changing.
    static void ResizeTo(int width, int height)
    {
        MainForm->resize(width, height);
        QSize last;
        for (int i = 0; i < 100 && MainForm->size() != last; ++i) {
            last = MainForm->size();
            QTest::qWait(20);
        }
    }

private:
    QTemporaryDir dir_;
    QString previousDir_;
};

}  // namespace zorevik
