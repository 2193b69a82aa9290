#pragma once

#include <QObject>

// What a media player waits for before it loads an item: an output that is ready to show it (or
// will never be, and says so by being ready anyway). The player knows nothing else of its output;
// the output follows the player's signals.
class MediaOutput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool ready() const = 0;

signals:
    void readyChanged();
};
