#include "MpvGlWidget.h"

#include "GlFunctionLookup.h"
#include "MpvController.h"
#include "MpvLibrary.h"
#include "MpvObject.h"
#include "common/Logging.h"
#include "widgets/gl/SharedGlContext.h"

#include <QMouseEvent>
#include <QOpenGLContext>

#include <mpv/render_gl.h>

#include <cstring>

namespace {
// libmpv asks for this to reach the native display; it gets none.
void* NoNativeDisplay(void*)
{
    return nullptr;
}
}  // namespace

MpvGlWidget::MpvGlWidget(MpvObject* owner, QWidget* parent)
    : QOpenGLWidget(parent), owner_(owner), controller_(owner->controller())
{
    connect(this, &QOpenGLWidget::frameSwapped, this, &MpvGlWidget::self_frameSwapped);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

bool MpvGlWidget::event(QEvent* event)
{
    // The widget's context is made on its first resize or show (a hidden
    // widget gets neither), and shares with the shared context: which is
    // made then, so a window that never shows a video loads no OpenGL.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        EnsureSharedGlContext();
    return QOpenGLWidget::event(event);
}

MpvGlWidget::~MpvGlWidget()
{
    makeCurrent();
    if (render_context_) {
        controller_->destroyRenderContext(render_context_);
        render_context_ = nullptr;
    }
    doneCurrent();
}

void* MpvGlWidget::getProcAddress(void*, const char* name)
{
    if (std::strcmp(name, "glMPGetNativeDisplay") == 0)
        return reinterpret_cast<void*>(&NoNativeDisplay);
    return LookupGlFunction(name);
}

void MpvGlWidget::onUpdate(void* widget)
{
    // Runs on a libmpv thread: only queue the repaint on the GUI thread.
    QMetaObject::invokeMethod(static_cast<MpvGlWidget*>(widget), "maybeUpdate", Qt::AutoConnection);
}

void MpvGlWidget::initializeGL()
{
    if (!QOpenGLContext::currentContext()) {
        qCWarning(lcMedia, "MpvGlWidget: no OpenGL context, the video is not shown");
        return;
    }
    mpv_opengl_init_params gl_init{&MpvGlWidget::getProcAddress, this};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl_init},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    // A refusal is reported by the controller; the widget then stays empty.
    render_context_ = controller_->createRenderContext(params);
    if (render_context_)
        Mpv().render_context_set_update_callback(render_context_, &MpvGlWidget::onUpdate, this);
}

void MpvGlWidget::resizeGL(int w, int h)
{
    // The framebuffer has the widget's size times the fractional ratio (1.25,
    // 1.5...), which the integer ratio would leave partly unpainted.
    const qreal ratio = devicePixelRatioF();
    gl_width_ = static_cast<int>(w * ratio);
    gl_height_ = static_cast<int>(h * ratio);
}

void MpvGlWidget::paintGL()
{
    if (!render_context_)
        return;
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), gl_width_, gl_height_, 0};
    int flip_y = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip_y},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    Mpv().render_context_render(render_context_, params);
}

void MpvGlWidget::maybeUpdate()
{
    // A minimised window is not repainted, yet libmpv waits for its frames
    // to be shown: render and swap at once.
    if (window()->isMinimized() && render_context_ && context()) {
        makeCurrent();
        paintGL();
        context()->swapBuffers(context()->surface());
        Mpv().render_context_report_swap(render_context_);
        doneCurrent();
    } else {
        update();
    }
}

void MpvGlWidget::self_frameSwapped()
{
    if (render_context_)
        Mpv().render_context_report_swap(render_context_);
}

void MpvGlWidget::mouseMoveEvent(QMouseEvent* event)
{
    emit owner_->mouseMoved(event->pos().x(), event->pos().y());
    QWidget::mouseMoveEvent(event);
}

void MpvGlWidget::mousePressEvent(QMouseEvent* event)
{
    emit owner_->mousePress(event->pos().x(), event->pos().y());
    QWidget::mousePressEvent(event);
}
