#pragma once

#include <QProcess>
#include <QString>

// The bundled demo service, started for one test on a free loopback port. Its data folder (media,
// posters, logo) is the one CTest prepared (VELORIX_DEMO_DATA). VELORIX_TEST_DEMO_ORIGIN names one
// started beforehand instead.
class DemoService {
public:
    DemoService() = default;
    ~DemoService();
    DemoService(const DemoService &) = delete;
    DemoService &operator=(const DemoService &) = delete;

    // Starts the server and waits for its READY line. False (with the reason in `error`) otherwise.
    bool start(QString *error = nullptr);
    // The recordings streaming server's port; by default a free one. Set before start().
    void setRecordingsPort(int port) { m_recordingsPort = port; }
    QString origin() const { return m_origin; }

    // Points the five deployment settings at this service (environment overrides).
    void exportSettings() const;

private:
    QProcess m_process;
    QString m_origin;
    int m_recordingsPort = 0;
};
