// The dark title bar's one decision: which DwmSetWindowAttribute attribute a Windows build reads.
// No display here or under Wine shows a title bar drawn by Windows, so the decision is what is tested.
#include <QtTest>

#include "platform/platform.h"
#include "test_main.h"

class TestTitleBar : public QObject {
    Q_OBJECT
private slots:
    void attributeForWindowsBuild_data();
    void attributeForWindowsBuild();
};

void TestTitleBar::attributeForWindowsBuild_data()
{
    QTest::addColumn<unsigned>("build");
    QTest::addColumn<int>("attribute");
    QTest::newRow("build unknown (0): none") << 0u << 0;
    QTest::newRow("Windows 8.1 (9600): none") << 9600u << 0;
    QTest::newRow("Windows 10 1507 (10240): none") << 10240u << 0;
    QTest::newRow("Windows 10 1803 (17134): none") << 17134u << 0;
    QTest::newRow("last build before 1809 (17762): none") << 17762u << 0;
    QTest::newRow("Windows 10 1809 (17763): 19") << 17763u << 19;
    QTest::newRow("Windows 10 1909 (18363): 19") << 18363u << 19;
    QTest::newRow("last build before 20H1 (18984): 19") << 18984u << 19;
    QTest::newRow("first 20H1 build (18985): 20") << 18985u << 20;
    QTest::newRow("Windows 10 22H2 (19045): 20") << 19045u << 20;
    QTest::newRow("Windows 11 21H2 (22000): 20") << 22000u << 20;
    QTest::newRow("Windows 11 24H2 (26100): 20") << 26100u << 20;
}

void TestTitleBar::attributeForWindowsBuild()
{
    QFETCH(unsigned, build);
    QFETCH(int, attribute);
    QCOMPARE(platform::darkTitleBarAttribute(build), attribute);
}

VELORIX_TEST_GUILESS_MAIN(TestTitleBar)
#include "test_title_bar.moc"
