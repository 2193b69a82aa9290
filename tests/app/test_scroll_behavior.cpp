// Only touch and mouse pointers drag-scroll; a stylus or trackpad drag leaves the list still.
#include "app/scroll_behavior.h"
#include "test_main.h"

#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Runs one synthetic drag over a ListView in a real window, once per pointer type, and reads how
// far the list moved. The data method supplies a device type and the expected outcome, and the
// test builds a fresh engine, window and pointing device for each row. The behaviour under test
// has to be installed on the window before the first event is sent.
class TestScrollBehavior : public QObject {
    Q_OBJECT
private slots:
    void dragScrolls_data();
    void dragScrolls();
};

void TestScrollBehavior::dragScrolls_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("mouse") << int(QInputDevice::DeviceType::Mouse) << true;
    QTest::newRow("stylus") << int(QInputDevice::DeviceType::Stylus) << false;
    QTest::newRow("trackpad") << int(QInputDevice::DeviceType::TouchPad) << false;
    QTest::newRow("unknown pointer") << int(QInputDevice::DeviceType::Unknown) << false;
}

void TestScrollBehavior::dragScrolls()
{
    QFETCH(int, deviceType);
    QFETCH(bool, scrolls);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Window {
            width: 300; height: 300; visible: true
            property alias lista: lista
            ListView {
                id: lista; anchors.fill: parent; model: 100
                delegate: Rectangle { width: 300; height: 40; color: index % 2 ? "grey" : "white" }
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    MisDispositivosScrollBehavior::install(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *list = root->property("lista").value<QQuickItem *>();

    // The pointer type is Generic in every row, so the device type alone can account for a
    // different outcome.
    QPointingDevice device(QStringLiteral("test pointer"), 4242, QInputDevice::DeviceType(deviceType),
                           QPointingDevice::PointerType::Generic, QInputDevice::Capability::Position, 1, 3);
    // Each event carries its own time, 16 ms after the one before, as a pointer reports them: the
    // drag's speed does not depend on how fast the test runs.
    ulong timestamp = 1000;
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        // Qt reports a move with no changed button, while the held left button still shows in the
        // buttons mask.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, window->mapToGlobal(at), button, buttons, Qt::NoModifier, &device);
        event.setTimestamp(timestamp);
        timestamp += 16;
        QGuiApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseButtonPress, {150, 250}, Qt::LeftButton);
    // Eleven moves, from y 240 down to 40, end 210 px above the press; 100 rows of 40 px leave the
    // 300 px view ample room to scroll.
    for (int y = 240; y >= 40; y -= 20)
        send(QEvent::MouseMove, {150, qreal(y)}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {150, 40}, Qt::NoButton);

    // Releasing may leave the list flicking, so the position is read once it has come to rest.
    QTRY_VERIFY(!list->property("moving").toBool());
    const qreal contentY = list->property("contentY").toReal();
    if (scrolls)
        QVERIFY2(contentY > 100, qPrintable(QString::number(contentY)));
    else
        QCOMPARE(contentY, 0.0);
}

VELORIX_TEST_MAIN(TestScrollBehavior)
#include "test_scroll_behavior.moc"
