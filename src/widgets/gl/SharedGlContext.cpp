#include "widgets/gl/SharedGlContext.h"

#include "common/Logging.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// Exported by Qt GUI; the setter Qt itself uses for the attribute above.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

QOpenGLContext* shared_context = nullptr;

void DeleteSharedGlContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete shared_context;
    shared_context = nullptr;
}

}  // namespace

void EnsureSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    shared_context = new QOpenGLContext;
    shared_context->setFormat(QSurfaceFormat::defaultFormat());
    if (!shared_context->create())
        qCWarning(lcWidgets) << "no OpenGL context to share: video and web pages may not draw";
    qt_gl_set_global_share_context(shared_context);
    qAddPostRoutine(DeleteSharedGlContext);
    // Read by the OpenGL widgets and Qt WebEngine when they start.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
