#include "demo_service.h"

#include <QDeadlineTimer>
#include <QDir>

DemoService::~DemoService()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
}

bool DemoService::start(QString *error)
{
    // Already running where this process cannot start python3 (under Wine, scripts/windows/test.sh
    // starts it on the Linux side, its recordings server on port 1935).
    m_origin = qEnvironmentVariable("VELORIX_TEST_DEMO_ORIGIN");
    if (!m_origin.isEmpty())
        return true;
    const QString script = QStringLiteral(VELORIX_SOURCE_DIR "/demo/server.py");
    const QString data = qEnvironmentVariable("VELORIX_DEMO_DATA", QStringLiteral(VELORIX_BINARY_DIR "/demo-data"));
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"), {script, QStringLiteral("--port"), QStringLiteral("0"),
                                                QStringLiteral("--recordings-port"), QString::number(m_recordingsPort),
                                                QStringLiteral("--data"), data, QStringLiteral("--exit-with-stdin")});
    QDeadlineTimer deadline(15000);
    QByteArray output;
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        output += m_process.readAllStandardOutput();
        const qsizetype at = output.indexOf("READY ");
        const qsizetype end = output.indexOf('\n', at);
        if (at >= 0 && end > at) {
            m_origin = QString::fromUtf8(output.mid(at + 6, end - at - 6)).trimmed();
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("demo service did not start: ") + QString::fromUtf8(output);
    return false;
}

void DemoService::exportSettings() const
{
    qputenv("VELORIX_CATALOG_SERVER_URL", m_origin.toUtf8());
    qputenv("VELORIX_SIGN_IN_SERVER_URL", m_origin.toUtf8());
    qputenv("VELORIX_LOGO_IMAGE_URL", (m_origin + QStringLiteral("/logo.png")).toUtf8());
    qputenv("VELORIX_DEFAULT_STREAMING_ORIGIN", "https://cdn.velorix.example");
    qputenv("VELORIX_RECORDINGS_SERVER_HOST", "127.0.0.1");
}
