#pragma once
// The helper programs a test starts (the app, a second copy of the favourites list, ...) are named by
// CTest in the test's environment, not compiled in: their paths differ from one checkout to the
// next, and the tests then compile the same in all of them.

#include <QString>
#include <QtGlobal>

inline QString helperProgram(const char *variable)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty())
        qFatal("%s names no program: run the test through ctest", variable);
    return path;
}
