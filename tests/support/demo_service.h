#pragma once

#include <QProcess>
#include <QString>

// The bundled demo service, started for one test on free loopback ports (its recordings streaming
// server on a second one). Its data folder (media, posters, logo) is the one CTest prepared
// (VELORIX_DEMO_DATA). VELORIX_TEST_DEMO_ORIGIN and VELORIX_TEST_DEMO_RECORDINGS_PORT name one
// started beforehand instead.
class DemoService {
public:
    DemoService() = default;
    ~DemoService();
    DemoService(const DemoService &) = delete;
    DemoService &operator=(const DemoService &) = delete;

    // Starts the server and waits for the lines naming its two ports. False (with the reason in
    // `error`) otherwise.
    bool start(QString *error = nullptr);
    QString origin() const { return m_origin; }
    quint16 recordingsPort() const { return m_recordingsPort; }

    // Points the deployment settings at this service (environment overrides).
    void exportSettings() const;

private:
    QProcess m_process;
    QString m_origin;
    quint16 m_recordingsPort = 0;
};
