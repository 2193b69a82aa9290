#pragma once

#include <QtGlobal>

#include <chrono>

class QQmlEngine;

// How the QML engine loads pictures named by the service (posters, channel logos, the brand logo).
// One policy for every view, installed on the engine before anything loads:
// - only http and https pictures are loaded: any other URL a view is given (file:, a bare path,
//   data:, qrc: outside the program's own QML, fonts and the toolkit's style pictures) becomes an
//   empty URL, so the view shows its placeholder and nothing local is read;
// - a picture request ends when no byte has arrived for `stallLimit`, or after `totalLimit`,
//   or past `maxBytes` bytes: a stalled or endless image host gives up its connections and
//   later pictures from it still load. Document requests (src/net) keep no time limit.
namespace imagepolicy {

void install(QQmlEngine &engine);

struct Limits {
    std::chrono::milliseconds stallLimit{15000};
    std::chrono::milliseconds totalLimit{60000};
    qint64 maxBytes = qint64(32) << 20;
};
// For tests; applies to picture requests made afterwards.
void setLimits(Limits limits);
Limits limits();

} // namespace imagepolicy
