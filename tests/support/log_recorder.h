/*
 * Hooks into Qt's message handler for the lifetime of the object and keeps a copy of each line for
 * the test to query. The static handler finds the recorder through one shared pointer, so only one
 * recorder can be alive at a time. A mutex guards the list between logging threads and the
 * queries.
 */
#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QtGlobal>

// Records every log line of the process while alive, still passing each on. Lines may come from any
// thread (the picture reader's, for one).
class LogRecorder {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString text;
    };
    LogRecorder()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogRecorder::handle);
    }
    ~LogRecorder()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogRecorder(const LogRecorder &) = delete;
    LogRecorder &operator=(const LogRecorder &) = delete;

    // Lines at warning level or above.
    QList<Line> warnings() const
    {
        QMutexLocker lock(&m_mutex);
        QList<Line> out;
        // The types are compared by name because QtInfoMsg has a higher value than QtWarningMsg,
        // so a "greater than" test would let info lines in.
        for (const Line &l : m_lines)
            if (l.type != QtDebugMsg && l.type != QtInfoMsg)
                out << l;
        return out;
    }
    bool contains(const QString &prefix) const
    {
        QMutexLocker lock(&m_mutex);
        for (const Line &l : m_lines)
            if (l.text.startsWith(prefix))
                return true;
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_current) {
            QMutexLocker lock(&s_current->m_mutex);
            s_current->m_lines << Line{type, QString::fromUtf8(context.category ? context.category : ""), text};
        }
        // The lock is already released here, so a previous handler that is slow or queries this
        // recorder cannot block on it.
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, text);
    }
    mutable QMutex m_mutex;
    QList<Line> m_lines;
    QtMessageHandler m_previous = nullptr;
    static inline LogRecorder *s_current = nullptr;
};
