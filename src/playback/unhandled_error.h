#pragma once

#include <QCoroTask>

// Runs a task nobody awaits under supervision: an error escaping it is the application's
// unhandled-error report, one critical log line, nothing on screen.
void runSupervised(QCoro::Task<> task);
