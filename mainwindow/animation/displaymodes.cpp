// The display modes: full and compact.
#include "mainwindow/form/mainform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace zorevik {

void TMainForm::EnableDateBoxes(bool Enable)
{
    SlvDayBox->setEnabled(Enable);
    SlvMonBox->setEnabled(Enable);
    SlvYearBox->setEnabled(Enable);
    ChrDayBox->setEnabled(Enable);
    ChrMonBox->setEnabled(Enable);
    ChrYearBox->setEnabled(Enable);
    VecherMark->setEnabled(Enable);
    if (Enable)
        SlvDayBox->setFocus();
}

void TMainForm::StartCompact()
{
    EnableDateBoxes(false);
    SlvTimeLabel->show();
    SlvTimeButton->hide();
    setMinimumWidth(160);
    setMaximumWidth(320);
}

}  // namespace zorevik
