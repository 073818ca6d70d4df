#include "mainwindow/dateentry/dateguards.h"

namespace zorevik {

bool UpdatingBoxes = false;
bool TodayPending = true;  // the first clock tick fills the boxes with today
bool DateChosen = false;
bool ArrowKeyHeld = false;
std::atomic<bool> SameMonth{false};

}  // namespace zorevik
