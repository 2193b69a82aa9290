#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

#include <QQuickItem>

// The playback helpers the video view calls from QML, as the singleton `Playback`.
class Playback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString timeText(double valueUs, double referenceUs) const;
    Q_INVOKABLE QString subtitleText(const QString &primary, const QString &secondary) const;
    Q_INVOKABLE double subtitleScale(double width, double height) const;
    Q_INVOKABLE double dragJumpSeconds(double dx, double durationUs) const;
    Q_INVOKABLE double jumpTarget(double positionUs, double seconds, double durationUs) const;
    Q_INVOKABLE bool jumpFits(double positionUs, double seconds, double durationUs) const;
    Q_INVOKABLE QString jumpText(double seconds, double durationUs) const;
    // Puts the item's window into or out of the system's full-screen mode.
    Q_INVOKABLE void setFullScreen(QQuickItem *item, bool on) const;
};
