// A video surface in a window whose scene graph draws through another graphics API than OpenGL
// (Qt Quick's null backend here; QSG_RHI_BACKEND can choose any): libmpv draws with OpenGL only, so
// the output is refused, saying why, and the load fails as any failed load does (the screens show
// their error), where the first frame used to crash the app.

#include "log_recorder.h"
#include "player_test_support.h"

#include "playback/media_player.h"
#include "playback/video_controller.h"
#include "playback/video_surface.h"
#include "test_main.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QtTest>

using namespace playertest;

class TestVideoWithoutOpenGL : public QObject {
    Q_OBJECT

    DemoService m_demo;

private slots:
    void initTestCase()
    {
        // Before the first window: it fixes the process's graphics API, over the environment's.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Null);
        QVERIFY(loadLibmpv());
        QString error;
        QVERIFY2(m_demo.start(&error), qPrintable(error));
    }

    void salidaRechazadaSinCaerse()
    {
        LogRecorder log;
        QQuickWindow window;
        window.resize(320, 180);
        auto *surface = new VideoSurface(window.contentItem());
        surface->setSize(QSizeF(320, 180));
        auto *player = new MediaPlayer;
        VideoController controller(player);
        surface->setController(&controller);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Null);

        QSignalSpy fallo(player, &MediaPlayer::loadFailed);
        QCOMPARE(awaitResult(player->open({m_demo.origin() + QStringLiteral("/media/corto.mp4"), {}})), QString());
        QVERIFY(controller.ready());
        QVERIFY(log.contains(QStringLiteral("la ventana no dibuja con OpenGL")));
        QTRY_COMPARE_WITH_TIMEOUT(fallo.count(), 1, 10000);
        // Still a window that draws: frames go on.
        QSignalSpy cuadros(&window, &QQuickWindow::frameSwapped);
        window.update();
        QVERIFY(cuadros.wait(5000));
        surface->setController(nullptr);
        QCOMPARE(awaitResult(player->dispose()), QString());
    }
};

VELORIX_TEST_MAIN(TestVideoWithoutOpenGL)
#include "test_video_without_opengl.moc"
