// The program: the application object, the three windows in the order main window, info
// window, countdown window, the event loop, and the release of the main module's texts.
#include "dayinfo/infocontent.h"
#include "dayinfo/inform.h"
#include "dayinfo/locationreport.h"
#include "mainwindow/form/closeform.h"
#include "mainwindow/form/createform.h"
#include "mainwindow/form/mainform.h"
#include "mainwindow/form/mainstate.h"
#include "platform/picture.h"
#include "platform/resourcestream.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <exception>

using namespace zorevik;

namespace {

// The event loop runs until the main window closes, whatever other window (an info window, the
// countdown) is still shown then: after a close event the main window has let pass, the loop
// ends. A refused close leaves the window shown.
class EndWithMainWindow : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            QTimer::singleShot(0, this, [] {
                if (MainForm != nullptr && !MainForm->isVisible())
                    QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char **argv)
{
    int result = 0;
    {
        QApplication application(argc, argv);
        try {
            const std::unique_ptr<ResourceStream> icon = OpenResource("MAINICON", ResourceKind::RawData);
            QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Picture::DecodePng(*icon).Image())));

            CreateForm(MainForm);
            SetCivilBoxTexts(MainForm);  // the place report reads the civil boxes
            CreateForm(InForm);
            CreateForm(CloseForm, MainForm);

            EndWithMainWindow endWithMainWindow;
            QApplication::setQuitOnLastWindowClosed(false);
            MainForm->installEventFilter(&endWithMainWindow);
            MainForm->show();
            result = QApplication::exec();
            MainForm->removeEventFilter(&endWithMainWindow);
        } catch (const std::exception &failure) {
            // A picture, sound or the text table that cannot be opened ends the start.
            std::fprintf(stderr, "zorevik: %s\n", failure.what());
            result = 1;
        }
        // The windows go in the reverse order of their creation, the main window last.
        delete CloseForm;
        CloseForm = nullptr;
        delete InForm;
        InForm = nullptr;
        SetCivilBoxTexts(nullptr);
        delete MainForm;
        MainForm = nullptr;
    }
    ReleaseMainModuleTexts();
    InfoContent = TInfoContent();
    return result;
}
