#pragma once

#include <QByteArray>
#include <QString>

// Whether this machine's OpenGL can draw the window and the video. Qt Quick is told to draw with
// OpenGL (the video is drawn with it), and where a system offers none or an old one (a virtual
// machine without 3D, some Remote Desktop sessions: Windows' own OpenGL 1.1) the window would stay
// blank or the program end in Qt's own fatal error.
namespace graphicscheck {

// What the system answered when asked for an OpenGL context.
struct OpenGlReport {
    bool contextMade = false; // created and made current on an offscreen surface
    QByteArray version;       // GL_VERSION, e.g. "4.5 (Compatibility Profile) Mesa 22.3.6", "1.1.0"
    QByteArray renderer;      // GL_RENDERER, e.g. "GDI Generic"
};

// OpenGL 2.1, or OpenGL ES 2.0: what Qt Quick's OpenGL renderer and libmpv's render API need.
bool usable(const OpenGlReport &report);

// Asks the system for a context of the default format and reads what it got. Needs the
// application object.
OpenGlReport probe();

// What a report says, for the failure text: "OpenGL 1.1.0 (GDI Generic)".
QString describe(const OpenGlReport &report);

// The start-up failure text: what is missing and what to do, then `detail`.
QString failureMessage(const QString &detail);

} // namespace graphicscheck
