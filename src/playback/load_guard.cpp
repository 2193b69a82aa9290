/*
 * Samples the process's resident memory on a timer during a load and emits exceeded when memory or
 * time passes its limit. start takes the baseline and arms the timer; finish stops it. A passed
 * limit also stops the timer before the signal, while loading stays true until finish.
 */
#include "playback/load_guard.h"

#include "platform/platform.h"

#include <QLoggingCategory>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcPlayback)

LoadGuard::LoadGuard(QObject *parent) : QObject(parent)
{
    m_sampler.setInterval(kSampleInterval);
    connect(&m_sampler, &QTimer::timeout, this, &LoadGuard::sample);
}

void LoadGuard::start()
{
    m_lowest = platform::residentMemoryBytes();
    m_highestRise = 0;
    m_clock.start();
    m_sampler.start();
    m_loading = true;
}

void LoadGuard::finish()
{
    if (m_loading)
        qCDebug(lcPlayback) << "load ended after" << m_clock.elapsed() << "ms; resident memory rose by at most"
                            << (m_highestRise >> 20) << "MB on the way";
    m_sampler.stop();
    m_loading = false;
}

void LoadGuard::sample()
{
    const qint64 resident = platform::residentMemoryBytes();
    // The baseline follows drops: starting at 200 MB, falling to 180 and climbing to 310 counts as
    // a rise of 130.
    m_lowest = std::min(m_lowest, resident);
    m_highestRise = std::max(m_highestRise, resident - m_lowest);
    QString reason;
    if (resident - m_lowest > m_limits.memoryRise)
        reason = QStringLiteral("la apertura del video ocupó más de %1 MB de memoria").arg(m_limits.memoryRise >> 20);
    else if (m_clock.elapsed() > m_limits.time.count())
        reason = QStringLiteral("el video no se abrió en %1 s").arg(m_limits.time.count() / 1000.0);
    if (reason.isEmpty())
        return;
    m_sampler.stop();
    emit exceeded(reason);
}
