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
//   or past `maxBytes` bytes however fast they come: a stalled or endless image host gives up its
//   connections and later pictures from it still load. Document requests (src/net) keep no time limit;
// - a picture the server refused (an error status, or past the size cap) is asked for once a run:
//   shown again, it fails at once.
namespace imagepolicy {

void install(QQmlEngine &engine);

struct Limits {
    // A picture host silent this long is not coming back for this picture (a poster is a few
    // hundred kB: seconds even on a poor line).
    std::chrono::milliseconds stallLimit{15000};
    // The longest a picture may take in all, trickled or not.
    std::chrono::milliseconds totalLimit{60000};
    // Far above any poster or logo (a 4K PNG is ~25 MB), and what one reply may hold in memory.
    qint64 maxBytes = qint64(32) << 20;
};
// For tests; applies to picture requests made afterwards.
void setLimits(Limits limits);
Limits limits();

} // namespace imagepolicy
