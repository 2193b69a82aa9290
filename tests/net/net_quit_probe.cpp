// Starts a GET to the URL it is given and quits the application half a second later. Prints
// "pending" when the request had not ended by then; its exit shows that a request with no time limit
// does not hold the application open.
#include "net/http_client.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    auto request = http::get(QUrl(QString::fromLocal8Bit(argv[1])));
    QTimer::singleShot(500, &app, [&] {
        std::printf("%s\n", request.isReady() ? "ended" : "pending");
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
