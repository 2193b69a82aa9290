/*
 * Finds out whether this machine's OpenGL can draw the window and video, and words the answer for
 * people. The probe makes a throwaway context and fills a report with its version and renderer;
 * the verdict and the one-line description work from that report alone, so they need no context of
 * their own. Both look first at contextMade, since the strings mean nothing without it. The
 * failure text takes its detail from the caller.
 */
#include "app/graphics_check.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>

namespace graphicscheck {
namespace {

// The oldest versions Qt Quick's OpenGL renderer and libmpv's OpenGL render API run on.
constexpr int kDesktopMajor = 2;
constexpr int kDesktopMinor = 1;
constexpr int kEsMajor = 2;

} // namespace

bool usable(const OpenGlReport &report)
{
    if (!report.contextMade)
        return false;
    // "major.minor[.release] [vendor text]", or "OpenGL ES[-CM] major.minor [vendor text]".
    static const QRegularExpression form(QStringLiteral("^(OpenGL ES(?:-C[ML])? )?(\\d+)\\.(\\d+)"));
    // An empty or unfamiliar version string does not match and counts as unusable.
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(report.version));
    if (!match.hasMatch())
        return false;
    const int major = match.captured(2).toInt();
    const int minor = match.captured(3).toInt();
    // Group 1 is filled only for OpenGL ES. "OpenGL ES 3.2" passes, while "OpenGL ES-CM 1.1" fails
    // on its prefix, whatever its number.
    if (match.capturedLength(1) > 0)
        return match.captured(1).trimmed() == QLatin1String("OpenGL ES") && major >= kEsMajor;
    // The minor version matters only at major 2: 2.0 fails, 2.1 and 3.0 pass.
    return major > kDesktopMajor || (major == kDesktopMajor && minor >= kDesktopMinor);
}

OpenGlReport probe()
{
    OpenGlReport report;
    QOpenGLContext context;
    if (!context.create())
        return report;
    QOffscreenSurface surface;
    // The surface takes the format the context really got, so that the two are compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return report;
    // Set only once the context is current, because glGetString needs a current context.
    report.contextMade = true;
    QOpenGLFunctions *gl = context.functions();
    report.version = reinterpret_cast<const char *>(gl->glGetString(GL_VERSION));
    report.renderer = reinterpret_cast<const char *>(gl->glGetString(GL_RENDERER));
    // Releases the surface before it is destroyed, which happens ahead of the context.
    context.doneCurrent();
    return report;
}

QString describe(const OpenGlReport &report)
{
    if (!report.contextMade)
        return QStringLiteral("no OpenGL context could be made");
    return QStringLiteral("OpenGL %1 (%2)")
        .arg(QString::fromLatin1(report.version), QString::fromLatin1(report.renderer));
}

QString failureMessage(const QString &detail)
{
    return QStringLiteral(
               "Este equipo no ofrece OpenGL 2.1, que Velorix necesita para mostrar su ventana y el video.\n"
               "Velorix needs OpenGL 2.1 to draw its window and the video, and this machine does not offer it.\n"
               "Instale o actualice el controlador de la tarjeta gráfica; en una máquina virtual, active su\n"
               "aceleración 3D; en una sesión de Escritorio remoto, abra Velorix en el propio equipo.\n"
               "Detail: ")
        + detail;
}

} // namespace graphicscheck
