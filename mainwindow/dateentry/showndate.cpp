/*
 * Defines the one shown date and header set the GUI shares.
 */
#include "mainwindow/dateentry/showndate.h"

namespace zorevik {

TShownDate ShownDate;
THeaderTexts HeaderTexts;

}  // namespace zorevik
