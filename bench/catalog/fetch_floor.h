#pragma once

#include <QByteArray>
#include <QUrl>
#include <QCoroTask>

#include <cstddef>

// The machine's floor for fetching and parsing a document, and the alternatives the app's HTTP
// helper was chosen against, all measured in the same run as the app.
namespace fetch_floor {

// Plain libcurl on the calling thread into one buffer with the parser's padding spare: nothing else.
QByteArray rawCurl(const QByteArray &url);
// A bare simdjson DOM parse of such a buffer, read in place; the root's element count (0: not JSON).
std::size_t bareParse(const QByteArray &padded);
// Qt's network access manager on the UI thread, a fresh one per request (the app's former helper).
QCoro::Task<QByteArray> networkAccessManager(QUrl url);

// Starts a new peak: VmHWM falls back to the current VmRSS (Linux /proc/self/clear_refs).
void resetPeakMemory();

} // namespace fetch_floor
