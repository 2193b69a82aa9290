/*
 * Runs the demo server as a child process, or adopts one named in the environment, and keeps its
 * origin and recordings port for the tests. start() reads the child's standard output until both
 * addresses are known. exportSettings() then passes them to the deployment settings, so it belongs
 * after a successful start().
 */
#include "demo_service.h"

#include "loopback_settings.h"

#include <QDeadlineTimer>
#include <QUrl>

DemoService::~DemoService()
{
    // With an adopted server the process was never started, so nothing is stopped here.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
}

bool DemoService::start(QString *error)
{
    // Already running where this process cannot start python3 (under Wine, scripts/windows/test.sh
    // starts it on the Linux side).
    m_origin = qEnvironmentVariable("VELORIX_TEST_DEMO_ORIGIN");
    if (!m_origin.isEmpty()) {
        m_recordingsPort = quint16(qEnvironmentVariableIntValue("VELORIX_TEST_DEMO_RECORDINGS_PORT"));
        return true;
    }
    const QString script = QStringLiteral(VELORIX_SOURCE_DIR "/demo/server.py");
    const QString data = qEnvironmentVariable("VELORIX_DEMO_DATA", QStringLiteral(VELORIX_BINARY_DIR "/demo-data"));
    // Errors go straight to the test's own output, leaving only the announced lines in the pipe
    // parsed below.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("python3"),
                    {script, QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--recordings-port"),
                     QStringLiteral("0"), QStringLiteral("--data"), data, QStringLiteral("--exit-with-stdin")});
    // "READY <origin>", then "RECORDINGS http://127.0.0.1:<port>".
    const auto line = [](const QByteArray &output, const char *word) {
        const qsizetype at = output.indexOf(word);
        const qsizetype end = output.indexOf('\n', at);
        return at >= 0 && end > at ? QString::fromUtf8(output.mid(at, end - at)).section(u' ', 1).trimmed() : QString();
    };
    QDeadlineTimer deadline(15000);
    QByteArray output;
    // A child that exits or cannot be started ends the wait before the 15 seconds are up.
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        output += m_process.readAllStandardOutput();
        // This line is printed second, so once it is complete the READY line is in the output too.
        const QString recordings = line(output, "RECORDINGS ");
        if (!recordings.isEmpty()) {
            m_origin = line(output, "READY ");
            m_recordingsPort = quint16(QUrl(recordings).port());
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("demo service did not start: ") + QString::fromUtf8(output);
    return false;
}

void DemoService::exportSettings() const
{
    loopbacksettings::pointAllAt(m_origin, m_recordingsPort);
}
