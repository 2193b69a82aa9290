#pragma once

#include <QCoroTask>

// Runs a task nobody awaits. An error escaping it is the application's unhandled-error report:
// one critical log line, nothing on screen.
void ejecutarSinSupervisar(QCoro::Task<> task);
