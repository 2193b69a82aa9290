#pragma once

// Qt Test's main functions, ending the process as the app's main does (platform::finishProcess)
// once the test object and the application object are gone: a Qt Quick test on Windows otherwise
// never ends. Use VELORIX_TEST_MAIN, VELORIX_TEST_GUILESS_MAIN and VELORIX_TEST_APPLESS_MAIN as
// QTEST_MAIN and its kin.
#include "platform/platform.h"

#include <QtTest>

#define VELORIX_TEST_MAIN_WRAPPER(TestObject, ...)                                                                     \
    static int velorixRunTests(int argc, char *argv[])                                                                 \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }                                                                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        return platform::finishProcess(velorixRunTests(argc, argv));                                                   \
    }

#define VELORIX_TEST_MAIN(TestObject) VELORIX_TEST_MAIN_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define VELORIX_TEST_GUILESS_MAIN(TestObject) VELORIX_TEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define VELORIX_TEST_APPLESS_MAIN(TestObject) VELORIX_TEST_MAIN_WRAPPER(TestObject)
